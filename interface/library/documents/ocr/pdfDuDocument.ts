// A PDF opened for its pages' text and images, read by ranges like every
// other reading of a course file.

import type { PDFDocumentProxy } from "pdfjs-dist";
import { ouvrirParPlages } from "../pdf/ouvrirParPlages";

export interface PdfOuvert {
  pdf: PDFDocumentProxy;
  fermer(): Promise<void>;
}

// An address (the vault file's) or the file's bytes.
export async function ouvrirLePdf(source: string | Uint8Array): Promise<PdfOuvert> {
  const tache = await ouvrirParPlages(source);
  try {
    return { pdf: await tache.promise, fermer: () => tache.destroy() };
  } catch (raison) {
    await tache.destroy();
    throw raison;
  }
}

// A page's own text: its text items, a line feed where an item ends a line.
export async function texteDeLaPage(pdf: PDFDocumentProxy, numero: number): Promise<string> {
  const page = await pdf.getPage(numero);
  try {
    const contenu = await page.getTextContent();
    let texte = "";
    for (const element of contenu.items)
      if ("str" in element) texte += element.str + (element.hasEOL ? "\n" : "");
    return texte;
  } finally {
    page.cleanup();
  }
}
