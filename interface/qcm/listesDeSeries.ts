// The series lists of the QCM screen: which series a side entry keeps, the
// sections by subject and chapter in tree order, the title filter, and the
// gap between two copies as the history writes it.

import type { Serie, Tentative } from "./lignes";
import { aTraduire } from "../src/lib/i18n/traduire";
import { aRefaire } from "./faiblesses";
import { estPrete, type QuestionAPoser } from "./options";

export type ListeChoisie =
  | { quoi: "toutes" }
  | { quoi: "jamais" }
  | { quoi: "a-refaire" }
  | { quoi: "matiere"; id: string }
  | { quoi: "sans-matiere" };

export interface MatiereDeListe {
  id: string;
  nom: string;
  couleur: string;
  chapitres: { id: string; nom: string }[];
}

// A subject that no longer exists counts as none.
export const matiereDe = (serie: Serie, matieres: ReadonlyMap<string, MatiereDeListe>): string | null =>
  serie.subjectId !== null && matieres.has(serie.subjectId) ? serie.subjectId : null;

export function dansLaListe(
  serie: Serie,
  liste: ListeChoisie,
  derniere: Tentative | undefined,
  matieres: ReadonlyMap<string, MatiereDeListe>,
): boolean {
  switch (liste.quoi) {
    case "toutes":
      return true;
    case "jamais":
      return derniere === undefined;
    case "a-refaire":
      return aRefaire(derniere);
    case "matiere":
      return matiereDe(serie, matieres) === liste.id;
    case "sans-matiere":
      return matiereDe(serie, matieres) === null;
  }
}

export const sansAccents = (texte: string): string =>
  texte.normalize("NFD").replace(/\p{M}/gu, "").toLocaleLowerCase("fr").replace(/\s+/g, " ").trim();

export const filtreParTitre = (series: readonly Serie[], filtre: string): Serie[] => {
  const cherche = sansAccents(filtre);
  return cherche === "" ? [...series] : series.filter((s) => sansAccents(s.titre).includes(cherche));
};

export interface Bloc {
  chapitreId: string | null;
  nom: string | null;
  series: Serie[];
}

export interface Section {
  matiereId: string | null;
  nom: string | null;
  couleur: string | null;
  blocs: Bloc[];
}

// One section per subject in tree order then the series without one; inside,
// one block per chapter in tree order then those without chapter.
export function sectionsParMatiere(series: readonly Serie[], matieres: readonly MatiereDeListe[]): Section[] {
  const parId = new Map(matieres.map((m) => [m.id, m]));
  const sections: Section[] = [];
  const blocsDe = (chapitres: { id: string; nom: string }[], les: Serie[]): Bloc[] => {
    const connus = new Set(chapitres.map((c) => c.id));
    const blocs: Bloc[] = chapitres
      .map((c) => ({ chapitreId: c.id, nom: c.nom, series: les.filter((s) => s.chapterId === c.id) }))
      .filter((b) => b.series.length > 0);
    const sans = les.filter((s) => s.chapterId === null || !connus.has(s.chapterId));
    if (sans.length > 0) blocs.push({ chapitreId: null, nom: null, series: sans });
    return blocs;
  };
  for (const m of matieres) {
    const les = series.filter((s) => s.subjectId === m.id);
    if (les.length > 0)
      sections.push({ matiereId: m.id, nom: m.nom, couleur: m.couleur, blocs: blocsDe(m.chapitres, les) });
  }
  const orphelines = series.filter((s) => matiereDe(s, parId) === null);
  if (orphelines.length > 0)
    sections.push({
      matiereId: null,
      nom: null,
      couleur: null,
      blocs: [{ chapitreId: null, nom: null, series: orphelines }],
    });
  return sections;
}

// A text to translate, with its number when it has one.
export interface Ecart {
  texte: string;
  n?: number;
}

// Days counted in whole days since the epoch.
export function ecartEntre(avant: Date, apres: Date): Ecart {
  const jour = (d: Date) => Math.floor(d.getTime() / 86_400_000);
  const jours = Math.abs(jour(apres) - jour(avant));
  if (jours === 0) return { texte: aTraduire("même jour") };
  if (jours < 60) return { texte: aTraduire("{n} j"), n: jours };
  if (jours < 365) return { texte: aTraduire("{n} mois"), n: Math.round(jours / 30) };
  const ans = jours / 365;
  if (ans < 1.6) return { texte: aTraduire("1 an") };
  return { texte: aTraduire("{n} ans"), n: Math.round(ans) };
}

export const pourcentage = (t: Pick<Tentative, "justes" | "questions">): number =>
  t.questions > 0 ? Math.round((t.justes / t.questions) * 100) : 0;

export const niveau = (pct: number): "bon" | "moyen" | "faible" =>
  pct >= 70 ? "bon" : pct >= 50 ? "moyen" : "faible";

export type Segment = "toutes" | "pretes" | "a-finir";

// The editor's question list: the words looked for in the prompt, the
// options and the explanation, accents and case ignored.
export function questionsFiltrees<Q extends QuestionAPoser & { explication: string }>(
  questions: readonly Q[],
  filtre: string,
  segment: Segment,
): Q[] {
  const cherche = sansAccents(filtre);
  return questions.filter((q) => {
    if (segment === "pretes" && !estPrete(q)) return false;
    if (segment === "a-finir" && estPrete(q)) return false;
    if (cherche === "") return true;
    return [q.enonce, q.explication, ...q.options.map((o) => o.text)].some((t) =>
      sansAccents(t).includes(cherche),
    );
  });
}
