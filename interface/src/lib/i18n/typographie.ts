// French typography for texts shown in French: a non-breaking space before
// « : ; ! ? » and after « and before », so that no line starts with a
// lone punctuation mark.

const INSECABLE = "\u00a0"; // before ":" and inside quotation marks
const FINE_INSECABLE = "\u202f"; // before ";", "!" and "?"

export function typographieFrancaise(texte: string): string {
  return texte
    .replace(/ ([;!?])/g, `${FINE_INSECABLE}$1`)
    .replace(/ ([:»])/g, `${INSECABLE}$1`)
    .replace(/« /g, `«${INSECABLE}`);
}
