// The keyboard conventions every screen shares: Escape steps back, Backspace
// never leaves the page, and shortcut labels in the platform's manner.

import { estApple } from "../hote/appareil";

export function estEditable(cible: EventTarget | null): boolean {
  if (!(cible instanceof Element)) return false;
  if (cible instanceof HTMLTextAreaElement || cible instanceof HTMLSelectElement) return true;
  if (cible instanceof HTMLInputElement) return true;
  return cible instanceof HTMLElement && cible.isContentEditable;
}

function modaleOuverte(): boolean {
  return (
    document.querySelector('[role="dialog"], [role="alertdialog"], dialog[open], [data-surcouche]') !== null
  );
}

// The router numbers history entries from 0 in each window.
function premiereEntree(): boolean {
  const etat = window.history.state as { idx?: unknown } | null;
  return typeof etat?.idx !== "number" || etat.idx === 0;
}

export interface Navigation {
  cheminActuel(): string;
  retour(): void;
  allerA(chemin: string): void;
}

// What Escape does once the screens had their say; null: nothing.
export function actionDEchap(chemin: string, premiere: boolean): "retour" | "accueil" | null {
  if (!premiere) return "retour";
  return chemin === "/" ? null : "accueil";
}

export function installerEchap(navigation: Navigation): () => void {
  const ecouteur = (evenement: KeyboardEvent) => {
    if (evenement.key !== "Escape" || evenement.repeat || estEditable(evenement.target)) return;
    // Handlers registered after this one still run: decide once they did.
    setTimeout(() => {
      if (evenement.defaultPrevented || modaleOuverte()) return;
      const action = actionDEchap(navigation.cheminActuel(), premiereEntree());
      if (action === "retour") navigation.retour();
      else if (action === "accueil") navigation.allerA("/");
    }, 0);
  };
  window.addEventListener("keydown", ecouteur);
  return () => window.removeEventListener("keydown", ecouteur);
}

export function installerRetourArriereNeutre(): () => void {
  const ecouteur = (evenement: KeyboardEvent) => {
    if (evenement.key === "Backspace" && !estEditable(evenement.target)) evenement.preventDefault();
  };
  window.addEventListener("keydown", ecouteur);
  return () => window.removeEventListener("keydown", ecouteur);
}

export function libelleRaccourci(touche: string, apple = estApple()): string {
  return apple ? `⌘${touche}` : `Ctrl+${touche}`;
}
