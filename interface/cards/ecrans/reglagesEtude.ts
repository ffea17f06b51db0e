// The study settings dialog's readings: durations, the chain's labels, the
// estimated daily load and how typed numbers are taken.

import { scheduleChain } from "../chain";

// Under 60 days "{n} j"; under a year "{n} mois"; then "1 an" below 1.6 years, else "{n} ans".
export function duree(jours: number): string {
  if (jours < 60) return `${Math.round(jours)} j`;
  if (jours < 365) return `${Math.round(jours / 30)} mois`;
  const annees = jours / 365;
  return annees < 1.6 ? "1 an" : `${Math.round(annees)} ans`;
}

export interface ChainePresentee {
  noeuds: { etiquette: string; lien: string }[];
  suivant: string | null;
  rappelsParAn: number;
}

export function chainePresentee(exigence: number): ChainePresentee {
  const chaine = scheduleChain(exigence, 5);
  return {
    noeuds: chaine.paliers.map((p) => ({ etiquette: `J+${p.cumul}`, lien: duree(p.jours) })),
    suivant: chaine.suivant === null ? null : `+ ${duree(chaine.suivant)}`,
    rappelsParAn: chaine.rappelsParAn,
  };
}

export function phraseDeCharge(nouvelles: number, rappelsParAn: number): { charge: number; texte: string } {
  const charge = Math.round(nouvelles * rappelsParAn);
  const texte =
    nouvelles <= 1
      ? `${charge} révisions par jour une fois le rythme installé, pour ${nouvelles} nouvelle par jour.`
      : `${charge} révisions par jour une fois le rythme installé, pour ${nouvelles} nouvelles par jour.`;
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
  const d = `${jours} ${jours === 1 ? "jour" : "jours"}`;
  if (etaler)
    return n === 0
      ? "Aucun retard à étaler ici."
      : n === 1
        ? `1 carte en retard étalée sur ${d}.`
        : `${n} cartes en retard étalées sur ${d}.`;
  return n === 0
    ? "Rien à reporter ici."
    : n === 1
      ? `1 carte reportée de ${d}.`
      : `${n} cartes reportées de ${d}.`;
}
