// A PDF opened by ranges: the renderer fetches the parts it needs in chunks,
// never the whole file up front nor on its own afterwards.

import type { PDFDocumentLoadingTask } from "pdfjs-dist";
import { chargerPdfJs } from "./chargerPdfJs";

export const TAILLE_DES_MORCEAUX = 65_536;

export async function ouvrirParPlages(url: string): Promise<PDFDocumentLoadingTask> {
  const pdfjs = await chargerPdfJs();
  return pdfjs.getDocument({
    url,
    disableAutoFetch: true,
    disableStream: true,
    rangeChunkSize: TAILLE_DES_MORCEAUX,
    isEvalSupported: false,
    // A damaged file only leaves its count or picture empty: nothing to say.
    verbosity: pdfjs.VerbosityLevel.ERRORS,
  });
}
