// The periods of the planning screen: which days a day, week, month or
// year view covers, how the cursor moves, the period's title, and the view
// keys of each language.

import { aTraduire, traduire } from "../../src/lib/i18n/traduire";
import { langueCourante, localeCourante } from "../../src/lib/i18n/langue";
import { ajouterJours } from "../jours";
import { jourDeSemaine } from "./fenetres";
import { semaineIso } from "./itemsDuPlan";

export type Vue = "jour" | "semaine" | "mois" | "annee";

export const LIBELLES_DES_VUES: Readonly<Record<Vue, string>> = {
  jour: aTraduire("Jour"),
  semaine: aTraduire("Semaine"),
  mois: aTraduire("Mois"),
  annee: aTraduire("Année"),
};

const lundiDe = (jour: string) => ajouterJours(jour, -((jourDeSemaine(jour) + 6) % 7));
const premierDuMois = (jour: string) => `${jour.slice(0, 7)}-01`;

function moisPlus(jour: string, n: number): string {
  const [a, m, j] = jour.split("-").map(Number) as [number, number, number];
  const total = a * 12 + (m - 1) + n;
  const annee = Math.floor(total / 12);
  const mois = (total % 12) + 1;
  const dernier = new Date(Date.UTC(annee, mois, 0)).getUTCDate();
  return `${annee}-${String(mois).padStart(2, "0")}-${String(Math.min(j, dernier)).padStart(2, "0")}`;
}

// First and last day shown.
export function etendue(vue: Vue, curseur: string): { du: string; au: string } {
  switch (vue) {
    case "jour":
      return { du: curseur, au: curseur };
    case "semaine": {
      const du = lundiDe(curseur);
      return { du, au: ajouterJours(du, 6) };
    }
    case "mois": {
      const du = lundiDe(premierDuMois(curseur));
      return { du, au: ajouterJours(du, 41) };
    }
    case "annee":
      return { du: `${curseur.slice(0, 4)}-01-01`, au: `${curseur.slice(0, 4)}-12-31` };
  }
}

export function deplacer(vue: Vue, curseur: string, sens: 1 | -1): string {
  switch (vue) {
    case "jour":
      return ajouterJours(curseur, sens);
    case "semaine":
      return ajouterJours(curseur, 7 * sens);
    case "mois":
      return moisPlus(curseur, sens);
    case "annee":
      return moisPlus(curseur, 12 * sens);
  }
}

function format(jour: string, options: Intl.DateTimeFormatOptions): string {
  return new Intl.DateTimeFormat(localeCourante(), { ...options, timeZone: "UTC" }).format(
    new Date(`${jour}T12:00:00.000Z`),
  );
}

const nomDuMois = (jour: string, annee: boolean) =>
  format(jour, annee ? { month: "long", year: "numeric" } : { month: "long" });
const moisCourt = (jour: string, annee: boolean) =>
  format(jour, annee ? { month: "short", year: "numeric" } : { month: "short" });

export function titreDeLaPeriode(vue: Vue, curseur: string): string {
  if (vue === "jour") return format(curseur, { day: "numeric", month: "long", year: "numeric" });
  if (vue === "mois") return nomDuMois(curseur, true);
  if (vue === "annee") return curseur.slice(0, 4);
  const { du, au } = etendue("semaine", curseur);
  if (du.slice(0, 7) === au.slice(0, 7)) return nomDuMois(du, true);
  if (du.slice(0, 4) === au.slice(0, 4)) return `${nomDuMois(du, false)} – ${moisCourt(au, true)}`;
  return `${nomDuMois(du, true)} – ${moisCourt(au, true)}`;
}

export function ligneDeLaSemaine(curseur: string): string {
  const { du, au } = etendue("semaine", curseur);
  const fin =
    du.slice(0, 7) === au.slice(0, 7)
      ? String(Number(au.slice(8)))
      : format(au, { day: "numeric", month: "short" });
  return traduire("Semaine {n} · du {debut} au {fin}", {
    n: semaineIso(du),
    debut: format(du, { day: "numeric", month: "short" }),
    fin,
  });
}

const TOUCHES: Readonly<Record<"fr" | "en", Readonly<Record<string, Vue>>>> = {
  fr: { j: "jour", s: "semaine", m: "mois", a: "annee" },
  en: { d: "jour", w: "semaine", m: "mois", y: "annee" },
};

export interface Touche {
  key: string;
  metaKey: boolean;
  ctrlKey: boolean;
  altKey: boolean;
  enSaisie: boolean;
}

// A view, "aujourdhui" for T, or nothing.
export function actionDeLaTouche(t: Touche): Vue | "aujourdhui" | null {
  if (t.metaKey || t.ctrlKey || t.altKey || t.enSaisie) return null;
  const touche = t.key.toLowerCase();
  if (touche === "t") return "aujourdhui";
  return TOUCHES[langueCourante()][touche] ?? null;
}
