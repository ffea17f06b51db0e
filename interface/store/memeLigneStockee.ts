// Whether two rows of one table are stored the same in the database: a
// column left out is stored as null, a boolean as 0 or 1, a structured value
// as its text. The same row may come in either form, as the database gives
// it or as another window's memory holds it.

import { fullColumns, tableSpec, type Row, type TableName, type TableSpec, type Valeur } from "./catalogue";
import { encoderValeur } from "./codecs";
import { jsonCanonique } from "./jsonCanonique";

function valeurStockee(spec: TableSpec, colonne: string, valeur: Valeur | undefined): Valeur {
  if (valeur !== null && typeof valeur === "object" && spec.json.includes(colonne))
    return jsonCanonique(valeur);
  const encodee = encoderValeur(spec, colonne, valeur);
  return typeof encodee === "boolean" ? Number(encodee) : encodee;
}

export function memeLigneStockee(table: TableName, a: Row, b: Row): boolean {
  const spec = tableSpec(table);
  if (!spec) return false;
  return fullColumns(table).every(
    (colonne) => valeurStockee(spec, colonne, a[colonne]) === valeurStockee(spec, colonne, b[colonne]),
  );
}
