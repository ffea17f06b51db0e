// Where a deck found in the "Decks" folder goes: the place of the course
// tree its folders name, matched level by level among the existing years,
// semesters, subjects and chapters, and made when the student imports it.

import { createChapter, createSemester, createSubject, createYear } from "../../library/arbreDesCours";
import { planDepuisSegments, type PlanDeRangement } from "../../library/documents/planDepuisSegments";
import { equivalentExistant } from "../../store/fusion/fusionDansLeMagasin";
import { vivantes } from "../../store/ecriture";
import { texteOuNul } from "../../store/lectures";

export interface PlaceResolue {
  subjectId: string | null;
  chapterId: string | null;
  // Folders that name levels the tree does not have yet.
  nouveau: boolean;
}

// The folders between "Decks" and the deck (or its file).
export function planDesDossiers(segments: readonly string[]): PlanDeRangement {
  // A name no folder can have, so that no segment is taken for the file's own.
  return planDepuisSegments([...segments, "\u0000"].join("/"));
}

const egal = (table: Parameters<typeof equivalentExistant>[0], parent: string | null, nom: string) => {
  const trouve = equivalentExistant(table, parent, nom);
  return trouve?.niveau === "egal" ? trouve.ligne.id : null;
};

function matiereEgale(nom: string, semestre: string | null): string | null {
  if (semestre !== null) {
    const dedans = egal("subjects", semestre, nom);
    if (dedans) return dedans;
  }
  for (const matiere of vivantes("subjects")) {
    const ailleurs = egal("subjects", texteOuNul(matiere.semester_id), nom);
    if (ailleurs) return ailleurs;
  }
  return null;
}

export function resoudrePlan(plan: PlanDeRangement): PlaceResolue {
  if (plan.matiere === undefined || plan.matiere === null)
    return { subjectId: null, chapterId: null, nouveau: false };
  let nouveau = false;
  let semestre: string | null = null;
  if (plan.annee && plan.semestre) {
    const annee = egal("academic_years", null, plan.annee);
    semestre = annee ? egal("semesters", annee, plan.semestre) : null;
    if (!semestre) nouveau = true;
  }
  const subjectId = matiereEgale(plan.matiere, semestre);
  if (!subjectId) return { subjectId: null, chapterId: null, nouveau: true };
  let chapterId: string | null = null;
  if (plan.chapitre) {
    chapterId = egal("chapters", subjectId, plan.chapitre);
    if (!chapterId) nouveau = true;
  }
  return { subjectId, chapterId, nouveau };
}

// The place, with the missing levels created where the folders name enough
// of them (a subject needs its year and semester); only what resolves is set.
export async function creerLaPlace(
  plan: PlanDeRangement,
): Promise<{ subjectId: string | null; chapterId: string | null }> {
  const resolue = resoudrePlan(plan);
  let subjectId = resolue.subjectId;
  if (!subjectId && plan.matiere && plan.annee && plan.semestre) {
    const annee = await createYear(plan.annee);
    const semestre = await createSemester(annee.id, plan.semestre);
    subjectId = (await createSubject(semestre.id, plan.matiere)).id;
  }
  if (!subjectId) return { subjectId: null, chapterId: null };
  const chapterId =
    resolue.chapterId ?? (plan.chapitre ? (await createChapter(subjectId, plan.chapitre)).id : null);
  return { subjectId, chapterId };
}
