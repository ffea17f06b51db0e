// What the card editors compute without touching the page: cloze holes and
// their numbers, automatic lists, the row text of the deck browser, and the
// fields a save writes.

import { accorder } from "../../src/lib/i18n/traduire";
import { remplacerDeletions } from "./cloze";
import { clozeNumbers } from "./templates";
import {
  occlusionGroupKey,
  occlusionGroups,
  type NoteFields,
  type OcclusionMask,
  type OcclusionMode,
} from "./types";

export function numeroDeDepart(texte: string): number {
  const numeros = clozeNumbers(texte);
  return numeros.length === 0 ? 1 : Math.max(...numeros);
}

export function trou(k: number, selection: string): string {
  return `{{c${k}::${selection}}}`;
}

// The hole around a position of plain text: after its opening "{{cN::" and
// before its closing "}}".
export function trouAutour(
  texte: string,
  position: number,
): { debut: number; fin: number; n: number } | null {
  const motif = /\{\{c(\d+)::/g;
  let trouve: { debut: number; fin: number; n: number } | null = null;
  for (let m = motif.exec(texte); m; m = motif.exec(texte)) {
    const ouverture = m.index + m[0].length;
    if (ouverture > position) break;
    const fermeture = texte.indexOf("}}", ouverture);
    if (fermeture >= 0 && position <= fermeture)
      trouve = { debut: m.index, fin: fermeture + 2, n: Number(m[1]) };
  }
  return trouve;
}

export function renumeroter(texte: string, position: number, k: number): string {
  const autour = trouAutour(texte, position);
  if (!autour) return texte;
  const ancien = `{{c${autour.n}::`;
  return texte.slice(0, autour.debut) + `{{c${k}::` + texte.slice(autour.debut + ancien.length);
}

export type ListeAuto = { balise: "ul" } | { balise: "ol"; type: "1" | "a" | "A" };

// The line start typed before a space that turns the line into a list.
export function listeAutomatique(debutDeLigne: string): ListeAuto | null {
  if (/^[-*•]$/.test(debutDeLigne)) return { balise: "ul" };
  if (/^([1-9]|[1-9]\d)[.)]$/.test(debutDeLigne)) return { balise: "ol", type: "1" };
  if (/^[a-z][.)]$/.test(debutDeLigne)) return { balise: "ol", type: "a" };
  if (/^[A-Z][.)]$/.test(debutDeLigne)) return { balise: "ol", type: "A" };
  return null;
}

const ENTITES: Record<string, string> = { "&nbsp;": " ", "&amp;": "&", "&lt;": "<", "&gt;": ">" };

export function texteBrut(html: string): string {
  return html
    .replace(/<[^>]*>/g, " ")
    .replace(/&nbsp;|&amp;|&lt;|&gt;/g, (e) => ENTITES[e] ?? e)
    .replace(/\s+/g, " ")
    .trim();
}

// A field is blank when it has no visible text and no image, list, quotation or table.
export function champVide(html: string): boolean {
  return texteBrut(html) === "" && !/<(img|ul|ol|blockquote|table)\b/i.test(html);
}

export function texteDeLigne(type: string, champs: NoteFields): string {
  if (type === "image_occlusion") {
    const masques = Array.isArray(champs.occlusions) ? champs.occlusions : [];
    const reponses = masques.map((m) => (m.answer ?? "").trim()).filter((r) => r !== "");
    if (reponses.length > 0) return reponses.join(" · ");
    return accorder(masques.length, "Schéma — {n} zone", "Schéma — {n} zones");
  }
  const premier = [champs.text, champs.front, champs.back].find((c) => typeof c === "string" && c !== "");
  const texte = texteBrut(remplacerDeletions(typeof premier === "string" ? premier : "", (d) => d.reponse));
  return texte === "" ? "—" : texte;
}

const CHAMPS_TEXTE = ["front", "back", "text", "extra", "typein", "tags", "context", "sourceNoteId"] as const;

export interface SaisieTexte {
  champs: Partial<Record<"front" | "back" | "text" | "extra", string>>;
  typein: boolean;
  tags: string[];
  context: { label: string; html: string }[];
}

// The edited fields over the note's old ones: what the text editor manages is
// rewritten (blank fields dropped), everything else the note held (a formula's
// `latex`, a title, imported fields) stays.
export function champsTexte(ancien: NoteFields, saisie: SaisieTexte): NoteFields {
  const champs: NoteFields = { ...ancien };
  for (const cle of CHAMPS_TEXTE) if (cle !== "sourceNoteId") delete champs[cle];
  for (const [cle, html] of Object.entries(saisie.champs))
    if (html !== undefined && !champVide(html)) champs[cle] = html;
  if (saisie.typein) champs.typein = true;
  if (saisie.tags.length > 0) champs.tags = [...saisie.tags];
  const contexte = saisie.context
    .map((c) => ({ label: c.label.trim(), html: c.html }))
    .filter((c) => c.label !== "" || !champVide(c.html));
  if (contexte.length > 0) champs.context = contexte;
  return champs;
}

// A mask's group number when it has one; a mask without is a group of its own.
export function groupeDuMasque(masque: OcclusionMask): number | null {
  return typeof masque.g === "number" && masque.g > 0 ? masque.g : null;
}

// Saving an occlusion note rewrites its image, mode and masks only. A mask
// without a group keeps none: giving it one would merge it with others and
// delete their cards.
export function champsOcclusion(
  ancien: NoteFields,
  imageKey: string,
  mode: OcclusionMode,
  masques: readonly OcclusionMask[],
): NoteFields {
  return {
    ...ancien,
    imageKey,
    mode,
    occlusions: masques.map((masque) => {
      const { id, x, y, w, h, answer, hint } = masque;
      const g = groupeDuMasque(masque);
      return { id, x, y, w, h, answer: answer ?? "", hint: hint ?? "", ...(g === null ? {} : { g }) };
    }),
  };
}

// The same count as the cards the note will have (templateIndexesFor).
export function cartesDOcclusion(mode: OcclusionMode, masques: readonly OcclusionMask[]): number {
  return mode === "group" ? occlusionGroups(masques).length : masques.length;
}

// What a mask shows in the editor: "G" and its group in "group" mode when it
// has one, else its number from 1; and its group's colour key.
export function etiquetteDeMasque(
  mode: OcclusionMode,
  masque: OcclusionMask,
  position: number,
): { texte: string; groupe: number } {
  const g = groupeDuMasque(masque);
  return {
    texte: mode === "group" && g !== null ? `G${g}` : String(position + 1),
    groupe: occlusionGroupKey(masque, position),
  };
}

// A tag typed in the box: trimmed, a trailing comma dropped, no duplicates.
export function ajouterTag(tags: readonly string[], saisi: string): string[] {
  const tag = saisi.trim().replace(/,$/, "").trim();
  return tag === "" || tags.includes(tag) ? [...tags] : [...tags, tag];
}

// A rectangle dragged on the image, in fractions of its displayed size;
// anything narrower or lower than 0.01 is dropped.
export function rectangleTrace(
  x0: number,
  y0: number,
  x1: number,
  y1: number,
): { x: number; y: number; w: number; h: number } | null {
  const borne = (v: number) => Math.min(1, Math.max(0, v));
  const [a, b, c, d] = [borne(x0), borne(y0), borne(x1), borne(y1)];
  const rect = { x: Math.min(a, c), y: Math.min(b, d), w: Math.abs(c - a), h: Math.abs(d - b) };
  return rect.w < 0.01 || rect.h < 0.01 ? null : rect;
}

// The group chips: every positive group in use and the current one, in order, with their mask counts.
export function groupesAffiches(
  masques: readonly OcclusionMask[],
  courant: number,
): { g: number; n: number }[] {
  const groupes = new Set(masques.map(groupeDuMasque).filter((g) => g !== null));
  groupes.add(courant);
  return [...groupes]
    .sort((a, b) => a - b)
    .map((g) => ({ g, n: masques.filter((m) => groupeDuMasque(m) === g).length }));
}
