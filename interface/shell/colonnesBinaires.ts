// Reading the host's binary column answers (db_query_colonnes): the rows of
// `dbQuery`, column by column. Numbers are read in place from the answer's
// bytes; each text column is decoded once and cut at the UTF-16 offsets the
// host computed; a column of repeated texts makes one string per distinct
// text. The host writes the layout (host/src/vault/colonnes_binaires.hpp):
// little-endian, each section starting on a multiple of 8.

import type { ValeurJson } from "./hote";

export interface ColonnesLues {
  colonnes: string[];
  // valeurs[k]: the values of colonnes[k], row after row (a typed array for
  // a column of numbers without null).
  valeurs: ArrayLike<ValeurJson>[];
}

const enum Genre {
  Nulle = 0,
  Entiers = 1,
  Reels = 2,
  Textes = 3,
  Dico = 4,
  Json = 5,
}
const AVEC_NULLES = 1;

// A leading U+FEFF belongs to the first text: it must not be taken for a
// byte order mark, or every offset after it would be off by one.
const decodeur = new TextDecoder("utf-8", { ignoreBOM: true });

const aligne = (n: number) => (n + 7) & ~7;

function illisible(): never {
  throw "réponse binaire illisible";
}

export function lireColonnesBinaires(tampon: ArrayBuffer): ColonnesLues {
  const vue = new DataView(tampon);
  if (tampon.byteLength < 12 || vue.getUint32(0, true) !== 0x3143424f) illisible(); // "OBC1"
  const nombre = vue.getUint32(4, true);
  const n = vue.getUint32(8, true);
  let pos = 12;
  const octets = (longueur: number) => {
    if (pos + longueur > tampon.byteLength) illisible();
    const morceau = new Uint8Array(tampon, pos, longueur);
    pos = aligne(pos + longueur);
    return morceau;
  };
  const colonnes: string[] = [];
  for (let k = 0; k < nombre; k++) {
    if (pos + 4 > tampon.byteLength) illisible();
    const longueur = vue.getUint32(pos, true);
    pos += 4;
    if (pos + longueur > tampon.byteLength) illisible();
    colonnes.push(decodeur.decode(new Uint8Array(tampon, pos, longueur)));
    pos += longueur;
  }
  pos = aligne(pos);
  const u32 = (longueur: number) => {
    const morceau = octets(longueur * 4);
    return new Uint32Array(morceau.buffer, morceau.byteOffset, longueur);
  };
  const valeurs: ArrayLike<ValeurJson>[] = [];
  for (let k = 0; k < nombre; k++) {
    if (pos + 16 > tampon.byteLength) illisible();
    const genre = vue.getUint32(pos, true) as Genre;
    const drapeaux = vue.getUint32(pos + 4, true);
    const a = vue.getUint32(pos + 8, true);
    const b = vue.getUint32(pos + 12, true);
    pos += 16;
    let colonne: ArrayLike<ValeurJson>;
    switch (genre) {
      case Genre.Nulle:
        colonne = new Array<ValeurJson>(n).fill(null);
        break;
      case Genre.Entiers: {
        const morceau = octets(n * 4);
        colonne = new Int32Array(morceau.buffer, morceau.byteOffset, n);
        break;
      }
      case Genre.Reels: {
        const morceau = octets(n * 8);
        colonne = new Float64Array(morceau.buffer, morceau.byteOffset, n);
        break;
      }
      case Genre.Textes: {
        const fins = u32(n + 1);
        const texte = decodeur.decode(octets(a));
        const liste = new Array<ValeurJson>(n);
        for (let r = 0; r < n; r++) liste[r] = texte.slice(fins[r], fins[r + 1]);
        colonne = liste;
        break;
      }
      case Genre.Dico: {
        const fins = u32(a + 1);
        const texte = decodeur.decode(octets(b));
        const distincts = new Array<string>(a);
        for (let d = 0; d < a; d++) distincts[d] = texte.slice(fins[d], fins[d + 1]);
        const index = u32(n);
        const liste = new Array<ValeurJson>(n);
        for (let r = 0; r < n; r++) liste[r] = distincts[index[r]!]!;
        colonne = liste;
        break;
      }
      case Genre.Json: {
        const liste = JSON.parse(decodeur.decode(octets(a))) as unknown;
        if (!Array.isArray(liste) || liste.length !== n) illisible();
        colonne = liste as ValeurJson[];
        break;
      }
      default:
        illisible();
    }
    if (drapeaux & AVEC_NULLES) {
      const nulles = octets(n);
      const liste: ValeurJson[] = Array.isArray(colonne) ? (colonne as ValeurJson[]) : Array.from(colonne);
      for (let r = 0; r < n; r++) if (nulles[r]) liste[r] = null;
      colonne = liste;
    }
    valeurs.push(colonne);
  }
  return { colonnes, valeurs };
}
