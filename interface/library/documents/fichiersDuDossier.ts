// Files found in the vault's course folder that the library does not know:
// which are new (and where they belong in the tree), which are copies of a
// known document, which are a document's own file moved or renamed outside;
// adopting the new ones as documents and following the moved ones.

import { vaultScan, type ScanEntry } from "../../hote/commandesHote";
import type { Row } from "../../store/catalogue";
import { vivante, vivantes, writeRow } from "../../store/ecriture";
import { comparer, type GenreComparaison } from "../../store/fusion";
import { isoMaintenant, nouvelId } from "../../store/identifiants";
import { texteOuNul } from "../../store/lectures";
import { aTraduire, traduire } from "../../src/lib/i18n/traduire";
import { createChapter, createSemester, createSubject, createYear } from "../arbreDesCours";
import { changerEmpreinte, lireCorrespondance, marquerAdopte, poserChemin } from "./correspondance";
import { compterLesPages } from "./comptageDesPages";
import { COURSES_DIR } from "./dossierDeLaPlace";
import { estFichierDeTravail } from "./fichiersDeTravail";
import { kindFromMime, mimeFromName } from "./genreDuFichier";
import { iCloudActif, venuDAilleurs } from "./iCloudDesDocuments";
import { prochainePosition } from "./importation";
import { planDepuisSegments, type PlanDeRangement } from "./planDepuisSegments";
import {
  cleDeDoublon,
  dossierDe,
  estDossierPropre,
  estTigeNumerotee,
  nomDuFichier,
  normaliserTige,
  tigeDe,
} from "./tiges";

const SANS_TITRE = aTraduire("sans titre");
// A document's own file, moved or renamed outside.
const EGARE = aTraduire("égaré");

export type GenreDeDoublon = "connu" | "égaré" | "copie";

// Where a new file goes: the rows of the tree its folders name, and the
// levels that do not exist yet (created on adoption).
export interface Destination {
  plan: PlanDeRangement;
  yearId: string | null;
  semesterId: string | null;
  subjectId: string | null;
  chapterId: string | null;
  // Some level will be created.
  nouveau: boolean;
}

export interface FichierInconnu {
  rel: string;
  name: string;
  size: number;
  modified: number;
  doublon: { genre: GenreDeDoublon; chemin: string } | null;
  destination: Destination;
}

const texte = (valeur: unknown) => (valeur === null || valeur === undefined ? "" : String(valeur));

function trouver(
  table: string,
  genre: GenreComparaison,
  nom: string,
  parent: (l: Row) => boolean,
  libelle: string,
) {
  return (
    vivantes(table).find(
      (ligne) => parent(ligne) && comparer(genre, nom, texte(ligne[libelle])) === "egal",
    ) ?? null
  );
}

// Each named level matched by its equivalent name: a semester within the
// matched year, a subject preferably within the matched semester, a chapter
// within the matched subject.
export function destinationDe(rel: string): Destination {
  const plan = planDepuisSegments(rel);
  const annee =
    plan.annee == null ? null : trouver("academic_years", "academic_years", plan.annee, () => true, "label");
  const semestre =
    plan.semestre == null || !annee
      ? null
      : trouver("semesters", "semesters", plan.semestre, (l) => texte(l.year_id) === annee.id, "label");
  let matiere: Row | null = null;
  if (plan.matiere != null) {
    const nom = plan.matiere;
    matiere =
      (semestre && trouver("subjects", "nom", nom, (l) => texte(l.semester_id) === semestre.id, "name")) ||
      (plan.semestre == null ? trouver("subjects", "nom", nom, () => true, "name") : null);
  }
  const chapitre =
    plan.chapitre == null || !matiere
      ? null
      : trouver("chapters", "nom", plan.chapitre, (l) => texte(l.subject_id) === matiere.id, "name");
  const nouveau =
    (plan.annee != null && !annee) ||
    (plan.semestre != null && !semestre) ||
    (plan.matiere != null && !matiere) ||
    (plan.chapitre != null && !chapitre);
  return {
    plan,
    yearId: annee?.id ?? null,
    semesterId: semestre?.id ?? null,
    subjectId: matiere?.id ?? null,
    chapterId: chapitre?.id ?? null,
    nouveau,
  };
}

const scanDuCours = async () => (await vaultScan(COURSES_DIR)).filter((entree) => !entree.nuage);

// A mapped file gone, and in its folder exactly one unmapped file named like
// it with "-" and digits before the extension: that one is it.
async function recollerLesChemins(scan: readonly ScanEntry[]): Promise<void> {
  const presents = new Set(scan.map((e) => e.rel));
  const correspondance = await lireCorrespondance();
  const mappes = new Set(correspondance.values());
  for (const [id, rel] of correspondance) {
    if (presents.has(rel)) continue;
    const nom = nomDuFichier(rel);
    const extension = nom.slice(tigeDe(nom).length);
    const candidats = scan.filter(
      (e) =>
        !mappes.has(e.rel) &&
        dossierDe(e.rel) === dossierDe(rel) &&
        e.name !== nom &&
        e.name.endsWith(extension) &&
        estTigeNumerotee(tigeDe(e.name), tigeDe(nom)),
    );
    if (candidats.length !== 1) continue;
    console.warn("[docs] chemin recollé :", rel, candidats[0]!.rel);
    await poserChemin(id, candidats[0]!.rel);
    mappes.add(candidats[0]!.rel);
  }
}

export async function findUnknownCourseFiles(scanDonne?: readonly ScanEntry[]): Promise<FichierInconnu[]> {
  // In path order, so that the same folder always names the same file the
  // original and the others its copies.
  const scan = (scanDonne ? scanDonne.filter((e) => !e.nuage) : await scanDuCours()).sort((a, b) =>
    a.rel < b.rel ? -1 : a.rel > b.rel ? 1 : 0,
  );
  await recollerLesChemins(scan);
  const correspondance = await lireCorrespondance();
  const mappes = new Set(correspondance.values());
  const parChemin = new Map(scan.map((e) => [e.rel, e]));

  // The keys the live documents are known by, with whether their file is here.
  const connus = new Map<string, { chemin: string; present: boolean }>();
  for (const [id, rel] of correspondance) {
    const document = vivante("documents", id);
    if (!document) continue;
    const entree = parChemin.get(rel);
    const taille = entree?.size ?? Number(document.size_bytes);
    const noms = [nomDuFichier(rel), texte(document.original_filename)];
    if (!entree) noms.push(texte(document.title));
    for (const nom of noms) {
      const cle = nom === "" ? null : cleDeDoublon(nom, taille);
      if (cle !== null && !connus.has(cle)) connus.set(cle, { chemin: rel, present: entree !== undefined });
    }
  }

  const vus = new Map<string, string>();
  const inconnus: FichierInconnu[] = [];
  for (const entree of scan) {
    if (mappes.has(entree.rel) || estFichierDeTravail(entree.rel)) continue;
    const cle = cleDeDoublon(entree.name, entree.size);
    let doublon: FichierInconnu["doublon"] = null;
    const connu = cle === null ? undefined : connus.get(cle);
    if (connu) doublon = { genre: connu.present ? "connu" : EGARE, chemin: connu.chemin };
    else if (cle !== null && vus.has(cle)) doublon = { genre: "copie", chemin: vus.get(cle)! };
    else if (cle !== null) vus.set(cle, entree.rel);
    inconnus.push({
      rel: entree.rel,
      name: entree.name,
      size: entree.size,
      modified: entree.modified,
      doublon,
      destination: destinationDe(entree.rel),
    });
  }
  return inconnus;
}

// The destination's rows, created where missing: a subject without a
// matched semester goes into the named one (in the named year, or the first
// year, or a new « Mes cours »), else the first semester, else a new « S1 ».
export async function assurerDestination(
  destination: Destination,
): Promise<{ subjectId: string | null; chapterId: string | null }> {
  const { plan } = destination;
  if (plan.matiere == null) return { subjectId: null, chapterId: null };
  let subjectId = destination.subjectId;
  if (subjectId === null) {
    let semesterId = destination.semesterId;
    if (semesterId === null) {
      const premiereAnnee = () => vivantes("academic_years")[0]?.id ?? null;
      if (plan.semestre != null) {
        const yearId =
          destination.yearId ??
          (plan.annee != null
            ? (await createYear(plan.annee)).id
            : (premiereAnnee() ?? (await createYear("Mes cours")).id));
        semesterId = (await createSemester(yearId, plan.semestre)).id;
      } else {
        semesterId =
          vivantes("semesters")[0]?.id ??
          (await createSemester(premiereAnnee() ?? (await createYear("Mes cours")).id, "S1")).id;
      }
    }
    subjectId = (await createSubject(semesterId, plan.matiere)).id;
  }
  let chapterId = destination.chapterId;
  if (chapterId === null && plan.chapitre != null)
    chapterId = (await createChapter(subjectId, plan.chapitre)).id;
  return { subjectId, chapterId };
}

// A new file becomes a document where its folders say, the file left where
// it is (the projection moves it into the library's place afterwards).
export async function adoptCourseFile(fichier: FichierInconnu): Promise<string> {
  if (fichier.doublon) {
    throw new Error(`« ${fichier.name} » est déjà dans l'app (${fichier.doublon.chemin})`);
  }
  const { subjectId, chapterId } = await assurerDestination(fichier.destination);
  const id = nouvelId();
  await poserChemin(id, fichier.rel);
  if (await iCloudActif()) await marquerAdopte(id, true);
  const mime = mimeFromName(fichier.name);
  const kind = kindFromMime(mime);
  await writeRow("documents", id, {
    chapter_id: chapterId,
    subject_id: subjectId,
    group_id: null,
    title: tigeDe(fichier.name) || fichier.name,
    kind,
    mime,
    r2_key: null,
    size_bytes: fichier.size,
    original_filename: fichier.name,
    page_count: null,
    ocr: kind === "image" ? "pending" : "none",
    position: prochainePosition(subjectId, chapterId),
    course_date: null,
    imported_at: isoMaintenant(),
  });
  await changerEmpreinte(id, { size: fichier.size, modified: fichier.modified });
  if (kind === "pdf") void compterLesPages(id).catch(() => {});
  return id;
}

// Documents whose file left its path: exactly one unmapped file of the
// document's size, named like its file or its title, is it. In another
// document's own folder the library's place wins; elsewhere the document
// follows the file into the place its folders name.
export async function suivreLesDeplacements(scanDonne?: readonly ScanEntry[]): Promise<number> {
  const scan = scanDonne ? scanDonne.filter((e) => !e.nuage) : await scanDuCours();
  const correspondance = await lireCorrespondance();
  const presents = new Set(scan.map((e) => e.rel));
  const mappes = new Set(correspondance.values());
  let suivis = 0;
  for (const [id, rel] of correspondance) {
    const document = vivante("documents", id);
    if (!document || presents.has(rel)) continue;
    const noms = new Set([normaliserTige(tigeDe(nomDuFichier(rel))), normaliserTige(texte(document.title))]);
    const taille = Number(document.size_bytes);
    const candidats = scan.filter(
      (e) =>
        !mappes.has(e.rel) &&
        !estFichierDeTravail(e.rel) &&
        e.size === taille &&
        noms.has(normaliserTige(tigeDe(e.name))),
    );
    if (candidats.length !== 1) continue;
    const trouve = candidats[0]!;
    await poserChemin(id, trouve.rel);
    mappes.add(trouve.rel);
    suivis++;
    const dossier = dossierDe(trouve.rel);
    const chezUnVoisin = [...correspondance].some(
      ([autre, chemin]) =>
        autre !== id && dossierDe(chemin) === dossier && estDossierPropre(dossier, nomDuFichier(chemin)),
    );
    if (chezUnVoisin) {
      console.warn("[docs] fichier égaré chez un voisin, l'app fait foi :", trouve.rel);
      continue;
    }
    const { subjectId, chapterId } = await assurerDestination(destinationDe(trouve.rel));
    await writeRow("documents", id, { subject_id: subjectId, chapter_id: chapterId });
    console.warn("[docs] fichier suivi :", rel, trouve.rel);
  }
  return suivis;
}

export interface DocumentSansFichier {
  docId: string;
  titre: string;
  rel: string | null;
  enRoute: boolean;
}

export async function documentsSansFichier(scanDonne?: readonly ScanEntry[]): Promise<DocumentSansFichier[]> {
  const scan = scanDonne ?? (await vaultScan(COURSES_DIR));
  const presents = new Set(scan.map((e) => e.rel));
  const correspondance = await lireCorrespondance();
  const actif = await iCloudActif();
  const sans: DocumentSansFichier[] = [];
  for (const document of vivantes("documents")) {
    if (texte(document.kind) === "text") continue;
    const rel = correspondance.get(document.id) ?? null;
    if (rel !== null && presents.has(rel)) continue;
    sans.push({
      docId: document.id,
      titre: texteOuNul(document.title)?.trim() || traduire(SANS_TITRE),
      rel,
      enRoute: actif && (await venuDAilleurs(document.id)),
    });
  }
  return sans;
}
