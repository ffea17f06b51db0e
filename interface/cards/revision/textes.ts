// The session's sentences: flash messages, the position, the end-of-session
// reports.

import { accorder, traduire } from "../../src/lib/i18n/traduire";
import type { RapportPlafonds } from "../queue/caps";
import { LIBELLES_TRANCHES, TRANCHES, type Tranche } from "../tranches";
import type { Flash } from "./seance";

export function texteDuFlash(flash: Flash): string {
  switch (flash.genre) {
    case "misDeCote":
      return traduire(
        "Carte trop souvent oubliée : mise de côté. Elle t'attend dans « Cartes difficiles » — à réécrire plutôt qu'à répéter.",
      );
    case "suspendue":
      return traduire("Carte mise de côté — elle ne reviendra plus tant qu'elle est en pause.");
    case "enterree":
      return flash.n > 1
        ? traduire("Notion enterrée — ses {n} cartes reviennent demain.", { n: flash.n })
        : traduire("Notion enterrée — elle revient demain.");
    case "supprimee":
      return flash.n > 1
        ? traduire("Note supprimée — ses {n} cartes avec elle.", { n: flash.n })
        : traduire("Carte supprimée.");
    case "suppressionEchouee":
      return traduire("La suppression n'a pas pu être enregistrée.");
    case "noteAnnulee":
      return traduire("Note annulée — la carte a retrouvé son échéance d'avant.");
    case "remiseEnCirculation":
      return traduire("Carte remise en circulation.");
    case "deterree":
      return traduire("Notion déterrée.");
  }
}

// n = the note's live cards.
export function texteDeLaQuestion(n: number): string {
  return n > 1
    ? traduire(
        "Cette note et ses {n} cartes seront supprimées définitivement. C'est sans retour : pour la revoir plus tard, mets-la plutôt de côté.",
        { n },
      )
    : traduire(
        "Cette carte sera supprimée définitivement. C'est sans retour : pour la revoir plus tard, mets-la plutôt de côté.",
      );
}

// "3 / 12+" while more may come.
export function texteDeLaPosition(position: number, longueur: number, epuisee: boolean): string {
  return `${Math.min(position + 1, longueur)} / ${longueur}${epuisee ? "" : "+"}`;
}

export function fractionDeProgression(position: number, longueur: number, epuisee: boolean): number {
  const total = longueur + (epuisee ? 0 : 1);
  return total <= 0 ? 0 : Math.min(1, position / total);
}

export function texteDesRevisees(n: number): string {
  return accorder(n, "{n} carte révisée dans cette session.", "{n} cartes révisées dans cette session.");
}

// Nothing when the caps held nothing back.
export function texteDuPlafond(
  rapport: Pick<RapportPlafonds, "atteint" | "nouvellesRetenues" | "revisionsRetenues">,
): string | null {
  if (!rapport.atteint) return null;
  const morceaux: string[] = [];
  if (rapport.revisionsRetenues > 0) {
    morceaux.push(accorder(rapport.revisionsRetenues, "{n} révision", "{n} révisions"));
  }
  if (rapport.nouvellesRetenues > 0) {
    morceaux.push(accorder(rapport.nouvellesRetenues, "{n} nouvelle", "{n} nouvelles"));
  }
  const liste =
    morceaux.length === 2 ? traduire("{a} et {b}", { a: morceaux[0], b: morceaux[1] }) : (morceaux[0] ?? "");
  const total = rapport.revisionsRetenues + rapport.nouvellesRetenues;
  return accorder(
    total,
    "Plafond du jour atteint : {liste} reste due.",
    "Plafond du jour atteint : {liste} restent dues.",
    { liste },
  );
}

export function texteDesSoeurs(n: number): string {
  return accorder(
    n,
    "{n} carte de notions déjà vues aujourd'hui est gardée pour demain : répondre six fois à la même notion dans la journée fait croire qu'on la sait.",
    "{n} cartes de notions déjà vues aujourd'hui sont gardées pour demain : répondre six fois à la même notion dans la journée fait croire qu'on la sait.",
  );
}

export function libelleDeTranche(tranche: Tranche): string {
  return traduire(LIBELLES_TRANCHES[tranche]);
}

export function texteDuFiltreVide(filtre: ReadonlySet<Tranche>): string {
  const liste = TRANCHES.filter((t) => filtre.has(t))
    .map((t) => libelleDeTranche(t).toLocaleLowerCase())
    .join(", ");
  return traduire("Rien à faire aujourd'hui dans les tranches choisies ({liste}).", { liste });
}

export function texteProchaineRevision(delai: string | null, programmees: number): string {
  if (delai === null) return traduire("Aucune carte programmée pour ce deck.");
  return programmees > 1
    ? traduire("Prochaine révision dans {delai} · {n} cartes programmées.", { delai, n: programmees })
    : traduire("Prochaine révision dans {delai}.", { delai });
}
