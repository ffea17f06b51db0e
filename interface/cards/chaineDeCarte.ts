// The beads of a card's chain: one per passage, coloured by its rating, the
// link before it as long as the gap; a hollow last bead for the next return.

import type { Vie } from "./leeches";
import { duree } from "./reglagesEtude";
import { accorder, aTraduire, traduire } from "../src/lib/i18n/traduire";
import { localeCourante } from "../src/lib/i18n/langue";

export type Ton = "faible" | "moyen" | "bon" | "creux" | "coupe";

export interface Perle {
  ton: Ton;
  titre: string;
  lien: string | null; // the gap shown on the link before the bead
  longueur: number | null; // the link's length in pixels
}

const NOTES = ["", aTraduire("Encore"), aTraduire("Difficile"), aTraduire("Bien"), aTraduire("Facile")];

export const longueurDeLien = (jours: number) => 14 + 17 * Math.min(6, Math.sqrt(Math.max(0, jours)));
const ecart = (jours: number) => (jours === 0 ? traduire("même jour") : duree(jours));

function jourCourt(iso: string): string {
  return new Intl.DateTimeFormat(localeCourante(), { day: "numeric", month: "short" }).format(new Date(iso));
}

export function perles(vie: Vie, suspendue: boolean): Perle[] {
  const liste: Perle[] = [];
  if (vie.coupes > 0)
    liste.push({
      ton: "coupe",
      titre: accorder(vie.coupes, "{n} passage plus ancien", "{n} passages plus anciens"),
      lien: null,
      longueur: null,
    });
  vie.passages.forEach((p, i) => {
    const ton: Ton = p.note === 1 ? "faible" : p.note === 2 ? "moyen" : "bon";
    const montreEcart = p.ecartJours !== null && !(i === 0 && vie.coupes > 0);
    liste.push({
      ton,
      titre: traduire("{note} — le {date}", {
        note: traduire(NOTES[p.note ?? 0] ?? ""),
        date: jourCourt(p.le),
      }),
      lien: montreEcart && p.ecartJours !== null ? ecart(p.ecartJours) : null,
      longueur: montreEcart && p.ecartJours !== null ? longueurDeLien(p.ecartJours) : null,
    });
  });
  if (!suspendue && vie.prochainJours !== null) {
    const j = vie.prochainJours;
    liste.push({
      ton: "creux",
      titre:
        j < 0
          ? traduire("Revient en retard de {ecart}", { ecart: duree(-j) })
          : j === 0
            ? traduire("Revient aujourd'hui")
            : j === 1
              ? traduire("Revient demain")
              : traduire("Revient dans {ecart}", { ecart: duree(j) }),
      lien: j <= 0 ? traduire("due") : duree(j),
      longueur: longueurDeLien(Math.max(0, j)),
    });
  }
  return liste;
}
