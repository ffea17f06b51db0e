// J sequences of the « méthode des J »: day offsets from the day a course
// was learnt, the presets, and how any stored or typed list is read.

import { aTraduire, traduire } from "../src/lib/i18n/traduire";

export type Sequence = readonly number[];

export interface PresetSequence {
  id: string;
  nom: string;
  aide: string;
  jours: Sequence;
}

export const PRESETS_SEQUENCES: readonly PresetSequence[] = [
  {
    id: "classique",
    nom: aTraduire("Classique"),
    aide: aTraduire("La plus utilisée en santé"),
    jours: [0, 1, 3, 7, 15, 30],
  },
  {
    id: "serree",
    nom: aTraduire("Serrée"),
    aide: aTraduire("Beaucoup de par cœur, examen proche"),
    jours: [0, 1, 2, 4, 7, 14, 21, 30],
  },
  {
    id: "longue",
    nom: aTraduire("Longue"),
    aide: aTraduire("Pour garder un cours toute l'année"),
    jours: [0, 1, 3, 7, 15, 30, 60, 90],
  },
  {
    id: "legere",
    nom: aTraduire("Légère"),
    aide: aTraduire("Peu de temps, cours déjà connu"),
    jours: [0, 1, 7, 30],
  },
  {
    id: "espacee",
    nom: aTraduire("Espacée"),
    aide: aTraduire("Le rythme par défaut des flashcards"),
    jours: [0, 4, 18, 62, 187],
  },
];

export const SEQUENCE_CLASSIQUE: Sequence = [0, 1, 3, 7, 15, 30];

// Integers in 1…365, without duplicates, ascending, after a leading 0, at
// most 12 entries; anything shorter than 2 entries, or not a list, is the default.
export function normaliserSequence(valeur: unknown): number[] {
  if (!Array.isArray(valeur)) return [...SEQUENCE_CLASSIQUE];
  const jours = valeur
    .map((v) => (typeof v === "number" ? Math.trunc(v) : Number.NaN))
    .filter((v) => Number.isFinite(v) && v > 0 && v <= 365);
  const liste = [0, ...[...new Set(jours)].sort((a, b) => a - b)].slice(0, 12);
  return liste.length < 2 ? [...SEQUENCE_CLASSIQUE] : liste;
}

// "J0 J1 J3 J7" or any text: every run of digits.
export function lireSequenceTapee(texte: string): number[] {
  return normaliserSequence((texte.match(/\d+/g) ?? []).map(Number));
}

export function sequenceEcrite(sequence: Sequence): string {
  return sequence.map((j) => traduire("J{n}", { n: j })).join(" ");
}

export const memeSequence = (a: Sequence, b: Sequence) =>
  a.length === b.length && a.every((j, i) => j === b[i]);

export function presetDe(sequence: Sequence): PresetSequence | null {
  return PRESETS_SEQUENCES.find((p) => memeSequence(p.jours, sequence)) ?? null;
}
