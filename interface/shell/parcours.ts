// The user's field and year of study, and the rules other screens draw
// from them.

import { aTraduire } from "../src/lib/i18n/traduire";
import type { ModuleId } from "./modules";
import { ecrireReglage, lireReglage } from "../hote/reglagesLocaux";

export type Filiere = "medecine" | "sante" | "droit" | "sciences" | "lettres" | "lycee" | "autre";

export interface Etape {
  id: string;
  libelle: string;
}

export interface FiliereDecrite {
  id: Filiere;
  libelle: string;
  etapes: readonly Etape[];
}

export interface Parcours {
  filiere: Filiere | null;
  etape: string | null;
}

const ANNEES_UNIVERSITAIRES: readonly Etape[] = [
  { id: "licence", libelle: aTraduire("Licence") },
  { id: "master", libelle: aTraduire("Master") },
  { id: "prepa", libelle: aTraduire("Prépa ou concours") },
  { id: "doctorat", libelle: aTraduire("Doctorat") },
];

export const FILIERES: readonly FiliereDecrite[] = [
  {
    id: "medecine",
    libelle: aTraduire("Médecine"),
    etapes: [
      { id: "pass", libelle: aTraduire("PASS ou LAS") },
      { id: "dfgsm", libelle: aTraduire("2e et 3e année") },
      { id: "externat", libelle: aTraduire("Externat (EDN)") },
      { id: "internat", libelle: aTraduire("Internat") },
    ],
  },
  {
    id: "sante",
    libelle: aTraduire("Autre filière de santé"),
    etapes: [
      { id: "pass", libelle: aTraduire("PASS ou LAS") },
      { id: "cursus", libelle: aTraduire("Après la 1re année") },
    ],
  },
  { id: "droit", libelle: aTraduire("Droit"), etapes: ANNEES_UNIVERSITAIRES },
  { id: "sciences", libelle: aTraduire("Sciences, ingénierie"), etapes: ANNEES_UNIVERSITAIRES },
  { id: "lettres", libelle: aTraduire("Lettres, langues, sciences humaines"), etapes: ANNEES_UNIVERSITAIRES },
  {
    id: "lycee",
    libelle: aTraduire("Lycée"),
    etapes: [
      { id: "seconde", libelle: aTraduire("Seconde") },
      { id: "premiere", libelle: aTraduire("Première") },
      { id: "terminale", libelle: aTraduire("Terminale") },
    ],
  },
  { id: "autre", libelle: aTraduire("Autre"), etapes: [] },
];

export const CLE_PARCOURS = "orbilane.parcours";
const AUCUN: Parcours = { filiere: null, etape: null };

export function filiereDecrite(id: unknown): FiliereDecrite | undefined {
  return FILIERES.find((filiere) => filiere.id === id);
}

// A field outside the table reads as none; a year outside its field's
// years is dropped.
export function parcoursValide(valeur: unknown): Parcours {
  if (typeof valeur !== "object" || valeur === null) return AUCUN;
  const { filiere, etape } = valeur as { filiere?: unknown; etape?: unknown };
  const decrite = filiereDecrite(filiere);
  if (!decrite) return AUCUN;
  const etapeValide = decrite.etapes.some((candidate) => candidate.id === etape) ? (etape as string) : null;
  return { filiere: decrite.id, etape: etapeValide };
}

let actuel: Parcours | undefined;
const abonnes = new Set<() => void>();

function lireStocke(): Parcours {
  const texte = lireReglage(CLE_PARCOURS);
  if (texte === null) return AUCUN;
  try {
    return parcoursValide(JSON.parse(texte));
  } catch {
    return AUCUN;
  }
}

export function parcoursActuel(): Parcours {
  actuel ??= lireStocke();
  return actuel;
}

export function definirParcours(valeur: Parcours): void {
  actuel = parcoursValide(valeur);
  ecrireReglage(CLE_PARCOURS, JSON.stringify(actuel));
  for (const abonne of [...abonnes]) abonne();
}

export function abonnerParcours(rappel: () => void): () => void {
  abonnes.add(rappel);
  return () => void abonnes.delete(rappel);
}

export function oublierParcoursLu(): void {
  actuel = undefined;
}

// Fields whose studies are made of items to re-read on fixed days call for
// the J-method; literature calls it off; the others say nothing.
export function regleMethodeDesJ(filiere: Filiere | null): boolean | null {
  if (filiere === "medecine" || filiere === "sante" || filiere === "droit") return true;
  if (filiere === "lettres") return false;
  return null;
}

export function appliquerRegleMethodeDesJ(modules: readonly ModuleId[], filiere: Filiere | null): ModuleId[] {
  const regle = regleMethodeDesJ(filiere);
  if (regle === true && !modules.includes("j")) return [...modules, "j"];
  if (regle === false) return modules.filter((id) => id !== "j");
  return [...modules];
}

export function estProfilEDN(parcours: Parcours): boolean {
  return parcours.filiere === "medecine" && parcours.etape === "externat";
}

export function libelleAjoutMethodeDesJ(parcours: Parcours = parcoursActuel()): string {
  return estProfilEDN(parcours) ? aTraduire("Ajouter des items") : aTraduire("Suivre un cours");
}
