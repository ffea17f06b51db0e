// The exchange file of a series ("vantrel-qcm", version 1): written from a
// series and its ready questions, and read back from whatever a classmate
// or an outside assistant produced. A received file is outside input: every
// field is checked, and the texts are only ever shown through the display
// code that escapes them.

import { aTraduire, traduire } from "../../src/lib/i18n/traduire";
import { lireBareme, type Bareme } from "../bareme";
import type { Question, Retour, Serie } from "../lignes";
import { estPrete, normaliserOption, OPTIONS_MAX, type OptionQcm } from "../options";
import { minuteur, TITRE_MAX } from "../redaction";

export const FORMAT_ECHANGE = "vantrel-qcm";
export const VERSION_ECHANGE = 1;
export const EXTENSION_ECHANGE = ".qcm.json";

export class ErreurDEchange extends Error {
  constructor(
    message: string,
    readonly parametres: Record<string, string | number> = {},
  ) {
    super(message);
  }
}

export interface FichierDEpreuve {
  format: typeof FORMAT_ECHANGE;
  version: number;
  epreuve: {
    titre: string;
    matiere?: string;
    chapitre?: string;
    bareme?: Bareme;
    feedback: Retour;
    timerSec?: number;
  };
  questions: {
    enonce: string;
    options: { text: string; correct?: true; statut?: OptionQcm["statut"] }[];
    explication?: string;
    qrp?: true;
  }[];
  exportedAt: string;
}

// The title with the characters file systems refuse replaced, then the
// extension.
export function nomDuFichier(titre: string): string {
  const nom = titre
    .replace(/[/\\:*?"<>|]/g, "-")
    .replace(/\s+/g, " ")
    .trim()
    .slice(0, 80);
  return `${nom === "" ? traduire("Épreuve") : nom}${EXTENSION_ECHANGE}`;
}

export interface Exportation {
  texte: string;
  nom: string;
  questions: number;
  laissees: number;
}

export function epreuveEnFichier(
  serie: Serie,
  questions: readonly Question[],
  place: { matiere: string | null; chapitre: string | null },
  maintenant: Date,
): Exportation {
  const pretes = [...questions].sort((a, b) => a.position - b.position).filter(estPrete);
  if (pretes.length === 0)
    throw new ErreurDEchange(aTraduire("cette épreuve n'a aucune question prête : il n'y a rien à envoyer"));
  const epreuve: FichierDEpreuve["epreuve"] = { titre: serie.titre, feedback: serie.feedback };
  if (place.matiere) epreuve.matiere = place.matiere;
  if (place.chapitre) epreuve.chapitre = place.chapitre;
  if (serie.bareme) epreuve.bareme = { ...serie.bareme };
  if (serie.timerSec > 0) epreuve.timerSec = serie.timerSec;
  const fichier: FichierDEpreuve = {
    format: FORMAT_ECHANGE,
    version: VERSION_ECHANGE,
    epreuve,
    questions: pretes.map((q) => ({
      enonce: q.enonce,
      options: q.options.map((o) => ({
        text: o.text,
        ...(o.correct ? { correct: true as const } : {}),
        ...(o.statut ? { statut: o.statut } : {}),
      })),
      ...(q.explication.trim() !== "" ? { explication: q.explication } : {}),
      ...(q.qrp ? { qrp: true as const } : {}),
    })),
    exportedAt: maintenant.toISOString(),
  };
  return {
    texte: JSON.stringify(fichier, null, 2),
    nom: nomDuFichier(serie.titre),
    questions: pretes.length,
    laissees: questions.length - pretes.length,
  };
}

export const RAISONS_D_ECART = [
  aTraduire("question sans énoncé"),
  aTraduire("moins de deux propositions"),
  aTraduire("aucune bonne réponse indiquée"),
] as const;
export type RaisonDEcart = (typeof RAISONS_D_ECART)[number];

export interface QuestionLue {
  enonce: string;
  options: OptionQcm[];
  explication: string;
  qrp: boolean;
}

export interface EpreuveLue {
  titre: string;
  matiere: string | null;
  chapitre: string | null;
  bareme: Bareme | null;
  feedback: Retour;
  timerSec: number;
  questions: QuestionLue[];
  ecartees: Map<RaisonDEcart, number>;
}

const objet = (v: unknown): Record<string, unknown> | null =>
  v !== null && typeof v === "object" && !Array.isArray(v) ? (v as Record<string, unknown>) : null;
const texte = (v: unknown): string => (typeof v === "string" ? v : "");

export function lireFichierDEpreuve(contenu: string, nomDuFichierRecu: string): EpreuveLue {
  let brut: unknown;
  try {
    brut = JSON.parse(contenu);
  } catch {
    throw new ErreurDEchange(aTraduire("{nom} n'est pas un fichier d'épreuve lisible (JSON attendu)"), {
      nom: nomDuFichierRecu,
    });
  }
  const racine = objet(brut);
  const epreuve = objet(racine?.epreuve);
  if (!racine || racine.format !== FORMAT_ECHANGE || !Array.isArray(racine.questions) || !epreuve)
    throw new ErreurDEchange(aTraduire("ce fichier n'est pas une épreuve Orbilane"));
  const version = typeof racine.version === "number" ? racine.version : Number(racine.version);
  if (Number.isFinite(version) && version > VERSION_ECHANGE)
    throw new ErreurDEchange(
      aTraduire("épreuve créée par une version plus récente de Orbilane (v{version})"),
      {
        version,
      },
    );

  const questions: QuestionLue[] = [];
  const ecartees = new Map<RaisonDEcart, number>();
  const ecarter = (raison: RaisonDEcart) => ecartees.set(raison, (ecartees.get(raison) ?? 0) + 1);
  for (const element of racine.questions as unknown[]) {
    const q = objet(element) ?? {};
    const enonce = texte(q.enonce).trim();
    const options = (Array.isArray(q.options) ? q.options : [])
      .slice(0, OPTIONS_MAX)
      .map((o) => normaliserOption(o))
      .map((o) => ({ ...o, text: o.text.trim() }))
      .filter((o) => o.text !== "");
    if (enonce === "") ecarter(RAISONS_D_ECART[0]);
    else if (options.length < 2) ecarter(RAISONS_D_ECART[1]);
    else if (!options.some((o) => o.correct)) ecarter(RAISONS_D_ECART[2]);
    else questions.push({ enonce, options, explication: texte(q.explication), qrp: q.qrp === true });
  }
  if (questions.length === 0)
    throw new ErreurDEchange(aTraduire("aucune question exploitable dans ce fichier"));

  const titre = texte(epreuve.titre).trim().slice(0, TITRE_MAX);
  const nom = (v: unknown) => (texte(v).trim() === "" ? null : texte(v).trim());
  return {
    titre: titre === "" ? traduire("Épreuve importée") : titre,
    matiere: nom(epreuve.matiere),
    chapitre: nom(epreuve.chapitre),
    bareme: epreuve.bareme === undefined || epreuve.bareme === null ? null : lireBareme(epreuve.bareme),
    feedback: epreuve.feedback === "immediate" ? "immediate" : "end",
    timerSec: minuteur(typeof epreuve.timerSec === "number" ? epreuve.timerSec : 0),
    questions,
    ecartees,
  };
}

// Names compared without diacritics, case or repeated spaces.
export const nomCompare = (nom: string): string =>
  nom.normalize("NFD").replace(/\p{M}/gu, "").toLowerCase().replace(/\s+/g, " ").trim();

export interface Lieu {
  id: string;
  nom: string;
}

export function placeDeLEpreuve(
  matiere: string | null,
  chapitre: string | null,
  matieres: readonly Lieu[],
  chapitresDe: (subjectId: string) => readonly Lieu[],
): { subject: Lieu | null; chapter: Lieu | null } {
  if (!matiere) return { subject: null, chapter: null };
  const subject = matieres.find((m) => nomCompare(m.nom) === nomCompare(matiere)) ?? null;
  if (!subject || !chapitre) return { subject, chapter: null };
  const chapter = chapitresDe(subject.id).find((c) => nomCompare(c.nom) === nomCompare(chapitre)) ?? null;
  return { subject, chapter };
}
