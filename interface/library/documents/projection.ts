// The course folder follows the library: after local changes settle, and
// only when documents or tree nodes changed what the folders depend on, the
// files are put back where the tree says and the tree's folders are made.

import { isDesktop } from "../../hote/commandesHote";
import { vivantes } from "../../store/ecriture";
import { ecouterChangement } from "../../store/localDB";
import { poserDossiersDeLArborescence } from "./arborescence";
import { reconcileCourseFiles } from "./rangement";

export const DELAI_DE_PROJECTION_MS = 1200;

const champ = (valeur: unknown) => (valeur === null || valeur === undefined ? "" : String(valeur));

export function signatureDeProjection(): string {
  const documents = vivantes("documents")
    .map((d) => [d.id, champ(d.title), champ(d.subject_id), champ(d.chapter_id)].join(":"))
    .sort();
  const noeuds = [
    ...vivantes("academic_years").map((l) => `${l.id}:${champ(l.label)}`),
    ...vivantes("semesters").map((l) => `${l.id}:${champ(l.label)}`),
    ...vivantes("subjects").map((l) => `${l.id}:${champ(l.name)}`),
    ...vivantes("chapters").map((l) => `${l.id}:${champ(l.name)}`),
  ].sort();
  return `${documents.join("|")}##${noeuds.join("|")}`;
}

let derniereSignature: string | null = null;
let passeEnCours: Promise<void> | null = null;
let encoreUne = false;

export function oublierLaSignature(): void {
  derniereSignature = null;
}

async function unePasse(): Promise<void> {
  const signature = signatureDeProjection();
  if (signature === derniereSignature) return;
  try {
    const deplaces = await reconcileCourseFiles();
    if (deplaces > 0) console.info("[docs]", deplaces, "fichier(s) replacé(s) selon l'organisation de l'app");
    await poserDossiersDeLArborescence();
    derniereSignature = signature;
  } catch (raison) {
    console.warn("[docs] projection échouée", raison);
  }
}

// One pass at a time; a call during a pass runs one more after it.
export function projeterLesCours(): Promise<void> {
  if (passeEnCours) {
    encoreUne = true;
    return passeEnCours;
  }
  passeEnCours = (async () => {
    do {
      encoreUne = false;
      await unePasse();
    } while (encoreUne);
  })().finally(() => {
    passeEnCours = null;
  });
  return passeEnCours;
}

// Desktop only; answers how to stop watching.
export function startCourseProjection(): () => void {
  if (!isDesktop()) return () => {};
  let minuteur: ReturnType<typeof setTimeout> | null = null;
  const arreterDEcouter = ecouterChangement(() => {
    if (minuteur !== null) clearTimeout(minuteur);
    minuteur = setTimeout(() => {
      minuteur = null;
      void projeterLesCours();
    }, DELAI_DE_PROJECTION_MS);
  });
  void projeterLesCours();
  return () => {
    if (minuteur !== null) clearTimeout(minuteur);
    arreterDEcouter();
  };
}
