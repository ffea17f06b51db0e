// Page recognition (OCR) of scanned PDF pages, for the document workshop.

export { bornesDuContraste, etirerLeContraste, luminance } from "./contraste";
export { motsDeLaPage, type MotReconnu, type PageLue, type PageReconnue } from "./motsDeLaPage";
export { caracteresVisibles, CARACTERES_MINIMUM, texteInsuffisant } from "./texteInsuffisant";
export { FileDesPages, PAGES_EN_ATTENTE_MAX } from "./fileDesPages";
export {
  chargerLesPagesReconnues,
  cleDeLaPage,
  cleDuDocument,
  enregistrerLaPage,
  oublierLaReconnaissance,
} from "./pagesReconnues";
