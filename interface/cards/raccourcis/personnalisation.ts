// The learner's own shortcuts, kept in local storage under
// "vantrel.shortcuts": an object from action to a list holding one binding.
// An action without a readable entry answers to its defaults.

import { ecrireReglage, lireReglage } from "../../hote/reglagesLocaux";
import { DEFAULT_BINDINGS, estAction, type Binding, type ShortcutAction } from "./actions";

export const CLE_RACCOURCIS = "vantrel.shortcuts";

const DRAPEAUX = ["alt", "meta", "shift", "ctrl"] as const;

function lireLiaison(valeur: unknown): Binding | null {
  if (!valeur || typeof valeur !== "object") return null;
  const brute = valeur as Record<string, unknown>;
  if (typeof brute.code !== "string" || brute.code === "") return null;
  const liaison: Binding = { code: brute.code };
  for (const drapeau of DRAPEAUX) if (brute[drapeau] === true) liaison[drapeau] = true;
  return liaison;
}

type Choix = Partial<Record<ShortcutAction, Binding[]>>;

function lireChoix(): Choix {
  let brut: unknown;
  try {
    brut = JSON.parse(lireReglage(CLE_RACCOURCIS) ?? "{}");
  } catch {
    return {};
  }
  if (!brut || typeof brut !== "object" || Array.isArray(brut)) return {};
  const choix: Choix = {};
  for (const [action, liste] of Object.entries(brut as Record<string, unknown>)) {
    if (!estAction(action) || !Array.isArray(liste)) continue;
    const liaisons = liste.map(lireLiaison).filter((l): l is Binding => l !== null);
    if (liaisons.length > 0) choix[action] = liaisons;
  }
  return choix;
}

function ecrireChoix(choix: Choix): void {
  ecrireReglage(CLE_RACCOURCIS, Object.keys(choix).length === 0 ? null : JSON.stringify(choix));
}

export function bindingsOf(action: ShortcutAction): readonly Binding[] {
  return lireChoix()[action] ?? DEFAULT_BINDINGS[action];
}

export function isCustomised(action: ShortcutAction): boolean {
  return lireChoix()[action] !== undefined;
}

export function setBinding(action: ShortcutAction, binding: Binding): void {
  const liaison = lireLiaison(binding);
  if (!liaison) return;
  ecrireChoix({ ...lireChoix(), [action]: [liaison] });
}

export function resetBinding(action: ShortcutAction): void {
  const choix = lireChoix();
  delete choix[action];
  ecrireChoix(choix);
}

export function resetAllBindings(): void {
  ecrireReglage(CLE_RACCOURCIS, null);
}
