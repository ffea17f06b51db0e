// Thumbnails of PDF documents: the first page, kept per document id in
// memory and in the byte cache, so that a library of a few hundred
// documents draws each one once across restarts. (Local storage would not
// hold them: its quota is a few megabytes.)

import { cacheBlob, oublierBlob, readBlob } from "../../store/cacheOctets";
import { dessinerPremierePage } from "./pdf/premierePage";

export const LARGEUR_DE_VIGNETTE = 560;
export const cleDeVignette = (id: string) => `thumb2:${id}`;

export type Dessinateur = (url: string, largeur: number) => Promise<string>;

let dessiner: Dessinateur = dessinerPremierePage;
const enMemoire = new Map<string, string>();
// One drawing per document at a time, whoever asks.
const enCours = new Map<string, Promise<string>>();

// Tests draw without the renderer; null puts it back.
export function definirDessinateur(autre: Dessinateur | null): void {
  dessiner = autre ?? dessinerPremierePage;
}

function enDataUrl(octets: Uint8Array, type: string): string {
  let binaire = "";
  for (let debut = 0; debut < octets.length; debut += 0x8000)
    binaire += String.fromCharCode(...octets.subarray(debut, debut + 0x8000));
  return `data:${type};base64,${btoa(binaire)}`;
}

function depuisDataUrl(adresse: string): Blob | null {
  const trouve = /^data:([^;,]+);base64,(.*)$/s.exec(adresse);
  if (!trouve) return null;
  const binaire = atob(trouve[2] ?? "");
  const octets = new Uint8Array(binaire.length);
  for (let i = 0; i < binaire.length; i++) octets[i] = binaire.charCodeAt(i);
  return new Blob([octets], { type: trouve[1] });
}

// Failures reach the caller, which logs them with the title and keeps its
// placeholder.
export async function renderFirstPage(url: string, id: string, width = LARGEUR_DE_VIGNETTE): Promise<string> {
  const cle = cleDeVignette(String(id));
  const connue = enMemoire.get(cle);
  if (connue !== undefined) return connue;
  const gardee = await readBlob(cle);
  if (gardee) {
    const adresse = enDataUrl(new Uint8Array(await gardee.arrayBuffer()), gardee.type);
    enMemoire.set(cle, adresse);
    return adresse;
  }
  let dessin = enCours.get(cle);
  if (!dessin) {
    dessin = (async () => {
      const adresse = await dessiner(url, width);
      enMemoire.set(cle, adresse);
      const octets = depuisDataUrl(adresse);
      if (octets) await cacheBlob(cle, octets);
      return adresse;
    })().finally(() => enCours.delete(cle));
    enCours.set(cle, dessin);
  }
  return dessin;
}

export async function oublierVignette(id: string): Promise<void> {
  const cle = cleDeVignette(String(id));
  enMemoire.delete(cle);
  await oublierBlob(cle);
}
