// A PDF's first page drawn at a given width and encoded as JPEG, read by
// ranges. The renderer's own canvas factory is used, so the same code draws
// in the page and outside it.

import { ouvrirParPlages } from "./ouvrirParPlages";

export const QUALITE_JPEG = 0.85;

interface ToileEncodable {
  width: number;
  height: number;
  toDataURL(type: string, qualite: number): string;
}

interface FabriqueDeToiles {
  create(largeur: number, hauteur: number): { canvas: ToileEncodable; context: CanvasRenderingContext2D };
  destroy(toile: { canvas: ToileEncodable; context: CanvasRenderingContext2D }): void;
}

// Answers the image as a data URL.
export async function dessinerPremierePage(url: string, largeur: number): Promise<string> {
  const tache = await ouvrirParPlages(url);
  try {
    const document = await tache.promise;
    const page = await document.getPage(1);
    const echelle = largeur / page.getViewport({ scale: 1 }).width;
    const vue = page.getViewport({ scale: echelle });
    const fabrique = (document as unknown as { canvasFactory: FabriqueDeToiles }).canvasFactory;
    const toile = fabrique.create(Math.round(vue.width), Math.round(vue.height));
    try {
      // JPEG has no transparency: a page without background would turn black.
      toile.context.fillStyle = "#ffffff";
      toile.context.fillRect(0, 0, toile.canvas.width, toile.canvas.height);
      await page.render({
        canvas: toile.canvas as unknown as HTMLCanvasElement,
        canvasContext: toile.context,
        viewport: vue,
      }).promise;
      return toile.canvas.toDataURL("image/jpeg", QUALITE_JPEG);
    } finally {
      fabrique.destroy(toile);
    }
  } finally {
    await tache.destroy();
  }
}
