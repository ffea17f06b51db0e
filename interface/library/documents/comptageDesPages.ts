// Counting a PDF document's pages in the background, from its vault file.

import { vivante } from "../../store/ecriture";
import { ecrireSiVivante } from "../../store/lectures";
import { adresseDuFichier } from "./adresseDuFichier";
import { relForDoc } from "./correspondance";
import { compterPages } from "./pdf/compterPages";

// Any failure leaves `page_count` as it was; the answer is the count written.
export async function compterLesPages(id: string): Promise<number | null> {
  try {
    const document = vivante("documents", id);
    if (document?.kind !== "pdf") return null;
    const rel = await relForDoc(id);
    if (rel === null) return null;
    const pages = await compterPages(await adresseDuFichier(rel));
    if (pages === null) return null;
    await ecrireSiVivante("documents", id, { page_count: pages });
    return pages;
  } catch {
    return null;
  }
}
