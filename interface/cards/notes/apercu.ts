// A note's one-line preview for lists.

import { remplacerDeletions } from "./cloze";
import { lireChamps, texteChamp } from "./types";
import type { NoteRow } from "../lignes";

const LONGUEUR_APERCU = 140;
export const APERCU_VIDE = "(carte sans texte)";

function texteBrut(html: string): string {
  const sansBalises = html.replace(/<[^>]*>/g, " ");
  return remplacerDeletions(sansBalises, (d) => d.reponse)
    .replace(/&nbsp;/g, " ")
    .replace(/\s+/g, " ")
    .trim();
}

export function notePreviewText(note: Pick<NoteRow, "fields"> | null | undefined): string {
  const champs = lireChamps(note?.fields);
  for (const cle of ["front", "text", "latex", "back"]) {
    const valeur = texteChamp(champs, cle);
    if (valeur === undefined) continue;
    const texte = texteBrut(valeur);
    if (texte !== "") return Array.from(texte).slice(0, LONGUEUR_APERCU).join("");
  }
  return APERCU_VIDE;
}
