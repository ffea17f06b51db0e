// A PDF opened by ranges: the renderer fetches the parts it needs in chunks,
// never the whole file up front nor on its own afterwards.

import type { PDFDocumentLoadingTask } from "pdfjs-dist";
import { chargerPdfJs } from "./chargerPdfJs";

export const TAILLE_DES_MORCEAUX = 65_536;

// An address (a vault file's), or bytes already in the page.
export async function ouvrirParPlages(source: string | Uint8Array): Promise<PDFDocumentLoadingTask> {
  const pdfjs = await chargerPdfJs();
  return pdfjs.getDocument({
    ...(typeof source === "string" ? { url: source } : { data: source }),
    disableAutoFetch: true,
    disableStream: true,
    rangeChunkSize: TAILLE_DES_MORCEAUX,
    isEvalSupported: false,
    // A damaged file only leaves its count or picture empty: nothing to say.
    verbosity: pdfjs.VerbosityLevel.ERRORS,
  });
}
