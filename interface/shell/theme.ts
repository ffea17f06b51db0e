// Light or dark: the stored choice, or the system's preference in automatic
// mode. Applied as `data-theme` on the page's root element.

import { ecrireReglage, lireReglage } from "../hote/reglagesLocaux";

export type Theme = "light" | "dark";
export type ChoixTheme = Theme | "auto";

export const CLE_THEME = "vantrel.theme";
const REQUETE_SOMBRE = "(prefers-color-scheme: dark)";

const abonnes = new Set<() => void>();

function systemePrefereLeSombre(): boolean {
  return typeof window !== "undefined" && typeof window.matchMedia === "function"
    ? window.matchMedia(REQUETE_SOMBRE).matches
    : false;
}

export function choixDeTheme(): ChoixTheme {
  const stocke = lireReglage(CLE_THEME);
  return stocke === "dark" || stocke === "light" ? stocke : "auto";
}

export function themeEffectif(): Theme {
  const choix = choixDeTheme();
  if (choix !== "auto") return choix;
  return systemePrefereLeSombre() ? "dark" : "light";
}

export function appliquerTheme(): void {
  if (typeof document === "undefined") return;
  document.documentElement.dataset.theme = themeEffectif();
  for (const abonne of [...abonnes]) abonne();
}

export function choisirTheme(choix: ChoixTheme): void {
  ecrireReglage(CLE_THEME, choix === "auto" ? null : choix);
  appliquerTheme();
}

export function basculerTheme(): void {
  choisirTheme(themeEffectif() === "dark" ? "light" : "dark");
}

export function abonnerTheme(rappel: () => void): () => void {
  abonnes.add(rappel);
  return () => void abonnes.delete(rappel);
}

// In automatic mode the page follows the system as it changes.
export function suivreLeThemeDuSysteme(): () => void {
  if (typeof window === "undefined" || typeof window.matchMedia !== "function") return () => {};
  const requete = window.matchMedia(REQUETE_SOMBRE);
  const ecouteur = () => {
    if (choixDeTheme() === "auto") appliquerTheme();
  };
  requete.addEventListener("change", ecouteur);
  return () => requete.removeEventListener("change", ecouteur);
}
