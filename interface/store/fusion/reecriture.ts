// Rewriting references: every text value equal to a replaced id becomes its
// target, inside lists and objects too. Values come from other devices, so
// the replacement is a Map and rebuilt objects get their keys as plain data
// (a key such as "__proto__" stays a key and never reaches a prototype).

import { BOOKKEEPING_COLUMNS, type Row, type Valeur } from "../catalogue";

export type Remplacements = ReadonlyMap<string, string>;

export function reecrireValeur(valeur: Valeur, remplacements: Remplacements): Valeur {
  if (typeof valeur === "string") return remplacements.get(valeur) ?? valeur;
  if (Array.isArray(valeur)) {
    let change = false;
    const copie = valeur.map((element) => {
      const nouveau = reecrireValeur(element, remplacements);
      if (nouveau !== element) change = true;
      return nouveau;
    });
    return change ? copie : valeur;
  }
  if (typeof valeur === "object" && valeur !== null) {
    let change = false;
    const entrees = Object.entries(valeur).map(([cle, element]): [string, Valeur] => {
      const nouveau = reecrireValeur(element, remplacements);
      if (nouveau !== element) change = true;
      return [cle, nouveau];
    });
    return change ? (Object.fromEntries(entrees) as Valeur) : valeur;
  }
  return valeur;
}

const NON_REECRITES = new Set<string>(["id", ...BOOKKEEPING_COLUMNS]);

// The columns of a row that change, or null when none does.
export function colonnesReecrites(
  ligne: Readonly<Record<string, Valeur | undefined>>,
  remplacements: Remplacements,
): Record<string, Valeur> | null {
  const changees: [string, Valeur][] = [];
  for (const [colonne, valeur] of Object.entries(ligne)) {
    if (NON_REECRITES.has(colonne) || valeur === null || valeur === undefined) continue;
    const nouvelle = reecrireValeur(valeur, remplacements);
    if (nouvelle !== valeur) changees.push([colonne, nouvelle]);
  }
  return changees.length > 0 ? (Object.fromEntries(changees) as Record<string, Valeur>) : null;
}

// The whole row with its references rewritten (the id itself excepted).
export function ligneReecrite(ligne: Row, remplacements: Remplacements): { ligne: Row; changee: boolean } {
  const changees = colonnesReecrites(ligne, remplacements);
  if (!changees) return { ligne, changee: false };
  const entrees = Object.entries(ligne).map(([colonne, valeur]) =>
    Object.hasOwn(changees, colonne) ? [colonne, changees[colonne]] : [colonne, valeur],
  );
  return { ligne: Object.fromEntries(entrees) as Row, changee: true };
}
