// The text editor's colours, sizes and fonts, the recent colours, and the
// removal of a style from what a selection covered: the selection is first
// given a marker value, then every element carrying the marker (and what it
// holds) loses that style, and spans or fonts left bare are unwrapped.

import { aTraduire } from "../../src/lib/i18n/traduire";
import { ecrireListeDeTextes, lireListeDeTextes } from "../../hote/reglagesLocaux";

export interface Nuance {
  nom: string;
  couleur: string;
}

// The six highlight colours of the course annotations.
export const SURLIGNAGES: readonly Nuance[] = [
  { nom: aTraduire("Jaune"), couleur: "#FDE68A" },
  { nom: aTraduire("Vert"), couleur: "#BBF7D0" },
  { nom: aTraduire("Bleu"), couleur: "#BFDBFE" },
  { nom: aTraduire("Rose"), couleur: "#FBCFE8" },
  { nom: aTraduire("Orange"), couleur: "#FED7AA" },
  { nom: aTraduire("Violet"), couleur: "#DDD6FE" },
];

export const VIVES: readonly Nuance[] = [
  { nom: aTraduire("Rouge"), couleur: "#dc2626" },
  { nom: aTraduire("Orange"), couleur: "#ea580c" },
  { nom: aTraduire("Ambre"), couleur: "#ca8a04" },
  { nom: aTraduire("Citron"), couleur: "#65a30d" },
  { nom: aTraduire("Vert"), couleur: "#16a34a" },
  { nom: aTraduire("Émeraude"), couleur: "#059669" },
  { nom: aTraduire("Cyan"), couleur: "#0891b2" },
  { nom: aTraduire("Bleu"), couleur: "#2563eb" },
  { nom: aTraduire("Violet"), couleur: "#7c3aed" },
  { nom: aTraduire("Rose"), couleur: "#db2777" },
];

export const SOURDES: readonly Nuance[] = [
  { nom: aTraduire("Brique"), couleur: "#b45454" },
  { nom: aTraduire("Terre"), couleur: "#a97155" },
  { nom: aTraduire("Sable"), couleur: "#a08a4b" },
  { nom: aTraduire("Olive"), couleur: "#7d8a4f" },
  { nom: aTraduire("Sauge"), couleur: "#5f9070" },
  { nom: aTraduire("Lagune"), couleur: "#4f8f8a" },
  { nom: aTraduire("Ardoise"), couleur: "#5b7f9e" },
  { nom: aTraduire("Lavande"), couleur: "#7b7bb0" },
  { nom: aTraduire("Prune"), couleur: "#95679b" },
  { nom: aTraduire("Gris"), couleur: "#78716c" },
];

// HTML font sizes.
export const TAILLES: readonly { nom: string; taille: string }[] = [
  { nom: aTraduire("Petit"), taille: "2" },
  { nom: aTraduire("Normal"), taille: "3" },
  { nom: aTraduire("Grand"), taille: "5" },
  { nom: aTraduire("Très grand"), taille: "6" },
];

export const POLICES: readonly { nom: string; famille: string }[] = [
  { nom: "Arial", famille: "Arial" },
  { nom: "Verdana", famille: "Verdana" },
  { nom: "Tahoma", famille: "Tahoma" },
  { nom: "Trebuchet", famille: "Trebuchet MS" },
  { nom: "Georgia", famille: "Georgia" },
  { nom: "Times New Roman", famille: "Times New Roman" },
  { nom: "Palatino", famille: "Palatino" },
  { nom: "Courier", famille: "Courier New" },
];

export const CLE_COULEURS_RECENTES = "vantrel.studioCouleurs";

// Most recent first, no repeats, at most six.
export function couleursRecentes(avant: readonly string[], nouvelle: string): string[] {
  const cle = nouvelle.toLowerCase();
  return [cle, ...avant.filter((c) => c.toLowerCase() !== cle)].slice(0, 6);
}

export function lireCouleursRecentes(): string[] {
  return lireListeDeTextes(CLE_COULEURS_RECENTES).slice(0, 6);
}

export function ecrireCouleursRecentes(couleurs: readonly string[]): void {
  ecrireListeDeTextes(CLE_COULEURS_RECENTES, couleurs);
}

// Marker values no one picks: they find what the selection covered.
export const MARQUEURS = {
  couleur: "rgb(1, 2, 3)",
  surlignage: "rgb(3, 2, 1)",
  police: "orbilane-marqueur",
} as const;

type Propriete = "color" | "background-color" | "font-family" | "font-size";

function porteLeMarqueur(element: HTMLElement, propriete: Propriete, marqueur: string): boolean {
  const valeur = element.style.getPropertyValue(propriete).replace(/["']/g, "").trim();
  const attribut =
    propriete === "color"
      ? element.getAttribute("color")
      : propriete === "font-family"
        ? element.getAttribute("face")
        : null;
  return valeur === marqueur || attribut === marqueur;
}

// Every element carrying the marker under `propriete` loses the listed
// styles, as do the elements it holds; bare spans and fonts are unwrapped.
export function retirerLeStyleMarque(
  racine: HTMLElement,
  propriete: Propriete,
  marqueur: string,
  aRetirer: readonly Propriete[],
): void {
  const marques = [...racine.querySelectorAll<HTMLElement>("*")].filter((e) =>
    porteLeMarqueur(e, propriete, marqueur),
  );
  for (const marque of marques) {
    for (const element of [marque, ...marque.querySelectorAll<HTMLElement>("*")]) {
      for (const p of aRetirer) element.style.removeProperty(p);
      if (element.tagName === "FONT") {
        if (aRetirer.includes("color")) element.removeAttribute("color");
        if (aRetirer.includes("font-family")) element.removeAttribute("face");
        if (aRetirer.includes("font-size")) element.removeAttribute("size");
      }
      if (element.getAttribute("style") === "") element.removeAttribute("style");
    }
  }
  deballer(racine);
}

export function deballer(racine: HTMLElement): void {
  for (const element of [...racine.querySelectorAll<HTMLElement>("span, font")]) {
    if (element.attributes.length > 0) continue;
    element.replaceWith(...element.childNodes);
  }
}
