// The days a view shows around its cursor day, and where previous and next
// lead.

import { debutDuJour } from "../../cards/temps";
import { joursDuMois, lundiDeLaSemaine } from "./vues";

export type Vue = "jour" | "semaine" | "mois" | "annee";

export function joursVisibles(vue: Vue, curseur: Date): Date[] {
  const jour = debutDuJour(curseur);
  if (vue === "jour") return [jour];
  if (vue === "semaine") {
    const lundi = lundiDeLaSemaine(jour);
    return Array.from(
      { length: 7 },
      (_, i) => new Date(lundi.getFullYear(), lundi.getMonth(), lundi.getDate() + i),
    );
  }
  if (vue === "mois") return joursDuMois(jour.getFullYear(), jour.getMonth());
  const annee = jour.getFullYear();
  const jours: Date[] = [];
  for (
    let d = new Date(annee, 0, 1);
    d.getFullYear() === annee;
    d = new Date(annee, d.getMonth(), d.getDate() + 1)
  ) {
    jours.push(d);
  }
  return jours;
}

// From the first day's midnight to the last day's end.
export function bornes(jours: readonly Date[]): { from: Date; to: Date } {
  const premier = jours[0] ?? new Date();
  const dernier = jours[jours.length - 1] ?? premier;
  return {
    from: debutDuJour(premier),
    to: new Date(dernier.getFullYear(), dernier.getMonth(), dernier.getDate() + 1, 0, 0, 0, -1),
  };
}

export function deplacer(vue: Vue, curseur: Date, sens: 1 | -1): Date {
  const [a, m, j] = [curseur.getFullYear(), curseur.getMonth(), curseur.getDate()];
  if (vue === "jour") return new Date(a, m, j + sens);
  if (vue === "semaine") return new Date(a, m, j + 7 * sens);
  if (vue === "mois") return new Date(a, m + sens, 1);
  return new Date(a + sens, 0, 1);
}
