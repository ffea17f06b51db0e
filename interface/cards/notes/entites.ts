// The character references that serialised HTML text may hold.

const NOMMEES: Readonly<Record<string, string>> = {
  amp: "&",
  lt: "<",
  gt: ">",
  quot: '"',
  apos: "'",
  nbsp: "\u00a0",
};

export function decoderEntites(texte: string): string {
  if (!texte.includes("&")) return texte;
  return texte.replace(/&(#x[0-9a-f]+|#[0-9]+|[a-z]+);/gi, (entite, corps: string) => {
    if (corps[0] === "#") {
      const hexa = corps[1] === "x" || corps[1] === "X";
      const code = hexa ? parseInt(corps.slice(2), 16) : parseInt(corps.slice(1), 10);
      return Number.isFinite(code) && code > 0 && code <= 0x10ffff ? String.fromCodePoint(code) : entite;
    }
    return NOMMEES[corps.toLowerCase()] ?? entite;
  });
}
