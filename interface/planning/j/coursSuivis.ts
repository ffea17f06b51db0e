// The followed courses as the J page lays them out: the side rail's groups
// by subject, and the J cards of each day.

import type { CaseJ } from "./etatDesJ";
import type { SuiviCalcule } from "./suivisCalcules";
import { numeroDeLEtiquette } from "./itemsEdn";

export const COULEUR_DES_J = "#8e24aa";
export const GROUPE_ITEMS = "items";
export const GROUPE_SANS_MATIERE = "sans-matiere";

export interface GroupeDeSuivis {
  cle: string;
  // The subject's name; null for the "Items" and "Sans matière" groups.
  nom: string | null;
  couleur: string | null;
  suivis: SuiviCalcule[];
  dusAujourdhui: number;
}

const collation = new Intl.Collator("fr", { sensitivity: "base" });

const estDu = (c: CaseJ | null) => c !== null && (c.statut === "retard" || c.statut === "aujourdhui");

// Named subjects first, alphabetically, then "Items", then "Sans matière";
// inside a group by next day (courses with nothing left last), then name.
export function groupesDuRail(
  suivis: readonly SuiviCalcule[],
  nomsDesMatieres: ReadonlyMap<string, string>,
): GroupeDeSuivis[] {
  const groupes = new Map<string, GroupeDeSuivis>();
  for (const suivi of suivis) {
    const nom = suivi.subjectId === null ? null : (nomsDesMatieres.get(suivi.subjectId) ?? null);
    const cle =
      nom !== null ? `m:${suivi.subjectId}` : suivi.cible === "item" ? GROUPE_ITEMS : GROUPE_SANS_MATIERE;
    const groupe = groupes.get(cle) ?? { cle, nom, couleur: suivi.couleur, suivis: [], dusAujourdhui: 0 };
    groupe.suivis.push(suivi);
    if (estDu(suivi.etat.prochain)) groupe.dusAujourdhui += 1;
    groupes.set(cle, groupe);
  }
  const rangDuGroupe = (g: GroupeDeSuivis) => (g.nom !== null ? 0 : g.cle === GROUPE_ITEMS ? 1 : 2);
  const prochainJour = (s: SuiviCalcule) => s.etat.prochain?.jour ?? "\uffff";
  for (const g of groupes.values())
    g.suivis.sort((a, b) =>
      prochainJour(a) !== prochainJour(b)
        ? prochainJour(a) < prochainJour(b)
          ? -1
          : 1
        : collation.compare(a.nom, b.nom),
    );
  return [...groupes.values()].sort(
    (a, b) => rangDuGroupe(a) - rangDuGroupe(b) || collation.compare(a.nom ?? "", b.nom ?? ""),
  );
}

export interface CarteJ {
  suivi: SuiviCalcule;
  etape: CaseJ;
  jour: string;
  debut: number | null;
  numeroEdn: number | null;
  couleur: string;
}

// Not done first, late ones first, then by start time (none last), then title.
export function ordreDesCartes(a: CarteJ, b: CarteJ): number {
  const fait = (c: CarteJ) => (c.etape.statut === "fait" ? 1 : 0);
  const retard = (c: CarteJ) => (c.etape.statut === "retard" ? 0 : 1);
  return (
    fait(a) - fait(b) ||
    retard(a) - retard(b) ||
    (a.debut ?? Number.MAX_SAFE_INTEGER) - (b.debut ?? Number.MAX_SAFE_INTEGER) ||
    collation.compare(`${a.etape.nom} · ${a.suivi.nom}`, `${b.etape.nom} · ${b.suivi.nom}`)
  );
}

export const carteJ = (suivi: SuiviCalcule, etape: CaseJ, jour: string, debut: number | null): CarteJ => ({
  suivi,
  etape,
  jour,
  debut,
  numeroEdn: suivi.cible === "item" ? numeroDeLEtiquette(suivi.nom) : null,
  couleur: suivi.couleur ?? COULEUR_DES_J,
});

export const COLONNE_DENSE = 5;
