// Which of the five modules the user shows. Until a list was stored every
// module counts as on.

import { aTraduire } from "../src/lib/i18n/traduire";
import { ecrireReglage, lireReglage } from "../hote/reglagesLocaux";

export type ModuleId = "cours" | "flashcards" | "qcm" | "planning" | "j";

export interface ModuleDecrit {
  id: ModuleId;
  libelle: string;
  phrase: string;
}

export const MODULES: readonly ModuleDecrit[] = [
  { id: "cours", libelle: aTraduire("Cours"), phrase: aTraduire("Ranger et annoter ses polys") },
  {
    id: "flashcards",
    libelle: aTraduire("Flashcards"),
    phrase: aTraduire("Retenir par la répétition espacée"),
  },
  { id: "qcm", libelle: aTraduire("QCM"), phrase: aTraduire("S'entraîner sur des séries de questions") },
  {
    id: "planning",
    libelle: aTraduire("Planning"),
    phrase: aTraduire("Examens, agenda et révisions à venir"),
  },
  {
    id: "j",
    libelle: aTraduire("Méthode des J"),
    phrase: aTraduire("Revoir chaque cours à J1, J3, J7… sur une page à part"),
  },
];

export const TOUS_LES_MODULES: readonly ModuleId[] = MODULES.map((module) => module.id);

export interface ProfilPret {
  id: string;
  libelle: string;
  modules: readonly ModuleId[];
}

export const PROFILS_PRETS: readonly ProfilPret[] = [
  { id: "tout", libelle: aTraduire("Tout"), modules: TOUS_LES_MODULES },
  { id: "flashcards", libelle: aTraduire("Flashcards uniquement"), modules: ["flashcards"] },
  { id: "qcm", libelle: aTraduire("QCM uniquement"), modules: ["qcm"] },
  { id: "cours-flashcards", libelle: aTraduire("Cours et flashcards"), modules: ["cours", "flashcards"] },
];

export const CLE_MODULES = "orbilane.usage";
export const CLE_MIGRATION_J = "orbilane.usage.j";

export function estModule(valeur: unknown): valeur is ModuleId {
  return typeof valeur === "string" && (TOUS_LES_MODULES as readonly string[]).includes(valeur);
}

// Only module ids, each once, in canonical order.
export function enOrdreCanonique(ids: Iterable<unknown>): ModuleId[] {
  const voulus = new Set<unknown>(ids);
  return TOUS_LES_MODULES.filter((id) => voulus.has(id));
}

function listeStockee(): ModuleId[] | null {
  const texte = lireReglage(CLE_MODULES);
  if (texte === null) return null;
  let valeur: unknown;
  try {
    valeur = JSON.parse(texte);
  } catch {
    return null;
  }
  if (!Array.isArray(valeur)) return null;
  const ids = valeur.filter(estModule);
  return ids.length > 0 ? ids : null;
}

// The J-method became a module of its own after the planner: a planner user
// keeps the J pages they already had. Runs once per device.
function migrerLaMethodeDesJ(liste: ModuleId[] | null): ModuleId[] | null {
  if (lireReglage(CLE_MIGRATION_J) !== null) return liste;
  if (liste && liste.includes("planning") && !liste.includes("j")) {
    liste = [...liste, "j"];
    ecrireReglage(CLE_MODULES, JSON.stringify(liste));
  }
  ecrireReglage(CLE_MIGRATION_J, "1");
  return liste;
}

let choisis: ModuleId[] | null | undefined;
const abonnes = new Set<() => void>();

function listeChoisie(): ModuleId[] | null {
  if (choisis === undefined) choisis = migrerLaMethodeDesJ(listeStockee());
  return choisis;
}

export function modulesActifs(): readonly ModuleId[] {
  return listeChoisie() ?? TOUS_LES_MODULES;
}

export function moduleActif(id: ModuleId): boolean {
  return modulesActifs().includes(id);
}

export function unDesModulesActif(ids: readonly ModuleId[]): boolean {
  return ids.some(moduleActif);
}

export function aDejaChoisi(): boolean {
  return listeChoisie() !== null;
}

export function definirModules(ids: Iterable<unknown>): void {
  const liste = enOrdreCanonique(ids);
  choisis = liste.length > 0 ? liste : [...TOUS_LES_MODULES];
  ecrireReglage(CLE_MODULES, JSON.stringify(choisis));
  ecrireReglage(CLE_MIGRATION_J, "1");
  for (const abonne of [...abonnes]) abonne();
}

export function abonnerModules(rappel: () => void): () => void {
  abonnes.add(rappel);
  return () => void abonnes.delete(rappel);
}

// Tests and a storage change: read the stored list again on next use.
export function oublierModulesLus(): void {
  choisis = undefined;
}
