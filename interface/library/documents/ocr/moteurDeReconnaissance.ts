// The one recognition engine of the window: started on first use, shared by
// every page, stopped a minute after its last page (it holds a hundred
// megabytes) or when the workshop closes.

import type { Worker as Moteur } from "tesseract.js";
import type { PageLue } from "./motsDeLaPage";
import { ressourcesDuMoteur } from "./ressourcesDuMoteur";

export const DELAI_D_ARRET_MS = 60_000;
export const LANGUE = "fra";
export const PARAMETRES = { user_defined_dpi: "300", preserve_interword_spaces: "1" } as const;

// A page image as the engine takes it: a PNG file's bytes.
export type ImagePng = Blob | Uint8Array;

let moteur: Promise<Moteur> | null = null;
let minuterie: ReturnType<typeof setTimeout> | null = null;
let pagesEnCours = 0;

async function demarrer(): Promise<Moteur> {
  const tesseract = await import("tesseract.js");
  const createWorker =
    tesseract.createWorker ?? (tesseract as unknown as { default: typeof tesseract }).default.createWorker;
  const ressources = await ressourcesDuMoteur();
  const travailleur = await createWorker(LANGUE, tesseract.OEM?.LSTM_ONLY ?? 1, ressources);
  try {
    await travailleur.setParameters(PARAMETRES);
  } catch (raison) {
    await travailleur.terminate().catch(() => undefined);
    throw raison;
  }
  return travailleur;
}

function obtenir(): Promise<Moteur> {
  moteur ??= demarrer().catch((raison: unknown) => {
    moteur = null;
    throw raison;
  });
  return moteur;
}

function annulerLArret(): void {
  if (minuterie !== null) clearTimeout(minuterie);
  minuterie = null;
}

export function moteurDemarre(): boolean {
  return moteur !== null;
}

export async function arreterLeMoteur(): Promise<void> {
  annulerLArret();
  const enMarche = moteur;
  moteur = null;
  if (!enMarche) return;
  try {
    await (await enMarche).terminate();
  } catch {
    // An engine that never started, or died, has nothing left to stop.
  }
}

// The engine's reading of an image, as blocks, paragraphs, lines and words.
export async function lireLImage(image: ImagePng): Promise<PageLue> {
  annulerLArret();
  pagesEnCours++;
  try {
    const travailleur = await obtenir();
    const { data } = await travailleur.recognize(image as Blob, {}, { blocks: true, text: false });
    return data;
  } finally {
    pagesEnCours--;
    if (pagesEnCours === 0 && moteur !== null) {
      minuterie = setTimeout(() => void arreterLeMoteur(), DELAI_D_ARRET_MS);
      (minuterie as { unref?: () => void }).unref?.();
    }
  }
}
