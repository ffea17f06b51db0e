// A PDF page drawn for recognition: 2 480 pixels wide (an A4 page at
// 300 dpi, the resolution the engine is told), on white, contrast stretched,
// encoded as PNG.

import type { PDFDocumentProxy } from "pdfjs-dist";
import { etirerLeContraste } from "./contraste";
import type { ImagePng } from "./moteurDeReconnaissance";

export const LARGEUR_DE_RECONNAISSANCE = 2480;

export interface ImageDeLaPage {
  png: ImagePng;
  largeur: number;
  hauteur: number;
}

// The canvases the renderer makes for its document: DOM canvases in the
// page, the native canvas package under Node.
interface ToileDuRendu {
  width: number;
  height: number;
  toBlob?: (rappel: (blob: Blob | null) => void, type: string) => void;
  encode?: (format: "png") => Promise<Uint8Array>;
}
interface Toiles {
  create(largeur: number, hauteur: number): { canvas: ToileDuRendu; context: CanvasRenderingContext2D };
  destroy(toile: { canvas: ToileDuRendu; context: CanvasRenderingContext2D }): void;
}

function enPng(toile: ToileDuRendu): Promise<ImagePng> {
  if (toile.encode) return toile.encode("png");
  const versBlob = toile.toBlob;
  if (!versBlob) return Promise.reject(new Error("toile sans encodage PNG"));
  return new Promise((resoudre, rejeter) =>
    versBlob.call(
      toile,
      (blob) => (blob ? resoudre(blob) : rejeter(new Error("image de page vide"))),
      "image/png",
    ),
  );
}

export async function imageDeLaPage(pdf: PDFDocumentProxy, numero: number): Promise<ImageDeLaPage> {
  const page = await pdf.getPage(numero);
  const toiles = pdf.canvasFactory as Toiles;
  let toile: ReturnType<Toiles["create"]> | null = null;
  try {
    const echelle = LARGEUR_DE_RECONNAISSANCE / page.getViewport({ scale: 1 }).width;
    const vue = page.getViewport({ scale: echelle });
    const largeur = Math.round(vue.width);
    const hauteur = Math.round(vue.height);
    toile = toiles.create(largeur, hauteur);
    const contexte = toile.context;
    await page.render({ canvas: null, canvasContext: contexte, viewport: vue, background: "#ffffff" })
      .promise;
    const pixels = contexte.getImageData(0, 0, largeur, hauteur);
    if (etirerLeContraste(pixels.data)) contexte.putImageData(pixels, 0, 0);
    return { png: await enPng(toile.canvas), largeur, hauteur };
  } finally {
    if (toile) toiles.destroy(toile);
    page.cleanup();
  }
}
