// The flashcard screens of this module; the build also emits it as
// "assets/ecrans-cartes.js", which the end-to-end tests load to prepare a
// vault through the same data façade the screens read.

export { EcranDecks } from "./EcranDecks";
export { NavigateurDeck } from "./NavigateurDeck";
export { EditeurTexte } from "./EditeurTexte";
export { EditeurOcclusion } from "./EditeurOcclusion";
export { DialogueReglages } from "./DialogueReglages";
export { DialogueMaudites } from "./DialogueMaudites";
export { api } from "../../shell/api";
