// Reading a ZIP archive that may be hostile: its entries from the central
// directory, and each entry's bytes inflated in pieces, stopped as soon as
// they pass the size the archive declared for them.

import { Inflate } from "fflate";
import { aTraduire } from "../../src/lib/i18n/traduire";

export interface EntreeZip {
  // The path as written in the archive (NFC).
  nom: string;
  dossier: boolean;
  methode: number;
  chiffree: boolean;
  tailleCompressee: number;
  tailleDeclaree: number;
  enTete: number;
}

// Any fault of the archive's structure or contents.
export class ArchiveIllisible extends Error {}

const SIGNATURE_FIN = 0x06054b50;
const SIGNATURE_FIN64 = 0x06064b50;
const SIGNATURE_REPERE64 = 0x07064b50;
const SIGNATURE_CENTRALE = 0x02014b50;
const SIGNATURE_LOCALE = 0x04034b50;
const PLEIN16 = 0xffff;
const PLEIN32 = 0xffffffff;

function lecteur(octets: Uint8Array) {
  const vue = new DataView(octets.buffer, octets.byteOffset, octets.byteLength);
  const borne = (position: number, taille: number) => {
    if (position < 0 || position + taille > octets.length)
      throw new ArchiveIllisible(aTraduire("archive tronquée"));
  };
  return {
    u16: (p: number) => (borne(p, 2), vue.getUint16(p, true)),
    u32: (p: number) => (borne(p, 4), vue.getUint32(p, true)),
    u64: (p: number) => {
      borne(p, 8);
      const valeur = vue.getUint32(p, true) + vue.getUint32(p + 4, true) * 2 ** 32;
      if (!Number.isSafeInteger(valeur)) throw new ArchiveIllisible(aTraduire("taille hors d'atteinte"));
      return valeur;
    },
    texte: (p: number, n: number) => {
      borne(p, n);
      return new TextDecoder("utf-8").decode(octets.subarray(p, p + n)).normalize("NFC");
    },
  };
}

function trouverLaFin(octets: Uint8Array, lire: ReturnType<typeof lecteur>): number {
  // The end record sits in the last 22 bytes, before a comment of at most 65 535.
  const plusTot = Math.max(0, octets.length - 22 - PLEIN16);
  for (let p = octets.length - 22; p >= plusTot; p--) {
    if (lire.u32(p) === SIGNATURE_FIN) return p;
  }
  throw new ArchiveIllisible(aTraduire("pas une archive ZIP"));
}

// The entries, at most `maxEntrees` of them; more is a refusal, not a cut.
export function lireRepertoire(octets: Uint8Array, maxEntrees: number): EntreeZip[] {
  const lire = lecteur(octets);
  const fin = trouverLaFin(octets, lire);
  let nombre = lire.u16(fin + 10);
  let debut = lire.u32(fin + 16);
  if (nombre === PLEIN16 || debut === PLEIN32) {
    const repere = fin - 20;
    if (lire.u32(repere) !== SIGNATURE_REPERE64) throw new ArchiveIllisible(aTraduire("ZIP64 sans repère"));
    const fin64 = lire.u64(repere + 8);
    if (lire.u32(fin64) !== SIGNATURE_FIN64) throw new ArchiveIllisible(aTraduire("ZIP64 sans fin"));
    nombre = lire.u64(fin64 + 32);
    debut = lire.u64(fin64 + 48);
  }
  if (nombre > maxEntrees) throw new ArchiveIllisible(aTraduire("trop d'entrées"));
  const entrees: EntreeZip[] = [];
  let p = debut;
  for (let i = 0; i < nombre; i++) {
    if (lire.u32(p) !== SIGNATURE_CENTRALE) throw new ArchiveIllisible(aTraduire("répertoire abîmé"));
    const drapeaux = lire.u16(p + 8);
    const methode = lire.u16(p + 10);
    let tailleCompressee = lire.u32(p + 20);
    let tailleDeclaree = lire.u32(p + 24);
    const longueurNom = lire.u16(p + 28);
    const longueurExtra = lire.u16(p + 30);
    const longueurNote = lire.u16(p + 32);
    let enTete = lire.u32(p + 42);
    const nom = lire.texte(p + 46, longueurNom);
    // ZIP64 sizes, in the order of the fields that overflowed.
    let e = p + 46 + longueurNom;
    const finExtra = e + longueurExtra;
    while (e + 4 <= finExtra) {
      const genre = lire.u16(e);
      const taille = lire.u16(e + 2);
      if (genre === 0x0001) {
        let q = e + 4;
        if (tailleDeclaree === PLEIN32) ((tailleDeclaree = lire.u64(q)), (q += 8));
        if (tailleCompressee === PLEIN32) ((tailleCompressee = lire.u64(q)), (q += 8));
        if (enTete === PLEIN32) enTete = lire.u64(q);
      }
      e += 4 + taille;
    }
    entrees.push({
      nom,
      dossier: nom.endsWith("/") || nom.endsWith("\\"),
      methode,
      chiffree: (drapeaux & 1) === 1,
      tailleCompressee,
      tailleDeclaree,
      enTete,
    });
    p = finExtra + longueurNote;
  }
  return entrees;
}

// Compressed bytes fed at a time: deflate expands at most about a thousand
// times, so one piece never inflates past a few megabytes before the size
// check sees it.
const MORCEAU = 1 << 13;

// Hands the entry's bytes in pieces; fails when they pass its declared size
// or do not reach it.
export function inflaterEntree(
  octets: Uint8Array,
  entree: EntreeZip,
  surMorceau: (morceau: Uint8Array) => void,
): void {
  const lire = lecteur(octets);
  if (entree.chiffree) throw new ArchiveIllisible(aTraduire("entrée chiffrée"));
  if (lire.u32(entree.enTete) !== SIGNATURE_LOCALE) throw new ArchiveIllisible(aTraduire("entrée abîmée"));
  const donnees = entree.enTete + 30 + lire.u16(entree.enTete + 26) + lire.u16(entree.enTete + 28);
  if (donnees + entree.tailleCompressee > octets.length)
    throw new ArchiveIllisible(aTraduire("archive tronquée"));
  const compresse = octets.subarray(donnees, donnees + entree.tailleCompressee);
  let sortis = 0;
  const recevoir = (morceau: Uint8Array) => {
    sortis += morceau.length;
    if (sortis > entree.tailleDeclaree)
      throw new ArchiveIllisible(aTraduire("entrée plus grande que déclaré"));
    if (morceau.length > 0) surMorceau(morceau);
  };
  if (entree.methode === 0) {
    for (let i = 0; i < compresse.length; i += MORCEAU) recevoir(compresse.subarray(i, i + MORCEAU));
  } else if (entree.methode === 8) {
    let fini = false;
    const inflation = new Inflate((morceau, dernier) => {
      recevoir(morceau);
      fini ||= dernier;
    });
    try {
      for (let i = 0; i < compresse.length; i += MORCEAU) {
        const fin = Math.min(i + MORCEAU, compresse.length);
        inflation.push(compresse.subarray(i, fin), fin === compresse.length);
      }
      if (compresse.length === 0) inflation.push(new Uint8Array(0), true);
    } catch (raison) {
      if (raison instanceof ArchiveIllisible) throw raison;
      throw new ArchiveIllisible(aTraduire("données compressées abîmées"));
    }
    if (!fini) throw new ArchiveIllisible(aTraduire("données compressées tronquées"));
  } else {
    throw new ArchiveIllisible(aTraduire("méthode de compression inconnue"));
  }
  if (sortis !== entree.tailleDeclaree)
    throw new ArchiveIllisible(aTraduire("taille différente de celle déclarée"));
}

export function extraireEntree(octets: Uint8Array, entree: EntreeZip): Uint8Array {
  const sortie = new Uint8Array(entree.tailleDeclaree);
  let position = 0;
  inflaterEntree(octets, entree, (morceau) => {
    sortie.set(morceau, position);
    position += morceau.length;
  });
  return sortie;
}
