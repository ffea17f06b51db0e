// A PDF's page count, read by ranges: the renderer fetches the parts it
// needs, never the whole file up front.

import { chargerPdfJs } from "./chargerPdfJs";

export const TAILLE_DES_MORCEAUX = 65_536;

export async function compterPages(url: string): Promise<number | null> {
  const pdfjs = await chargerPdfJs();
  const tache = pdfjs.getDocument({
    url,
    disableAutoFetch: true,
    disableStream: true,
    rangeChunkSize: TAILLE_DES_MORCEAUX,
    isEvalSupported: false,
    // A damaged file only leaves its count empty: nothing to say about it.
    verbosity: pdfjs.VerbosityLevel.ERRORS,
  });
  try {
    const document = await tache.promise;
    return Number.isInteger(document.numPages) && document.numPages > 0 ? document.numPages : null;
  } catch {
    return null;
  } finally {
    await tache.destroy();
  }
}
