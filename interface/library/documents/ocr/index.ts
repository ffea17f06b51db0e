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
export { ouvrirLePdf, texteDeLaPage, type PdfOuvert } from "./pdfDuDocument";
export { imageDeLaPage, LARGEUR_DE_RECONNAISSANCE } from "./imageDeLaPage";
export { arreterLeMoteur, DELAI_D_ARRET_MS } from "./moteurDeReconnaissance";
export { reconnaitreLaPage } from "./reconnaissanceDUnePage";
export {
  ouvrirLaReconnaissance,
  PHASE_PARCOURS,
  PHASE_RECONNAISSANCE,
  type AvanceeDuDocument,
  type ReconnaissanceDuDocument,
} from "./reconnaissanceDuDocument";
