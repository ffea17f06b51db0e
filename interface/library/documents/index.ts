// The documents of the course library: their files in the vault's course
// folder, their rows, and their reading passes.

import { oublierLaCorrespondanceEnMemoire } from "./correspondance";
import { oublierLaSignature } from "./projection";
import { oublierLesRemis } from "./remisPourEdition";

export { kindFromMime, mimeFromName, type GenreDocument } from "./genreDuFichier";
export { safeName } from "../../hote/nomsDeFichiers";
export { COURSES_DIR, destFolder } from "./dossierDeLaPlace";
export {
  estFichierDeTravail,
  PREFIXE_ANNOTE,
  SUFFIXE_ANNOTE_ANCIEN,
  SUFFIXE_PAQUET,
} from "./fichiersDeTravail";
export { cleDeDoublon, normaliserTige } from "./tiges";
export { planDepuisSegments, type PlanDeRangement } from "./planDepuisSegments";
export { relForDoc } from "./correspondance";
export {
  importDocument,
  nomDeLaSource,
  tailleDeLaSource,
  type PlaceDImport,
  type SourceDImport,
} from "./importation";
export { compterLesPages } from "./comptageDesPages";
export {
  estArchiveDeCours,
  lireArchiveDeCours,
  type FichierDuPlan,
  type PlanDArchive,
} from "./archiveDeCours";
export { importerLArchive, octetsDeLArchive, type AvanceeDArchive } from "./importationDArchive";
export { compterPages } from "./pdf/compterPages";
export { renderFirstPage } from "./vignettes";
export { docxEnHtml, WORD_ILLISIBLE, WORD_TROP_VOLUMINEUX } from "./docxEnHtml";
export {
  documentAvailableOffline,
  documentUrl,
  openDocument,
  type DocumentAOuvrir,
} from "./ouvertureDuDocument";
export {
  EVENEMENT_DOCUMENTS_REPRIS,
  startExternalEditWatch,
  type DocumentRepris,
} from "./repriseApresEdition";
export { forgetDocumentFile } from "./oubliDuFichier";
export {
  deleteDocument,
  listDocuments,
  reorderDocuments,
  updateDocument,
  uploadDocument,
  type FiltreDocuments,
  type ResumeDocument,
} from "./operations";
export {
  lirePassages,
  lirePassagesParDocument,
  oublierPassages,
  PASSAGES_MAX,
  poserPassages,
  retirerPassagesAuDela,
  type Passage,
} from "./passages";
export { reconcileCourseFiles } from "./rangement";
export { dossiersDeLArborescence, poserDossiersDeLArborescence } from "./arborescence";
export { startCourseProjection } from "./projection";
export { findChangedCourseFiles, reindexChangedFile, type FichierModifie } from "./editionsExterieures";

// The vault changed: its mapping and the last projected state are forgotten.
export function resetDocsCache(): void {
  oublierLaCorrespondanceEnMemoire();
  oublierLaSignature();
  oublierLesRemis();
}
