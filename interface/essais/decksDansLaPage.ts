// What the tests of outside deck content run in Chromium: the sheet and
// deck readers, the preparation of their notes and the card cleaner, as the
// page's own build bundles them.
export { readSheet } from "../cards/feuilles/lectureDeFeuille";
export { lireArchiveDeDeck } from "../cards/fichiers/lecteurNatif";
export { preparerNote } from "../cards/fichiers/preparationDImport";
export { sanitiseCardHtml } from "../cards/notes/sanitise";
export { cardFaces } from "../cards/notes/faces";
