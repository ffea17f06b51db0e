// How values of the catalogue's columns are stored in SQLite and read back.

import type { Row, TableName, TableSpec, Valeur } from "./catalogue";
import { CONSTRUCTEURS } from "./constructeursDeLignes";
import { lignesDeLaPart, type PartDeTable } from "./partDeTable";

// The parameter sent to the database service for one column. Booleans stay
// booleans: the service binds them as 1/0.
export function encoderValeur(spec: TableSpec, colonne: string, valeur: Valeur | undefined): Valeur {
  if (valeur === undefined) return null;
  if (valeur !== null && typeof valeur !== "string" && spec.json.includes(colonne))
    return JSON.stringify(valeur);
  return valeur;
}

export function decoderValeur(spec: TableSpec, colonne: string, valeur: Valeur | undefined): Valeur {
  if (valeur === undefined) return null;
  if (typeof valeur === "number" && spec.bools.includes(colonne)) return valeur !== 0;
  if (typeof valeur === "string" && spec.json.includes(colonne)) {
    try {
      return JSON.parse(valeur) as Valeur;
    } catch {
      return valeur;
    }
  }
  return valeur;
}

// A row as SQLite answered it; every column kept, the catalogue's decoded.
// The row object is fresh from the bridge, so it is decoded in place:
// loading a vault decodes hundreds of thousands of rows.
export function decoderLigne(spec: TableSpec, brute: Record<string, Valeur>): Row {
  for (const colonne of spec.bools) {
    const valeur = brute[colonne];
    if (typeof valeur === "number") brute[colonne] = valeur !== 0;
  }
  for (const colonne of spec.json) {
    const valeur = brute[colonne];
    if (typeof valeur === "string") brute[colonne] = decoderValeur(spec, colonne, valeur);
  }
  if (typeof brute.id !== "string") brute.id = String(brute.id ?? "");
  return brute as Row;
}

// `_meta` values travel as JSON text; text that does not parse reads as absent.
export function encoderMeta(valeur: Valeur | undefined): string {
  return JSON.stringify(valeur === undefined ? null : valeur);
}

export function decoderMeta(texte: Valeur | undefined): Valeur | undefined {
  if (typeof texte !== "string") return undefined;
  try {
    const valeur = JSON.parse(texte) as Valeur;
    return valeur === null ? undefined : valeur;
  } catch {
    return undefined;
  }
}

// A column of the host's compact answer: its values row after row, null
// when it is null in every row, texts of one length end to end, or numbers
// padded with spaces to one length (a null all spaces; "null" for a number
// JSON cannot write).
export type ColonneCompacte =
  | readonly Valeur[]
  | null
  | { readonly largeur: number; readonly texte: string }
  | { readonly largeur: number; readonly nombres: string };

type Lecteur = (r: number) => Valeur;

function lecteurDe(colonne: ColonneCompacte): Lecteur {
  if (colonne === null) return () => null;
  if (Array.isArray(colonne)) return (r) => (colonne as readonly Valeur[])[r] ?? null;
  if ("texte" in colonne) {
    const { largeur, texte } = colonne;
    return (r) => texte.slice(r * largeur, (r + 1) * largeur);
  }
  const { largeur, nombres } = colonne as { largeur: number; nombres: string };
  return (r) => {
    const texte = nombres.slice(r * largeur, (r + 1) * largeur);
    if (texte.charCodeAt(0) === 32) return null;
    const nombre = Number(texte);
    return Number.isNaN(nombre) ? null : nombre;
  };
}

// The views of a part's rows (see PartDeTable.vue): one prototype per set of
// columns, whose getters read and decode one value of the viewed row.
interface EtatDeVue {
  r: number;
  lecteurs: readonly Lecteur[];
}
const prototypesDeVue = new Map<string, object>();

function vueDesColonnes(
  spec: TableSpec,
  colonnes: readonly string[],
  lecteurs: readonly Lecteur[],
): EtatDeVue {
  const cle = `${spec.table}:${colonnes.join(",")}`;
  let prototype = prototypesDeVue.get(cle);
  if (!prototype) {
    prototype = {};
    colonnes.forEach((colonne, k) =>
      Object.defineProperty(prototype, colonne, {
        enumerable: true,
        get(this: EtatDeVue) {
          const valeur = this.lecteurs[k]!(this.r);
          if (colonne === "id") return typeof valeur === "string" ? valeur : String(valeur ?? "");
          return decoderValeur(spec, colonne, valeur);
        },
      }),
    );
    prototypesDeVue.set(cle, prototype);
  }
  const vue = Object.create(prototype) as EtatDeVue;
  vue.r = 0;
  vue.lecteurs = lecteurs;
  return vue;
}

// Rows given as one list of keys and, for each key, its column (above), made
// into the very objects `decoderLigne` makes of `db_query` rows: same keys in
// the same order, same decoding. The part keeps the columns and makes a row
// when it is asked for.
export function partCompacte(
  spec: TableSpec,
  colonnes: readonly string[],
  valeurs: readonly ColonneCompacte[],
  total: number,
): PartDeTable {
  const lecteurs = valeurs.map(lecteurDe);
  let etatDeVue: EtatDeVue | null = null;
  const vue = (r: number): Row => {
    etatDeVue ??= vueDesColonnes(spec, colonnes, lecteurs);
    etatDeVue.r = r;
    return etatDeVue as unknown as Row;
  };
  const rangId = colonnes.indexOf("id");
  const lireId = rangId < 0 ? () => null : lecteurs[rangId]!;
  const id = (r: number) => {
    const valeur = lireId(r);
    return typeof valeur === "string" ? valeur : String(valeur ?? "");
  };
  const constructeur = CONSTRUCTEURS[spec.table as TableName];
  const enListes = valeurs.every((colonne) => colonne === null || Array.isArray(colonne));
  if (enListes && constructeur && constructeur.colonnes === colonnes.join(",")) {
    let nulles: readonly Valeur[] | null = null;
    const listes: Record<string, readonly Valeur[]> = {};
    colonnes.forEach(
      (colonne, k) =>
        (listes[colonne] =
          (valeurs[k] as readonly Valeur[] | null) ?? (nulles ??= new Array<Valeur>(total).fill(null))),
    );
    return { total, ligne: (r) => constructeur.faire(listes, r), id, vue };
  }
  // Every row starts as a copy of this one, so all rows share one shape and
  // each is made in one allocation. Columns null in every row (deleted_at,
  // row_version and other columns never written) keep the template's null.
  const gabarit: Record<string, Valeur> = {};
  for (const colonne of colonnes) gabarit[colonne] = null;
  const cles: string[] = [];
  const listes: (readonly Valeur[])[] = [];
  // Columns of texts end to end: their keys and how to cut a value out.
  const clesCoupees: string[] = [];
  const coupes: Lecteur[] = [];
  colonnes.forEach((colonne, k) => {
    const valeursDeLaColonne = valeurs[k];
    if (valeursDeLaColonne === null || valeursDeLaColonne === undefined) return;
    if (!Array.isArray(valeursDeLaColonne)) {
      clesCoupees.push(colonne);
      coupes.push(lecteurs[k]!);
    } else if (valeursDeLaColonne.some((valeur) => valeur !== null)) {
      cles.push(colonne);
      listes.push(valeursDeLaColonne as readonly Valeur[]);
    }
  });
  const n = cles.length;
  const m = clesCoupees.length;
  return {
    total,
    ligne(r) {
      const ligne: Record<string, Valeur> = { ...gabarit };
      for (let k = 0; k < n; k++) ligne[cles[k]!] = listes[k]![r]!;
      for (let k = 0; k < m; k++) ligne[clesCoupees[k]!] = coupes[k]!(r);
      return decoderLigne(spec, ligne);
    },
    id,
    vue,
  };
}

export function decoderLignesCompactes(
  spec: TableSpec,
  colonnes: readonly string[],
  valeurs: readonly ColonneCompacte[],
  total: number,
): Row[] {
  return lignesDeLaPart(partCompacte(spec, colonnes, valeurs, total));
}
