// The words of the library screens that depend on a count or on the level
// of the tree: counts with their plural, the subject card's status line and
// gauge, and the words the creation and deletion dialogs use per level.

import type { TableArborescence } from "../store/cascades";
import { accorder, aTraduire, traduire } from "../src/lib/i18n/traduire";
import type { EtatDesCartes } from "./etatDesCartes";

export type NiveauArbre = TableArborescence;

export const nombreDeSemestres = (n: number) => accorder(n, "{n} semestre", "{n} semestres");
export const nombreDeMatieres = (n: number) => accorder(n, "{n} matière", "{n} matières");
export const nombreDeGroupes = (n: number) => accorder(n, "{n} groupe", "{n} groupes");
export const nombreDePolys = (n: number) => accorder(n, "{n} poly", "{n} polys");
export const nombreDeDocuments = (n: number) => accorder(n, "{n} document", "{n} documents");
export const nombreDeCartes = (n: number) =>
  n === 0 ? traduire("aucune") : accorder(n, "{n} carte", "{n} cartes");

export type GenreDeLigne = "a-revoir" | "nouvelles" | "a-jour" | "sans-cartes" | "pas-commencee";

// Due cards first; a subject whose cards are all new says so even when
// they could be studied today.
export function genreDeLigneDEtat(etat: EtatDesCartes): GenreDeLigne {
  if (etat.total === 0) return etat.polys > 0 ? "sans-cartes" : "pas-commencee";
  if (etat.aRevoir > 0) return "a-revoir";
  if (etat.neuves === etat.total) return "nouvelles";
  return "a-jour";
}

export function ligneDEtat(etat: EtatDesCartes): string {
  switch (genreDeLigneDEtat(etat)) {
    case "a-revoir":
      return traduire("{n} à revoir aujourd'hui", { n: etat.aRevoir });
    case "nouvelles":
      return accorder(etat.neuves, "{n} nouvelle carte", "{n} nouvelles cartes");
    case "a-jour":
      return traduire("À jour");
    case "sans-cartes":
      return traduire("Pas encore de cartes");
    case "pas-commencee":
      return traduire("Pas encore commencée");
  }
}

export type Stade = "neuves" | "apprentissage" | "jeunes" | "mures";

// The gauge's segments, each a share of the total (0 to 1), zero ones left out.
export function partsDeLaJauge(etat: EtatDesCartes): { stade: Stade; part: number }[] {
  if (etat.total === 0) return [];
  return (["neuves", "apprentissage", "jeunes", "mures"] as const)
    .map((stade) => ({ stade, part: etat[stade] / etat.total }))
    .filter((segment) => segment.part > 0);
}

export const bulleDeLaJauge = (etat: EtatDesCartes) =>
  traduire("{neuves} neuves · {apprentissage} en apprentissage · {jeunes} jeunes · {mures} mûres", {
    neuves: etat.neuves,
    apprentissage: etat.apprentissage,
    jeunes: etat.jeunes,
    mures: etat.mures,
  });

const QUOI: Record<NiveauArbre, string> = {
  academic_years: aTraduire("la même année"),
  semesters: aTraduire("le même semestre"),
  subjects: aTraduire("la même matière"),
  chapters: aTraduire("le même groupe"),
};
export const quoiDuNiveau = (niveau: NiveauArbre) => traduire(QUOI[niveau]);

const INVITES: Record<Exclude<NiveauArbre, "subjects">, string> = {
  academic_years: aTraduire("Nouvelle année (ex. DFGSM2 2025-2026)"),
  semesters: aTraduire("Nouveau semestre (ex. S1)"),
  chapters: aTraduire("Nouveau groupe"),
};
export const inviteDeNom = (niveau: Exclude<NiveauArbre, "subjects">) => traduire(INVITES[niveau]);

const TITRES_DE_SUPPRESSION: Record<NiveauArbre, string> = {
  academic_years: aTraduire("Supprimer l'année « {nom} » ?"),
  semesters: aTraduire("Supprimer le semestre « {nom} » ?"),
  subjects: aTraduire("Supprimer la matière « {nom} » ?"),
  chapters: aTraduire("Supprimer le groupe « {nom} » ?"),
};
export const titreDeSuppression = (niveau: NiveauArbre, nom: string) =>
  traduire(TITRES_DE_SUPPRESSION[niveau], { nom });

// The deletion removes the nodes below; the documents and decks filed there
// are kept, detached from the tree, and the message says so.
export const MESSAGE_DE_SUPPRESSION = aTraduire(
  "Tout ce qu'il contient dans l'arborescence (semestres, matières, groupes) sera supprimé définitivement. Les documents et les decks qui y sont rangés sont gardés, sans rattachement. Action irréversible.",
);

const GENRES_DE_DOCUMENT: Record<string, string> = {
  pdf: aTraduire("PDF"),
  image: aTraduire("Image"),
  docx: aTraduire("Word"),
  text: aTraduire("Texte"),
};
export const genreDeDocument = (kind: string) => traduire(GENRES_DE_DOCUMENT[kind] ?? aTraduire("Fichier"));
export const nombreDePages = (n: number) => traduire("{n} p.", { n });

// What a course archive brings, as the import dialog sums it up.
export function resumeDeLArchive(plan: { fichiers: readonly unknown[]; matieres: number; groupes: number }) {
  const polys = nombreDePolys(plan.fichiers.length);
  const matieres = nombreDeMatieres(plan.matieres);
  return plan.groupes > 0
    ? traduire("{polys} dans {matieres} et {groupes}.", {
        polys,
        matieres,
        groupes: nombreDeGroupes(plan.groupes),
      })
    : traduire("{polys} dans {matieres}.", { polys, matieres });
}
export const fichiersIgnores = (n: number) =>
  accorder(n, "{n} fichier de système ignoré.", "{n} fichiers de système ignorés.");
export const fichiersRefuses = (n: number) =>
  accorder(
    n,
    "{n} fichier écarté : son chemin sortait du dossier.",
    "{n} fichiers écartés : leur chemin sortait du dossier.",
  );
