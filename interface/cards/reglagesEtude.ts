// The study settings dialog's readings: durations, the chain's labels, the
// estimated daily load and how typed numbers are taken.

import { scheduleChain } from "./chain";
import { accorder, traduire } from "../src/lib/i18n/traduire";

// Under 60 days "{n} j"; under a year "{n} mois"; then "1 an" below 1.6 years, else "{n} ans".
export function duree(jours: number): string {
  if (jours < 60) return traduire("{n} j", { n: Math.round(jours) });
  if (jours < 365) return traduire("{n} mois", { n: Math.round(jours / 30) });
  const annees = jours / 365;
  return annees < 1.6 ? traduire("1 an") : traduire("{n} ans", { n: Math.round(annees) });
}

export interface ChainePresentee {
  noeuds: { etiquette: string; lien: string }[];
  suivant: string | null;
  rappelsParAn: number;
}

export function chainePresentee(exigence: number): ChainePresentee {
  const chaine = scheduleChain(exigence, 5);
  return {
    noeuds: chaine.paliers.map((p) => ({
      etiquette: traduire("J+{n}", { n: p.cumul }),
      lien: duree(p.jours),
    })),
    suivant: chaine.suivant === null ? null : `+ ${duree(chaine.suivant)}`,
    rappelsParAn: chaine.rappelsParAn,
  };
}

export function phraseDeCharge(nouvelles: number, rappelsParAn: number): { charge: number; texte: string } {
  const charge = Math.round(nouvelles * rappelsParAn);
  const texte = accorder(
    nouvelles,
    "{charge} révisions par jour une fois le rythme installé, pour {nouvelles} nouvelle par jour.",
    "{charge} révisions par jour une fois le rythme installé, pour {nouvelles} nouvelles par jour.",
    { charge, nouvelles },
  );
  return { charge, texte };
}

// Caps: below 0 or not a number reads 0; at most 9999.
export function plafondSaisi(saisi: string): number {
  const n = Math.trunc(Number(saisi));
  return !Number.isFinite(n) || saisi.trim() === "" || n < 0 ? 0 : Math.min(9999, n);
}

// Leech threshold: 0 or not a number reads 8; below 2 reads 2; at most 30.
export function seuilSaisi(saisi: string): number {
  const n = Math.trunc(Number(saisi));
  if (!Number.isFinite(n) || n === 0 || saisi.trim() === "") return 8;
  return Math.min(30, Math.max(2, n));
}

export function phraseDeReport(n: number, jours: number, etaler: boolean): string {
  const duree = accorder(jours, "{n} jour", "{n} jours");
  if (etaler)
    return n === 0
      ? traduire("Aucun retard à étaler ici.")
      : accorder(n, "{n} carte en retard étalée sur {duree}.", "{n} cartes en retard étalées sur {duree}.", {
          duree,
        });
  return n === 0
    ? traduire("Rien à reporter ici.")
    : accorder(n, "{n} carte reportée de {duree}.", "{n} cartes reportées de {duree}.", { duree });
}
