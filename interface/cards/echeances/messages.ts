// What the deadline popover and the deck tile say about a deadline.

import { accorder, traduire } from "../../src/lib/i18n/traduire";
import { localeCourante } from "../../src/lib/i18n/langue";
import { jourDeLaDate, type ResultatAvancee } from "./avancee";

// The day and the abbreviated month in the interface's locale ("29 mars",
// "Mar 29"), without the abbreviation's final ".".
export function dateCourte(date: string, locale: string = localeCourante()): string {
  const jour = jourDeLaDate(date);
  if (!jour) return date;
  return new Intl.DateTimeFormat(locale, { day: "numeric", month: "short" }).format(jour).replace(/\.$/, "");
}

// The tile's tag: day and month, two digits each.
export function etiquetteDEcheance(date: string): string {
  const jour = date.slice(8, 10);
  const mois = date.slice(5, 7);
  return traduire("pour le {jour}/{mois}", { jour, mois });
}

// The report of a confirmed date. When the plan does not hold, each cause
// gets its line: too many never-studied cards a day for the new-card limit,
// and late cards that found no day.
export function lignesDuResultat(
  resultat: ResultatAvancee,
  date: string,
  limiteNouvelles: number | null,
  locale: string = localeCourante(),
): string[] {
  const jour = dateCourte(date, locale);
  const lignes = [
    resultat.avancees > 0
      ? accorder(
          resultat.avancees,
          "{n} carte ramenée avant le {date}, {etalement}.",
          "{n} cartes ramenées avant le {date}, {etalement}.",
          {
            date: jour,
            etalement: accorder(resultat.joursRestants, "étalée sur {n} jour", "étalées sur {n} jours"),
          },
        )
      : traduire("Date posée : rien ne tombait après le {date}.", { date: jour }),
  ];
  if (resultat.tenable) return lignes;
  if (resultat.neuvesParJour > 0 && limiteNouvelles !== null && resultat.neuvesParJour > limiteNouvelles) {
    lignes.push(
      accorder(
        resultat.neuves,
        "Il reste {n} carte jamais vue : il faudrait en entamer {parJour} par jour. Monte ta limite de nouvelles, ou recule la date.",
        "Il reste {n} cartes jamais vues : il faudrait en entamer {parJour} par jour. Monte ta limite de nouvelles, ou recule la date.",
        { parJour: resultat.neuvesParJour },
      ),
    );
  }
  if (resultat.refusees > 0) {
    lignes.push(
      accorder(
        resultat.refusees,
        "{n} carte n'a pas trouvé de place sans faire exploser tes journées. Recule la date, ou monte ta limite de révisions.",
        "{n} cartes n'ont pas trouvé de place sans faire exploser tes journées. Recule la date, ou monte ta limite de révisions.",
      ),
    );
  }
  return lignes;
}
