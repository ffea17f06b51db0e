// Event types: the built-in entries, the base types offered once per device,
// the colour an event is drawn in and whether a switch hides it.

import { natureOfTitle, normaliserTitre, type Nature } from "./reconnaissance";

export const CLE_EXAMEN = "__exam__";
export const CLE_SANS_TYPE = "__none__";
export const CLE_METHODE_J = "__methode_j__";

export const COULEUR_EXAMEN = "#d50000";
export const COULEUR_METHODE_J = "#8e24aa";
export const COULEUR_SANS_TYPE = "#94a3b8";
// Untyped events from a calendar file: the palette's third colour.
export const COULEUR_IMPORTEE = "#039be5";

export interface TypeDEvenement {
  id: string;
  name: string;
  color: string;
  position: number;
}

export interface TypeDeBase {
  nature: Nature;
  name: string;
  color: string;
  position: number;
}

export const TYPES_DE_BASE: readonly TypeDeBase[] = [
  { nature: "cm", name: "CM", color: "#3f51b5", position: 0 },
  { nature: "ed", name: "ED", color: "#8e24aa", position: 1 },
  { nature: "tp", name: "TP", color: "#039be5", position: 2 },
];

function nomDeBase(nature: Nature): string {
  return TYPES_DE_BASE.find((base) => base.nature === nature)?.name ?? "";
}

// The existing type named like the nature's base type, case aside.
export function typeDeBase<T extends TypeDEvenement>(nature: Nature, types: readonly T[]): T | null {
  const nom = normaliserTitre(nomDeBase(nature));
  return types.find((type) => type.name.trim().toLowerCase() === nom) ?? null;
}

export function typeForTitle<T extends TypeDEvenement>(titre: string, types: readonly T[]): T | null {
  const nature = natureOfTitle(titre);
  return nature ? typeDeBase(nature, types) : null;
}

// The base types to create: neither offered before on this device nor
// present under their name. A base type the student deleted stays deleted.
export function typesDeBaseManquants(
  offertes: readonly string[],
  types: readonly TypeDEvenement[],
): TypeDeBase[] {
  return TYPES_DE_BASE.filter(
    (base) => !offertes.includes(base.nature) && typeDeBase(base.nature, types) === null,
  );
}

// By ascending position; equal positions keep their order.
export function trierTypes<T extends { position: number }>(types: readonly T[]): T[] {
  return types
    .map((type, rang) => ({ type, rang }))
    .sort((a, b) => a.type.position - b.type.position || a.rang - b.rang)
    .map(({ type }) => type);
}

export interface EvenementType {
  isExam: boolean;
  typeId: string | null;
  color: string | null;
}

export function couleurAffichee(evenement: EvenementType, types: readonly TypeDEvenement[]): string {
  if (evenement.isExam) return COULEUR_EXAMEN;
  const type = evenement.typeId ? types.find((t) => t.id === evenement.typeId) : undefined;
  return type?.color ?? (evenement.color || COULEUR_SANS_TYPE);
}

// An event whose type was deleted has no switch left, so it is never hidden.
export function estMasque(
  evenement: EvenementType,
  types: readonly TypeDEvenement[],
  masques: readonly string[],
): boolean {
  if (evenement.isExam) return masques.includes(CLE_EXAMEN);
  if (!evenement.typeId || !types.some((t) => t.id === evenement.typeId)) return false;
  return masques.includes(evenement.typeId);
}

// Check marks on a type's colour: dark on a light colour (relative luminance
// as WCAG computes it), white otherwise.
export function couleurDeCoche(couleur: string): string {
  const hex = /^#([0-9a-f]{6})$/i.exec(couleur.trim())?.[1];
  if (!hex) return "#ffffff";
  const canal = (i: number) => {
    const c = parseInt(hex.slice(i, i + 2), 16) / 255;
    return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
  };
  const luminance = 0.2126 * canal(0) + 0.7152 * canal(2) + 0.0722 * canal(4);
  return luminance > 0.45 ? "#1d1d1f" : "#ffffff";
}
