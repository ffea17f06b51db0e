// The fields a sheet's columns fill, and the header names that designate
// each one (trimmed and lower-cased before lookup).

export type ChampDeFeuille = "front" | "back" | "extra" | "tags" | "text";

const NOMS: Readonly<Record<ChampDeFeuille, readonly string[]>> = {
  front: ["front", "recto", "terme", "term", "question", "mot", "word"],
  back: ["back", "verso", "definition", "définition", "reponse", "réponse", "answer", "traduction"],
  extra: ["extra", "note", "remarque", "precision"],
  tags: ["tags", "etiquettes", "étiquettes"],
  text: ["text", "texte"],
};

const PAR_NOM: ReadonlyMap<string, ChampDeFeuille> = new Map(
  (Object.entries(NOMS) as [ChampDeFeuille, readonly string[]][]).flatMap(([champ, noms]) =>
    noms.map((nom) => [nom, champ] as const),
  ),
);

export function champDeLEnTete(cellule: string): ChampDeFeuille | undefined {
  return PAR_NOM.get(cellule.trim().toLowerCase());
}

// Without a header: front, back, extra, tags, and extra for every further column.
const SANS_EN_TETE: readonly ChampDeFeuille[] = ["front", "back", "extra", "tags"];

export function champDeLaColonne(position: number): ChampDeFeuille {
  return SANS_EN_TETE[position] ?? "extra";
}
