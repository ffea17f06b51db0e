// A PDF's page count, read by ranges.

import { ouvrirParPlages } from "./ouvrirParPlages";

export async function compterPages(url: string): Promise<number | null> {
  const tache = await ouvrirParPlages(url);
  try {
    const document = await tache.promise;
    return Number.isInteger(document.numPages) && document.numPages > 0 ? document.numPages : null;
  } catch {
    return null;
  } finally {
    await tache.destroy();
  }
}
