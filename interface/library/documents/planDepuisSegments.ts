// The place of the tree a file found in the course folder belongs to, read
// from the folders between "Cours" and its name.

import { COURSES_DIR, SANS_MATIERE, type NomsDeLaPlace } from "./dossierDeLaPlace";
import { tigeDe } from "./tiges";

export interface PlanDeRangement extends NomsDeLaPlace {
  libelle: string;
}

export function planDepuisSegments(rel: string): PlanDeRangement {
  const segments = rel.normalize("NFC").split("/");
  const nom = segments.pop() ?? "";
  if (segments[0] === COURSES_DIR) segments.shift();
  // The document's own folder is no level of the tree.
  if (segments.length > 0 && segments[segments.length - 1] === tigeDe(nom)) segments.pop();
  let plan: NomsDeLaPlace;
  switch (segments.length) {
    case 0:
      plan = {};
      break;
    case 1:
      plan = { matiere: segments[0] };
      break;
    case 2:
      plan = { matiere: segments[0], chapitre: segments[1] };
      break;
    case 3:
      plan = { annee: segments[0], semestre: segments[1], matiere: segments[2] };
      break;
    default:
      plan = { annee: segments[0], semestre: segments[1], matiere: segments[2], chapitre: segments[3] };
  }
  const libelle =
    plan.matiere === undefined
      ? SANS_MATIERE
      : [plan.matiere, plan.chapitre].filter((nom) => nom !== undefined).join(" › ");
  return { ...plan, libelle };
}
