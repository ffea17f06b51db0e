// The data façade the screens use: the store for the course tree, decks,
// documents, notes, calendar and dashboards, and the account service's requests.

import * as arbre from "../../library/arbreDesCours";
import { equivalentAvantCreation, subjectCardStates, subjectDocuments } from "../../library/lecturesDuCours";
import { lastSemesterId } from "../../library/semestreRetenu";
import * as calendrier from "./calendrier";
import * as documents from "../../library/documents";
import * as decks from "../../cards/magasin/decks";
import * as notes from "../../cards/magasin/notes";
import { gardeesPourDemainLocal } from "../../cards/magasin/gardeesPourDemain";
import { examPrep } from "./preparationExamens";
import { dashboard, stats } from "./tableauDeBord";
import { operationsDistantes } from "../../hote/operationsDistantes";

export const api = {
  tree: arbre.tree,
  createYear: arbre.createYear,
  createSemester: arbre.createSemester,
  createSubject: arbre.createSubject,
  createChapter: arbre.createChapter,
  updateSubject: arbre.updateSubject,
  renameYear: arbre.renameYear,
  renameSemester: arbre.renameSemester,
  renameSubject: arbre.renameSubject,
  renameChapter: arbre.renameChapter,
  reorderSubjects: arbre.reorderSubjects,
  reorderChapters: arbre.reorderChapters,
  deleteYear: arbre.deleteYear,
  deleteSemester: arbre.deleteSemester,
  deleteSubject: arbre.deleteSubject,
  deleteChapter: arbre.deleteChapter,
  // The sibling a new name denotes, asked before creating so the screen can warn.
  equivalentAvantCreation,
  subjectCardStates,
  subjectDocuments,
  lastSemesterId,

  uploadDocument: documents.uploadDocument,
  listDocuments: documents.listDocuments,
  updateDocument: documents.updateDocument,
  reorderDocuments: documents.reorderDocuments,
  deleteDocument: documents.deleteDocument,
  poserPassages: documents.poserPassages,
  documentUrl: documents.documentUrl,
  openDocument: documents.openDocument,
  renderFirstPage: documents.renderFirstPage,
  retirerPassagesAuDela: documents.retirerPassagesAuDela,

  listDecks: decks.listDecks,
  createDeck: decks.createDeck,
  renameDeck: decks.renameDeck,
  updateDeck: decks.updateDeck,
  reorderDecks: decks.reorderDecks,
  deleteDeck: decks.deleteDeck,
  // Due cards the sessions keep for tomorrow (sibling burying, notes set
  // aside): the decks screen counts them apart from the due ones.
  gardeesPourDemain: gardeesPourDemainLocal,

  listDeckNotes: notes.listDeckNotes,
  getNote: notes.getNote,
  createNote: notes.createNote,
  updateNote: notes.updateNote,
  deleteNote: notes.deleteNote,
  moveNotes: notes.moveNotes,
  setNoteSuspended: notes.setNoteSuspended,
  checkDuplicate: notes.checkDuplicate,

  stats,
  dashboard,
  examPrep,

  listEvents: calendrier.listEvents,
  createEvent: calendrier.createEvent,
  createEventsBulk: calendrier.createEventsBulk,
  updateEvent: calendrier.updateEvent,
  deleteEvent: calendrier.deleteEvent,
  listEventTypes: calendrier.listEventTypes,
  createEventType: calendrier.createEventType,
  updateEventType: calendrier.updateEventType,
  deleteEventType: calendrier.deleteEventType,

  ...operationsDistantes(),
};

export type Api = typeof api;
export { ApiError, HORS_LIGNE } from "../../hote/requetesDistantes";
export type { AnneeArbre, SemestreArbre, MatiereArbre, ChapitreArbre } from "../../library/arbreDesCours";
export type { ResumeDocument, FiltreDocuments, PlaceDImport } from "../../library/documents";
export type {
  DocumentDeMatiere,
  DocumentsDeMatiere,
  EquivalentAvantCreation,
} from "../../library/lecturesDuCours";
export type { EtatDesCartes } from "../../library/etatDesCartes";
export type { ResumeDeck, ChangementsDeck } from "../../cards/magasin/decks";
export type { ResumeNote, FiltreNotes } from "../../cards/magasin/notes";
export type { TableauDeBord } from "./tableauDeBord";
export type { ExamenPrepare, Charge } from "./preparationExamens";
export type { Evenement, ChampsEvenement, TypeEvenement, ChampsTypeEvenement } from "./calendrier";
