// What a title says about an event: an exam, the nature of a lecture (CM, TP,
// ED), the subject it belongs to. Words are matched whole, after accents and
// case are set aside, so « Collège », « Wednesday », « Poids et mesures » are
// not exams and the subject « Art » is not found in « Partiel ».

export type Nature = "cm" | "tp" | "ed";

export const NATURES: readonly Nature[] = ["cm", "tp", "ed"];

// Accents stripped after canonical decomposition, lower case, blanks joined:
// the form titles and names are compared in.
export function normaliserTitre(texte: string): string {
  return texte
    .normalize("NFD")
    .replace(/[\u0300-\u036f]/g, "")
    .toLowerCase()
    .replace(/\s+/g, " ")
    .trim();
}

const BORD_AVANT = "(?<![a-z])";
const BORD_APRES = "(?![a-z])";
const motsEntiers = (motif: string) => new RegExp(`${BORD_AVANT}(?:${motif})${BORD_APRES}`);

// Plurals count too: « Partiels de janvier », « Colles de physique ».
const EXAMEN = motsEntiers("examens?|partiels?|concours|colles?|kh?olles?|ds|controles?|epreuves?|ecn|edn");

const MOTIFS_DE_NATURE: Record<Nature, RegExp> = {
  cm: motsEntiers("cm|cours magistral|cours magistraux"),
  tp: motsEntiers("tp|travail pratique|travaux pratiques?"),
  ed: motsEntiers("ed|td|enseignements? diriges?|travaux diriges?"),
};

export function isExamTitle(titre: string): boolean {
  return EXAMEN.test(normaliserTitre(titre));
}

export function natureOfTitle(titre: string): Nature | null {
  const normalise = normaliserTitre(titre);
  return NATURES.find((nature) => MOTIFS_DE_NATURE[nature].test(normalise)) ?? null;
}

export interface MatiereNommee {
  id: string;
  name: string;
}

const echapper = (texte: string) => texte.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");

// Names of three characters or more, longest first, found whole in the title
// (a subject « Maths 1 » is not in « Maths 12 »).
export function subjectForTitle<M extends MatiereNommee>(titre: string, matieres: readonly M[]): M | null {
  const normalise = normaliserTitre(titre);
  const candidates = matieres
    .map((matiere) => ({ matiere, nom: normaliserTitre(matiere.name) }))
    .filter(({ nom }) => nom.length >= 3)
    .sort((a, b) => b.nom.length - a.nom.length);
  for (const { matiere, nom } of candidates) {
    if (new RegExp(`(?<![a-z0-9])${echapper(nom)}(?![a-z0-9])`).test(normalise)) return matiere;
  }
  return null;
}
