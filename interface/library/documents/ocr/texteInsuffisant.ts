// Whether a PDF page's own text is too thin to be the page's real text: a
// scanned page carries none, or a few stray characters (a page number, a
// stamp), and is then worth recognising.

export const CARACTERES_MINIMUM = 24;

export function caracteresVisibles(texte: string): number {
  let nombre = 0;
  for (const caractere of texte) if (!/\s/u.test(caractere)) nombre++;
  return nombre;
}

export const texteInsuffisant = (texte: string): boolean => caracteresVisibles(texte) < CARACTERES_MINIMUM;
