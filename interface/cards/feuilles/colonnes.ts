// The fields a sheet's columns fill, and the header names that designate
// each one. A header cell is trimmed, lower-cased and read without its
// accents, so "définition" and "definition" are one name.

export type ChampDeFeuille = "front" | "back" | "extra" | "tags" | "text";

const NOMS: Readonly<Record<ChampDeFeuille, readonly string[]>> = {
  front: ["front", "recto", "terme", "term", "question", "mot", "word"],
  back: ["back", "verso", "definition", "reponse", "answer", "traduction"],
  extra: ["extra", "note", "remarque", "precision"],
  tags: ["tags", "etiquettes"],
  text: ["text", "texte"],
};

const PAR_NOM: ReadonlyMap<string, ChampDeFeuille> = new Map(
  (Object.entries(NOMS) as [ChampDeFeuille, readonly string[]][]).flatMap(([champ, noms]) =>
    noms.map((nom) => [nom, champ] as const),
  ),
);

export function champDeLEnTete(cellule: string): ChampDeFeuille | undefined {
  const nom = cellule
    .trim()
    .toLowerCase()
    .normalize("NFD")
    .replace(/\p{M}+/gu, "")
    .normalize("NFC");
  return PAR_NOM.get(nom);
}

// Without a header: front, back, extra, tags, and extra for every further column.
const SANS_EN_TETE: readonly ChampDeFeuille[] = ["front", "back", "extra", "tags"];

export function champDeLaColonne(position: number): ChampDeFeuille {
  return SANS_EN_TETE[position] ?? "extra";
}
