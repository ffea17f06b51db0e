// A PDF opened for its pages' text and images, read by ranges like every
// other reading of a course file.

import type { PDFDocumentProxy } from "pdfjs-dist";
import { chargerPdfJs } from "../pdf/chargerPdfJs";
import { TAILLE_DES_MORCEAUX } from "../pdf/compterPages";

export interface PdfOuvert {
  pdf: PDFDocumentProxy;
  fermer(): Promise<void>;
}

// An address (the vault file's) or the file's bytes.
export async function ouvrirLePdf(source: string | Uint8Array): Promise<PdfOuvert> {
  const pdfjs = await chargerPdfJs();
  const tache = pdfjs.getDocument({
    ...(typeof source === "string" ? { url: source } : { data: source }),
    disableAutoFetch: true,
    disableStream: true,
    rangeChunkSize: TAILLE_DES_MORCEAUX,
    isEvalSupported: false,
    verbosity: pdfjs.VerbosityLevel.ERRORS,
  });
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
