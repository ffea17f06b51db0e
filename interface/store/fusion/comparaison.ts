// Whether two labels denote the same thing: "egal", "probable" (the user
// decides) or no match. Years and semesters have rules of their own; every
// other label is compared as a name.

import {
  estSpecialiteConnue,
  formeDeveloppeeDesMots,
  jointure,
  jointureDeveloppee,
  motsDuNom,
  normaliserNom,
} from "./normalisation";

export type Niveau = "egal" | "probable";
export type GenreComparaison = "academic_years" | "semesters" | "nom";

export function genreDeTable(table: string): GenreComparaison {
  return table === "academic_years" || table === "semesters" ? table : "nom";
}

// Edit distance, given up (3) when the lengths alone differ by more than 2.
function distance(a: string, b: string): number {
  if (Math.abs(a.length - b.length) > 2) return 3;
  let precedente = Array.from({ length: b.length + 1 }, (_, j) => j);
  for (let i = 1; i <= a.length; i++) {
    const ligne = [i];
    for (let j = 1; j <= b.length; j++) {
      const cout = a[i - 1] === b[j - 1] ? 0 : 1;
      ligne[j] = Math.min(ligne[j - 1]! + 1, precedente[j]! + 1, precedente[j - 1]! + cout);
    }
    precedente = ligne;
  }
  return precedente[b.length]!;
}

export function comparerNoms(a: string, b: string): Niveau | null {
  const motsA = motsDuNom(a);
  const motsB = motsDuNom(b);
  const jointA = jointure(motsA);
  const jointB = jointure(motsB);
  if (jointA === "" || jointB === "") return null;
  if (jointA === jointB) return "egal";

  const devA = formeDeveloppeeDesMots(motsA);
  const devB = formeDeveloppeeDesMots(motsB);
  const entierA = jointureDeveloppee(motsA);
  const entierB = jointureDeveloppee(motsB);
  if (devA === devB || entierA === devB || devA === entierB || entierA === entierB) return "egal";

  if (motsA.length === motsB.length) {
    const [court, long] = devA.length <= devB.length ? [motsA, motsB] : [motsB, motsA];
    const prefixes = court.every((mot, i) => mot.forme.length >= 3 && long[i]!.forme.startsWith(mot.forme));
    if (prefixes) return "probable";
  }

  if (estSpecialiteConnue(devA) && estSpecialiteConnue(devB)) return null;
  const plusLongue = Math.max(devA.length, devB.length);
  return plusLongue >= 7 && distance(devA, devB) <= 1 ? "probable" : null;
}

const ANNEE_CIVILE = /(?<!\d)20\d\d(?!\d)/g;

const RANGS_ANNEE: readonly (readonly [string, readonly string[]])[] = [
  [
    "A1",
    [
      "pass",
      "paces",
      "p1",
      "m1",
      "las",
      "las1",
      "l1sante",
      "1a",
      "1annee",
      "1ereannee",
      "1reannee",
      "1erannee",
      "premiereannee",
      "annee1",
    ],
  ],
  [
    "A2",
    ["dfgsm2", "p2", "m2", "2a", "2annee", "2eannee", "2emeannee", "deuxiemeannee", "secondeannee", "annee2"],
  ],
  ["A3", ["dfgsm3", "p3", "m3", "3a", "3annee", "3eannee", "3emeannee", "troisiemeannee", "annee3"]],
  ["A4", ["dfasm1", "d1", "m4", "4a", "4annee", "4eannee", "4emeannee", "quatriemeannee", "annee4"]],
  ["A5", ["dfasm2", "d2", "m5", "5a", "5annee", "5eannee", "5emeannee", "cinquiemeannee", "annee5"]],
  ["A6", ["dfasm3", "d3", "m6", "6a", "6annee", "6eannee", "6emeannee", "sixiemeannee", "annee6"]],
  ["LAS2", ["las2"]],
  ["LAS3", ["las3"]],
];

const RANG_PAR_TEXTE: ReadonlyMap<string, string> = new Map(
  RANGS_ANNEE.flatMap(([rang, textes]) => textes.map((texte) => [texte, rang] as const)),
);

interface RangAnnee {
  rang: string | null;
  civile: string | null;
}

function rangAnnee(label: string): RangAnnee {
  const normalise = normaliserNom(label);
  const civile = normalise.match(ANNEE_CIVILE)?.[0] ?? null;
  const reste = normalise
    .replace(ANNEE_CIVILE, " ")
    .replace(/(^|\s)\d\d\s*$/, "")
    .replace(/\s+/g, "");
  return { rang: RANG_PAR_TEXTE.get(reste) ?? null, civile };
}

export function comparerAnnees(a: string, b: string): Niveau | null {
  const rangA = rangAnnee(a);
  const rangB = rangAnnee(b);
  if (rangA.rang !== null && rangB.rang !== null) {
    if (rangA.rang !== rangB.rang) return null;
    if (rangA.civile !== null && rangB.civile !== null) return rangA.civile === rangB.civile ? "egal" : null;
    if (rangA.civile !== null || rangB.civile !== null) return "probable";
    return "egal";
  }
  if (rangA.rang !== null || rangB.rang !== null) return null;
  return comparerNoms(a, b);
}

const ORDINAUX: ReadonlyMap<string, number> = new Map([
  ["premier", 1],
  ["second", 2],
  ["deuxieme", 2],
  ["troisieme", 3],
  ["quatrieme", 4],
  ["cinquieme", 5],
  ["sixieme", 6],
  ["septieme", 7],
  ["huitieme", 8],
  ["neuvieme", 9],
  ["dixieme", 10],
  ["onzieme", 11],
  ["douzieme", 12],
]);

const SEMESTRE_APRES = /^(?:s|sem|semestre)(\d{1,2})$/;
const SEMESTRE_AVANT = /^(\d{1,2})(?:er|e|eme|re|ere)?(?:s|sem|semestre)$/;
const SEMESTRE_EN_TOUTES_LETTRES = /^([a-z]+) (?:semestre|sem)$/;

function numeroDeSemestre(label: string): string | null {
  const texte = normaliserNom(label).replace(ANNEE_CIVILE, " ").replace(/\s+/g, " ").trim();
  const compact = texte.replace(/ /g, "");
  const chiffre = SEMESTRE_APRES.exec(compact)?.[1] ?? SEMESTRE_AVANT.exec(compact)?.[1];
  if (chiffre !== undefined) return `S${Number(chiffre)}`;
  const ordinal = ORDINAUX.get(SEMESTRE_EN_TOUTES_LETTRES.exec(texte)?.[1] ?? "");
  return ordinal === undefined ? null : `S${ordinal}`;
}

export function comparerSemestres(a: string, b: string): Niveau | null {
  const numeroA = numeroDeSemestre(a);
  const numeroB = numeroDeSemestre(b);
  if (numeroA !== null && numeroB !== null) return numeroA === numeroB ? "egal" : null;
  if (numeroA !== null || numeroB !== null) return null;
  return comparerNoms(a, b);
}

export function comparer(genre: GenreComparaison, a: string, b: string): Niveau | null {
  switch (genre) {
    case "academic_years":
      return comparerAnnees(a, b);
    case "semesters":
      return comparerSemestres(a, b);
    case "nom":
      return comparerNoms(a, b);
  }
}

export type Choix<T> = { un: T; niveau: Niveau } | { ambigus: T[] } | null;

// One label against a list: a single "egal" wins, else a single
// "probable"; several at the deciding level are ambiguous.
export function choisirParmi<T>(
  genre: GenreComparaison,
  nom: string,
  candidats: Iterable<T>,
  libelle: (candidat: T) => string,
): Choix<T> {
  const egaux: T[] = [];
  const probables: T[] = [];
  for (const candidat of candidats) {
    const niveau = comparer(genre, nom, libelle(candidat));
    if (niveau === "egal") egaux.push(candidat);
    else if (niveau === "probable") probables.push(candidat);
  }
  if (egaux.length === 1) return { un: egaux[0]!, niveau: "egal" };
  if (egaux.length > 1) return { ambigus: egaux };
  if (probables.length === 1) return { un: probables[0]!, niveau: "probable" };
  if (probables.length > 1) return { ambigus: probables };
  return null;
}
