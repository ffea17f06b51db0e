// Page recognition while a document is open in the workshop: pages whose own
// text came out empty wait near the reader and are recognised one at a
// time; the student can ask for a page, or for the whole document, or stop.

import type { PDFDocumentProxy } from "pdfjs-dist";
import { aTraduire } from "../../../src/lib/i18n/traduire";
import { FileDesPages } from "./fileDesPages";
import { arreterLeMoteur } from "./moteurDeReconnaissance";
import type { PageReconnue } from "./motsDeLaPage";
import { chargerLesPagesReconnues } from "./pagesReconnues";
import { reconnaitreLaPage } from "./reconnaissanceDUnePage";
import { texteDeLaPage } from "./pdfDuDocument";
import { texteInsuffisant } from "./texteInsuffisant";

export const PHASE_PARCOURS = aTraduire("pages parcourues…");
export const PHASE_RECONNAISSANCE = aTraduire("pages reconnues…");

export interface AvanceeDuDocument {
  phase: typeof PHASE_PARCOURS | typeof PHASE_RECONNAISSANCE;
  faites: number;
  total: number;
}

export interface ReconnaissanceDuDocument {
  // The pages recognised so far, stored ones included.
  readonly pages: ReadonlyMap<number, PageReconnue>;
  placer(pageCourante: number): void;
  // A page whose own text came out empty: waits, unless stopped.
  pageSansTexte(page: number): void;
  // The student asks for a page (recognised again when it already was).
  demanderLaPage(page: number): void;
  // Surveys every page, then recognises those whose own text is too thin;
  // answers the pages recognised by this run.
  toutLeDocument(suivre?: (avancee: AvanceeDuDocument) => void): Promise<number[]>;
  // Empties the queue, ends a whole-document run after its current page,
  // and refuses automatic pages until the student asks again.
  arreter(): void;
  // Called with each page recognised.
  ecouter(rappel: (page: number, resultat: PageReconnue) => void): () => void;
  // Stops, waits for the page under way, and stops the engine.
  fermer(): Promise<void>;
}

export async function ouvrirLaReconnaissance(
  docId: string,
  pdf: PDFDocumentProxy,
): Promise<ReconnaissanceDuDocument> {
  const pages = await chargerLesPagesReconnues(docId);
  const file = new FileDesPages();
  const demandees = new Set<number>();
  const ecouteurs = new Set<(page: number, resultat: PageReconnue) => void>();
  // One page at a time, whoever asked for it.
  let chaine: Promise<unknown> = Promise.resolve();
  let tourDeFile: Promise<void> | null = null;
  let generation = 0;
  let fermee = false;

  const enSerie = <T>(tache: () => Promise<T>): Promise<T> => {
    const suite = chaine.then(tache);
    chaine = suite.catch(() => undefined);
    return suite;
  };

  // True when the page was recognised and stored.
  async function traiter(page: number): Promise<boolean> {
    try {
      const resultat = await reconnaitreLaPage(pdf, docId, page);
      pages.set(page, resultat);
      for (const rappel of ecouteurs) {
        try {
          rappel(page, resultat);
        } catch (raison) {
          console.warn("[ocr] page", page, raison);
        }
      }
      return true;
    } catch (raison) {
      console.warn("[ocr] page", page, raison);
      return false;
    } finally {
      file.terminer(page);
    }
  }

  function travailler(): void {
    tourDeFile ??= (async () => {
      try {
        for (let page = file.suivante(); page !== undefined && !fermee; page = file.suivante()) {
          const demandee = demandees.delete(page);
          if (pages.has(page) && !demandee) {
            file.terminer(page);
            continue;
          }
          await enSerie(() => traiter(page));
        }
      } catch (raison) {
        console.warn("[ocr] reconnaissance impossible :", raison);
      } finally {
        tourDeFile = null;
      }
    })();
  }

  async function toutLeDocument(suivre?: (avancee: AvanceeDuDocument) => void): Promise<number[]> {
    file.reprendre();
    const tour = ++generation;
    const total = pdf.numPages;
    const aReconnaitre: number[] = [];
    try {
      for (let page = 1; page <= total; page++) {
        if (tour !== generation || fermee) return [];
        if (!pages.has(page) && texteInsuffisant(await texteDeLaPage(pdf, page))) aReconnaitre.push(page);
        suivre?.({ phase: PHASE_PARCOURS, faites: page, total });
      }
    } catch (raison) {
      console.warn("[ocr] repérage impossible :", raison);
      return [];
    }
    const reconnues: number[] = [];
    try {
      suivre?.({ phase: PHASE_RECONNAISSANCE, faites: 0, total: aReconnaitre.length });
      for (const [rang, page] of aReconnaitre.entries()) {
        if (tour !== generation || fermee) break;
        if (!pages.has(page) && (await enSerie(() => traiter(page)))) reconnues.push(page);
        suivre?.({ phase: PHASE_RECONNAISSANCE, faites: rang + 1, total: aReconnaitre.length });
      }
    } catch (raison) {
      console.warn("[ocr] reconnaissance impossible :", raison);
    }
    return reconnues;
  }

  return {
    pages,
    placer: (pageCourante) => file.placer(pageCourante),
    pageSansTexte(page) {
      if (fermee || pages.has(page)) return;
      if (file.proposer(page)) travailler();
    },
    demanderLaPage(page) {
      if (fermee) return;
      demandees.add(page);
      file.demander(page);
      travailler();
    },
    toutLeDocument,
    arreter() {
      generation++;
      file.arreter();
      demandees.clear();
    },
    ecouter(rappel) {
      ecouteurs.add(rappel);
      return () => ecouteurs.delete(rappel);
    },
    async fermer() {
      fermee = true;
      generation++;
      file.arreter();
      await chaine;
      await arreterLeMoteur();
    },
  };
}
