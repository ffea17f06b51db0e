// Character diff of a typed answer against the expected one, by code point,
// through a longest-common-subsequence table.

function echapper(caractere: string): string {
  if (caractere === "&") return "&amp;";
  if (caractere === "<") return "&lt;";
  if (caractere === ">") return "&gt;";
  return caractere;
}

function span(classe: string, caractere: string): string {
  return `<span class="${classe}">${echapper(caractere)}</span>`;
}

export function typeInDiff(expected: string, typed: string): string {
  const a = Array.from(expected);
  const b = Array.from(typed);
  const largeur = b.length + 1;
  // lcs[i * largeur + j]: common subsequence length of a[i..] and b[j..].
  const lcs = new Uint32Array((a.length + 1) * largeur);
  for (let i = a.length - 1; i >= 0; i--) {
    for (let j = b.length - 1; j >= 0; j--) {
      lcs[i * largeur + j] =
        a[i] === b[j]
          ? lcs[(i + 1) * largeur + j + 1]! + 1
          : Math.max(lcs[(i + 1) * largeur + j]!, lcs[i * largeur + j + 1]!);
    }
  }
  let sortie = "";
  let i = 0;
  let j = 0;
  while (i < a.length && j < b.length) {
    if (a[i] === b[j]) {
      sortie += span("d-ok", a[i]!);
      i++;
      j++;
    } else if (lcs[i * largeur + j + 1]! >= lcs[(i + 1) * largeur + j]!) {
      sortie += span("d-bad", b[j]!);
      j++;
    } else {
      sortie += span("d-miss", a[i]!);
      i++;
    }
  }
  for (; j < b.length; j++) sortie += span("d-bad", b[j]!);
  for (; i < a.length; i++) sortie += span("d-miss", a[i]!);
  return sortie;
}
