// What the occlusion view draws for card i of an image-occlusion note: which
// masks, where, open or closed, with which text and colour.

import { occlusionGroupKey, occlusionGroups, readOcclusionFields, type OcclusionMask } from "./types";

export const OCCLUSION_ILLISIBLE = "Occlusion illisible.";
export const COULEURS_GROUPES = ["#DC2626", "#15803D", "#1D4ED8", "#B45309", "#7E22CE"] as const;

export interface MasqueAffiche {
  // Identifies the mask for clicks: its id, else its position.
  cle: string;
  // Position and size in percent of the image box.
  gauche: number;
  haut: number;
  largeur: number;
  hauteur: number;
  teste: boolean;
  ouvert: boolean;
  // The answer of an open mask, the hint of a closed tested one, else "".
  texte: string;
  couleur: string | null;
}

export interface VueOcclusion {
  imageKey: string;
  masques: MasqueAffiche[];
}

function nombre(valeur: unknown): number {
  return typeof valeur === "number" && Number.isFinite(valeur) ? valeur : 0;
}

function texte(valeur: unknown): string {
  return typeof valeur === "string" ? valeur : "";
}

export function cleDeMasque(masque: OcclusionMask, position: number): string {
  return typeof masque.id === "string" && masque.id !== "" ? masque.id : `#${position}`;
}

export function couleurDeGroupe(cle: number): string | null {
  if (cle <= 0) return null;
  return COULEURS_GROUPES[(((Math.trunc(cle) - 1) % 5) + 5) % 5] ?? null;
}

export function occlusionView(
  fields: unknown,
  templateIndex: number,
  reponseVisible: boolean,
  cliques: ReadonlySet<string>,
): VueOcclusion | null {
  const lu = readOcclusionFields(fields);
  if (!lu) return null;
  const masques = lu.occlusions.map((m) => (m && typeof m === "object" ? m : {}));
  const groupeTeste = lu.mode === "group" ? occlusionGroups(masques)[templateIndex] : undefined;
  const affiches: MasqueAffiche[] = [];
  masques.forEach((masque, position) => {
    const groupe = occlusionGroupKey(masque, position);
    const teste = lu.mode === "group" ? groupe === groupeTeste : position === templateIndex;
    // "hideOne" leaves the other masks off, so the image shows through around the tested one.
    if (lu.mode === "hideOne" && !teste) return;
    const cle = cleDeMasque(masque, position);
    const ouvert = (reponseVisible && teste) || cliques.has(cle);
    affiches.push({
      cle,
      gauche: nombre(masque.x) * 100,
      haut: nombre(masque.y) * 100,
      largeur: nombre(masque.w) * 100,
      hauteur: nombre(masque.h) * 100,
      teste,
      ouvert,
      texte: ouvert ? texte(masque.answer) : teste ? texte(masque.hint) : "",
      couleur: lu.mode === "group" && teste && !ouvert ? couleurDeGroupe(groupe) : null,
    });
  });
  return { imageKey: lu.imageKey, masques: affiches };
}
