// One PDF page recognised and kept: drawn, read by the engine, its words
// placed, stored.

import type { PDFDocumentProxy } from "pdfjs-dist";
import { imageDeLaPage } from "./imageDeLaPage";
import { lireLImage } from "./moteurDeReconnaissance";
import { motsDeLaPage, type PageReconnue } from "./motsDeLaPage";
import { enregistrerLaPage } from "./pagesReconnues";

export async function reconnaitreLaPage(
  pdf: PDFDocumentProxy,
  docId: string,
  numero: number,
): Promise<PageReconnue> {
  const image = await imageDeLaPage(pdf, numero);
  const lue = await lireLImage(image.png);
  const resultat = motsDeLaPage(lue, image.largeur, image.hauteur);
  await enregistrerLaPage(docId, numero, resultat);
  return resultat;
}
