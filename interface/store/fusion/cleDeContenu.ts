// The content key of a flashcard note: two notes with the same key say the
// same thing, whatever device wrote them and wherever their images live.

const DIACRITIQUES = /\p{M}/gu;
const BALISE_IMAGE = /<img\b[^>]*>/gi;
const ATTRIBUT_SRC = /\s+src\s*=\s*(?:"[^"]*"|'[^']*'|[^\s>]+)/gi;
const SOURCE = /\ssrc\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s>]+))/i;

function sourceLocale(source: string): boolean {
  const s = source.trim().toLowerCase();
  return s.startsWith("asset:") || s.startsWith("file:") || s.startsWith("/") || /^[a-z]:[\\/]/.test(s);
}

// The address of an image kept in the vault, or on this device only, says
// nothing of the content.
function sansSourcesLocales(html: string): string {
  return html.replace(BALISE_IMAGE, (balise) => {
    const trouve = SOURCE.exec(balise);
    const source = trouve ? (trouve[1] ?? trouve[2] ?? trouve[3] ?? "") : "";
    const locale = /\sdata-mkey\s*=/i.test(balise) || (trouve !== null && sourceLocale(source));
    return locale ? balise.replace(ATTRIBUT_SRC, "") : balise;
  });
}

function texteNormalise(texte: string): string {
  return texte.normalize("NFD").replace(DIACRITIQUES, "").toLowerCase().replace(/\s+/g, " ").trim();
}

// JSON with object keys in text order, written by hand: a JS object would
// put integer-like keys first whatever the insertion order.
function canonique(valeur: unknown): string | undefined {
  if (valeur === undefined) return undefined;
  if (typeof valeur === "string") return JSON.stringify(texteNormalise(sansSourcesLocales(valeur)));
  if (Array.isArray(valeur)) return `[${valeur.map((element) => canonique(element) ?? "null").join(",")}]`;
  if (typeof valeur === "object" && valeur !== null) {
    const entrees = Object.entries(valeur)
      .map(([cle, element]) => [cle, canonique(element)] as const)
      .filter((entree): entree is readonly [string, string] => entree[1] !== undefined)
      .sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0));
    return `{${entrees.map(([cle, texte]) => `${JSON.stringify(cle)}:${texte}`).join(",")}}`;
  }
  return JSON.stringify(valeur) ?? undefined;
}

export function cleDeContenu(type: unknown, fields: unknown): string {
  let champs = fields;
  if (typeof fields === "object" && fields !== null && !Array.isArray(fields))
    champs = Object.fromEntries(Object.entries(fields).filter(([cle]) => cle !== "tags"));
  return `${typeof type === "string" ? type : ""}|${canonique(champs) ?? ""}`;
}
