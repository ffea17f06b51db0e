// What kind of device the page runs on: classes on the root element that
// the style sheets follow, and the device's name in sentences.

import { traduire } from "../src/lib/i18n/traduire";
import { isDesktop } from "./invoke";
import { ecrireReglage, lireReglage } from "./reglagesLocaux";

export const CLE_TACTILE = "vantrel.tactile";

function correspond(requete: string): boolean {
  return typeof window !== "undefined" && typeof window.matchMedia === "function"
    ? window.matchMedia(requete).matches
    : false;
}

export const pointeurGrossier = () => correspond("(pointer: coarse)");
export const pointeurFin = () => correspond("(pointer: fine)");

function plateforme(): string {
  if (typeof navigator === "undefined") return "";
  const donnees = (navigator as { userAgentData?: { platform?: string } }).userAgentData;
  return donnees?.platform || navigator.platform || "";
}

export function estApple(): boolean {
  return /Mac|iPhone|iPad/.test(plateforme());
}

export function ciblesTactiles(): boolean {
  return lireReglage(CLE_TACTILE) === "1";
}

function installee(): boolean {
  const standalone = (navigator as { standalone?: boolean }).standalone === true;
  return standalone || correspond("(display-mode: standalone)");
}

export function classesDeLAppareil(): Record<string, boolean> {
  const tactile = ciblesTactiles();
  const bureau = isDesktop();
  return {
    apple: estApple(),
    bureau,
    tablette: !bureau,
    tactile,
    doigt: pointeurGrossier() || tactile,
    installee: installee(),
  };
}

export function appliquerClassesDeLAppareil(): void {
  if (typeof document === "undefined") return;
  const racine = document.documentElement.classList;
  for (const [classe, presente] of Object.entries(classesDeLAppareil())) racine.toggle(classe, presente);
}

export function choisirCiblesTactiles(actives: boolean): void {
  ecrireReglage(CLE_TACTILE, actives ? "1" : "0");
  appliquerClassesDeLAppareil();
}

export function nomDeCetAppareil(): string {
  if (isDesktop()) return traduire("cet ordinateur");
  const agent = typeof navigator === "undefined" ? "" : navigator.userAgent;
  if (/iPad/.test(agent) || (/Macintosh/.test(agent) && pointeurGrossier())) return traduire("cet iPad");
  if (/Android/.test(agent)) return traduire("cette tablette");
  return traduire("cet appareil");
}

function estChampTexte(element: EventTarget | null): element is HTMLInputElement | HTMLTextAreaElement {
  if (element instanceof HTMLTextAreaElement) return true;
  if (!(element instanceof HTMLInputElement)) return false;
  return ["text", "search", "email", "url", "tel", "number", "password", ""].includes(element.type);
}

// On a tablet with a keyboard or trackpad, a field focused with the
// pointer should not raise the on-screen keyboard over the page.
export function installerClavierTactile(): () => void {
  if (typeof navigator === "undefined" || !(navigator.maxTouchPoints > 0)) return () => {};
  let dernierPointeur = "";
  const pointeur = (evenement: PointerEvent) => {
    dernierPointeur = evenement.pointerType;
  };
  const focus = (evenement: FocusEvent) => {
    const champ = evenement.target;
    if (dernierPointeur !== "mouse" || !estChampTexte(champ)) return;
    const avant = champ.getAttribute("inputmode");
    champ.setAttribute("inputmode", "none");
    champ.addEventListener(
      "blur",
      () => {
        if (avant === null) champ.removeAttribute("inputmode");
        else champ.setAttribute("inputmode", avant);
      },
      { once: true },
    );
  };
  document.addEventListener("pointerdown", pointeur, true);
  document.addEventListener("focusin", focus, true);
  return () => {
    document.removeEventListener("pointerdown", pointeur, true);
    document.removeEventListener("focusin", focus, true);
  };
}
