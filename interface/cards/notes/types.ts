// The five note types, the fields they read and how each kind is shown.

import { aTraduire } from "../../src/lib/i18n/traduire";

export type NoteType = "cloze" | "basic" | "basic_reversed" | "image_occlusion" | "latex";
export type NoteKind = NoteType | "basic_typein";

export type OcclusionMode = "hideAll" | "hideOne" | "group";

export interface OcclusionMask {
  id?: string;
  x?: number;
  y?: number;
  w?: number;
  h?: number;
  answer?: string;
  hint?: string;
  g?: number;
}

export interface ContextField {
  label: string;
  html: string;
}

export interface NoteFields {
  front?: string;
  back?: string;
  text?: string;
  extra?: string;
  latex?: string;
  typein?: boolean;
  tags?: string[];
  context?: ContextField[];
  sourceNoteId?: string;
  imageKey?: string;
  mode?: string;
  occlusions?: OcclusionMask[];
  title?: string;
  [cle: string]: unknown;
}

export const NOTE_TYPES: readonly NoteType[] = [
  "cloze",
  "basic",
  "basic_reversed",
  "image_occlusion",
  "latex",
];

export const KIND_DISPLAY: Readonly<Record<NoteKind, { label: string; couleur: string }>> = {
  cloze: { label: aTraduire("Cloze"), couleur: "var(--carte-1)" },
  basic: { label: aTraduire("Basique"), couleur: "var(--carte-2)" },
  basic_reversed: { label: aTraduire("Inversée"), couleur: "var(--carte-3)" },
  basic_typein: { label: aTraduire("Saisie"), couleur: "var(--carte-4)" },
  image_occlusion: { label: aTraduire("Occlusion"), couleur: "var(--carte-5)" },
  latex: { label: aTraduire("Formule"), couleur: "var(--carte-6)" },
};

const KIND_INCONNU = { label: aTraduire("Carte"), couleur: "var(--carte-2)" } as const;

// Fields arrive as whatever the JSON column held; anything but an object reads as {}.
export function lireChamps(fields: unknown): NoteFields {
  if (fields && typeof fields === "object" && !Array.isArray(fields)) return fields as NoteFields;
  return {};
}

export function texteChamp(fields: NoteFields, cle: string): string | undefined {
  const valeur = fields[cle];
  return typeof valeur === "string" ? valeur : undefined;
}

// "basic_typein" is a display kind only: a "basic" note whose `typein` is true.
export function noteKind(type: unknown, fields: unknown): string {
  if (type === "basic" && lireChamps(fields).typein === true) return "basic_typein";
  return typeof type === "string" ? type : "";
}

export function kindDisplay(kind: string): { label: string; couleur: string } {
  return Object.hasOwn(KIND_DISPLAY, kind) ? KIND_DISPLAY[kind as NoteKind] : KIND_INCONNU;
}

export function occlusionMode(mode: unknown): OcclusionMode {
  return mode === "hideOne" || mode === "group" ? mode : "hideAll";
}

// An ungrouped mask forms a group of its own, keyed below zero by its position.
export function occlusionGroupKey(mask: unknown, position: number): number {
  const g = mask && typeof mask === "object" ? (mask as OcclusionMask).g : undefined;
  return typeof g === "number" && Number.isFinite(g) && g > 0 ? g : -(position + 1);
}

// Group keys in order of first appearance.
export function occlusionGroups(masks: readonly unknown[]): number[] {
  const vus = new Set<number>();
  masks.forEach((mask, position) => vus.add(occlusionGroupKey(mask, position)));
  return [...vus];
}

export interface OcclusionFields {
  imageKey: string;
  mode: OcclusionMode;
  occlusions: OcclusionMask[];
  extra?: string;
}

export function readOcclusionFields(fields: unknown): OcclusionFields | null {
  const champs = lireChamps(fields);
  if (typeof champs.imageKey !== "string" || champs.imageKey === "") return null;
  if (!Array.isArray(champs.occlusions) || champs.occlusions.length === 0) return null;
  const lu: OcclusionFields = {
    imageKey: champs.imageKey,
    mode: occlusionMode(champs.mode),
    occlusions: champs.occlusions,
  };
  if (typeof champs.extra === "string") lu.extra = champs.extra;
  return lu;
}
