// The recognised pages of a document, kept in the meta store of this device
// (they are not carried to other devices: each recognises for itself). One
// entry lists the page numbers, one entry per page holds its words and text.

import type { Valeur } from "../../../store/catalogue";
import { localDB, modifierMeta } from "../../../store/localDB";
import type { MotReconnu, PageReconnue } from "./motsDeLaPage";

export const PREFIXE = "ocr2";
// Earlier forms of the same entries, whose words were placed differently:
// cleared when a document's recognition is read.
export const PREFIXES_ANCIENS = ["ocr", "ocr3", "ocr4"] as const;

export const cleDuDocument = (docId: string, prefixe: string = PREFIXE): string => `${prefixe}:${docId}`;
export const cleDeLaPage = (docId: string, page: number, prefixe: string = PREFIXE): string =>
  `${prefixe}:${docId}:${page}`;

const estNumeroDePage = (valeur: unknown): valeur is number =>
  typeof valeur === "number" && Number.isInteger(valeur) && valeur >= 1;

function numerosDePages(valeur: Valeur | undefined): number[] {
  if (!Array.isArray(valeur)) return [];
  return [...new Set(valeur.filter(estNumeroDePage))].sort((a, b) => a - b);
}

const estNombre = (valeur: unknown): valeur is number =>
  typeof valeur === "number" && Number.isFinite(valeur);

function motLu(valeur: Valeur): MotReconnu | null {
  if (valeur === null || typeof valeur !== "object" || Array.isArray(valeur)) return null;
  const { x, y, l, h, t, fin } = valeur;
  if (!estNombre(x) || !estNombre(y) || !estNombre(l) || !estNombre(h) || typeof t !== "string") return null;
  return fin === true ? { x, y, l, h, t, fin } : { x, y, l, h, t };
}

function pageLue(valeur: Valeur | undefined): PageReconnue | null {
  if (valeur === null || valeur === undefined || typeof valeur !== "object" || Array.isArray(valeur))
    return null;
  const { mots, texte } = valeur;
  if (!Array.isArray(mots) || typeof texte !== "string") return null;
  return { mots: mots.map(motLu).filter((mot): mot is MotReconnu => mot !== null), texte };
}

const enValeur = (page: PageReconnue): Valeur => ({
  mots: page.mots.map((mot) => ({ ...mot })),
  texte: page.texte,
});

// The page's entry first, then its number in the list: a list never names
// a page that is not there.
export async function enregistrerLaPage(docId: string, page: number, resultat: PageReconnue): Promise<void> {
  if (!estNumeroDePage(page)) throw new Error(`page ${page} : numéro de page invalide`);
  await localDB.setMeta(cleDeLaPage(docId, page), enValeur(resultat));
  await modifierMeta(cleDuDocument(docId), (liste) => numerosDePages([...numerosDePages(liste), page]));
}

async function effacerLesPages(docId: string, prefixe: string): Promise<number[]> {
  const pages = numerosDePages(await localDB.getMeta(cleDuDocument(docId, prefixe)));
  await Promise.all(pages.map((page) => localDB.setMeta(cleDeLaPage(docId, page, prefixe), undefined)));
  return pages;
}

async function effacerLesAnciennesFormes(docId: string): Promise<void> {
  for (const prefixe of PREFIXES_ANCIENS) {
    const cle = cleDuDocument(docId, prefixe);
    if ((await localDB.getMeta(cle)) === undefined) continue;
    await effacerLesPages(docId, prefixe);
    await localDB.setMeta(cle, undefined);
  }
}

// The recognised pages of a document, by page number. A listed page whose
// entry is missing or unreadable is left out.
export async function chargerLesPagesReconnues(docId: string): Promise<Map<number, PageReconnue>> {
  await effacerLesAnciennesFormes(docId);
  const pages = numerosDePages(await localDB.getMeta(cleDuDocument(docId)));
  const lues = await Promise.all(pages.map((page) => localDB.getMeta(cleDeLaPage(docId, page))));
  const resultat = new Map<number, PageReconnue>();
  pages.forEach((page, i) => {
    const lue = pageLue(lues[i]);
    if (lue) resultat.set(page, lue);
  });
  return resultat;
}

export async function oublierLaReconnaissance(docId: string): Promise<void> {
  await effacerLesPages(docId, PREFIXE);
  await localDB.setMeta(cleDuDocument(docId), []);
}
