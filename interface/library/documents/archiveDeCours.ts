// A course folder compressed into one archive: which of its files become
// documents, and in which subject and group each one goes. Pure: it reads
// the archive's bytes and answers a plan; nothing is written.

import { aTraduire } from "../../src/lib/i18n/traduire";
import { ArchiveIllisible, inflaterEntree, lireRepertoire, type EntreeZip } from "./lecteurZip";
import { tigeDe } from "./tiges";

export interface LimitesDArchive {
  entrees: number;
  parEntree: number;
  total: number;
}

const GIO = 1024 ** 3;
export const LIMITES_D_ARCHIVE: LimitesDArchive = { entrees: 10_000, parEntree: GIO, total: 4 * GIO };

export interface FichierDuPlan {
  entree: EntreeZip;
  nomDeFichier: string;
  matiere: string;
  // The segments between subject and file joined by " · ", or null.
  groupe: string | null;
  titre: string;
}

export interface PlanDArchive {
  // The archive's name without its extension.
  nom: string;
  fichiers: FichierDuPlan[];
  // Folder entries, system files and empty files.
  ignores: number;
  // Paths that would climb out of the folder, or start from the top.
  refuses: number;
  matieres: number;
  groupes: number;
}

const SYSTEME = new Set(["__MACOSX", ".DS_Store", "Thumbs.db"]);

// How subject and group names are matched: "Anatomie " is "anatomie".
export const cleDeNom = (nom: string) => nom.trim().toLocaleLowerCase("fr");

const estAbsolu = (chemin: string) =>
  chemin.startsWith("/") || chemin.startsWith("\\") || /^[a-z]:/i.test(chemin);

export function nomSansExtension(nomDArchive: string): string {
  const nom = nomDArchive.slice(Math.max(nomDArchive.lastIndexOf("/"), nomDArchive.lastIndexOf("\\")) + 1);
  return nom.replace(/\.zip$/i, "").trim();
}

// Plans from the entries alone; the bytes are checked by `lireArchiveDeCours`.
export function planDesEntrees(entrees: readonly EntreeZip[], nomDArchive: string): PlanDArchive {
  let ignores = 0;
  let refuses = 0;
  const gardes: { entree: EntreeZip; segments: string[] }[] = [];
  for (const entree of entrees) {
    if (entree.dossier) {
      ignores++;
      continue;
    }
    const segments = entree.nom.split(/[/\\]/).filter((s) => s !== "" && s !== ".");
    if (estAbsolu(entree.nom) || segments.includes("..")) {
      refuses++;
      continue;
    }
    if (
      segments.length === 0 ||
      segments.some((s) => SYSTEME.has(s) || s.startsWith(".")) ||
      entree.tailleDeclaree === 0
    ) {
      ignores++;
      continue;
    }
    gardes.push({ entree, segments });
  }

  const nom = nomSansExtension(nomDArchive);
  const premier = gardes[0]?.segments[0];
  const racine =
    premier !== undefined && gardes.every(({ segments }) => segments.length >= 2 && segments[0] === premier)
      ? premier
      : null;
  const fichiers = gardes.map(({ entree, segments }): FichierDuPlan => {
    const reste = racine === null ? segments : segments.slice(1);
    const nomDeFichier = reste.at(-1)!;
    const titre = tigeDe(nomDeFichier);
    if (reste.length === 1) {
      return { entree, nomDeFichier, matiere: racine ?? (nom || "Import"), groupe: null, titre };
    }
    const milieu = reste.slice(1, -1);
    return {
      entree,
      nomDeFichier,
      matiere: reste[0]!,
      groupe: milieu.length > 0 ? milieu.join(" · ") : null,
      titre,
    };
  });
  const matieres = new Set(fichiers.map((f) => cleDeNom(f.matiere)));
  const groupes = new Set(
    fichiers
      .filter((f) => f.groupe !== null)
      .map((f) => `${cleDeNom(f.matiere)}\u0000${cleDeNom(f.groupe!)}`),
  );
  return { nom, fichiers, ignores, refuses, matieres: matieres.size, groupes: groupes.size };
}

// Reads the whole archive once, inflating every kept entry and throwing the
// bytes away: an archive that lies about a size, or is too large, is refused
// before anything is written.
export function lireArchiveDeCours(
  octets: Uint8Array,
  nomDArchive: string,
  limites: LimitesDArchive = LIMITES_D_ARCHIVE,
): PlanDArchive {
  const plan = planDesEntrees(lireRepertoire(octets, limites.entrees), nomDArchive);
  let total = 0;
  for (const { entree } of plan.fichiers) {
    if (entree.tailleDeclaree > limites.parEntree)
      throw new ArchiveIllisible(aTraduire("entrée trop grande"));
    total += entree.tailleDeclaree;
    if (total > limites.total) throw new ArchiveIllisible(aTraduire("archive trop grande"));
  }
  for (const { entree } of plan.fichiers) inflaterEntree(octets, entree, () => undefined);
  return plan;
}

// A single ".zip" is a course folder; an Anki package is not one.
export const estArchiveDeCours = (nom: string) => /\.zip$/i.test(nom) && !/\.apkg/i.test(nom);
