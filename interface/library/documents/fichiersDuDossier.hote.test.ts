// Files put in the course folder outside the app, against the real host:
// new ones found with where they belong, copies and a document's own file
// told apart, new ones adopted (levels created as named), moved ones
// followed, and documents whose file is gone listed.
import { mkdirSync, renameSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { beforeEach, describe, expect, it } from "vitest";
import { hoteDuFichier, nouveauCoffre } from "../../essais/coffreEssai";
import { vivante, vivantes } from "../../store/ecriture";
import { api } from "../../shell/api";
import { createChapter, createSemester, createSubject, createYear } from "../arbreDesCours";
import { relForDoc } from "./correspondance";
import {
  adoptCourseFile,
  documentsSansFichier,
  findUnknownCourseFiles,
  suivreLesDeplacements,
} from "./fichiersDuDossier";

const hote = hoteDuFichier();
let coffre: string;
let physio: string;
let cardio: string;

const octets = (taille: number, graine: number) =>
  Uint8Array.from({ length: taille }, (_, i) => (i * 13 + graine) & 255);
function poser(rel: string, contenu: Uint8Array) {
  mkdirSync(dirname(join(coffre, rel)), { recursive: true });
  writeFileSync(join(coffre, rel), contenu);
}

beforeEach(async () => {
  ({ coffre } = await nouveauCoffre(hote()));
  const annee = await createYear("P2 2025");
  const semestre = await createSemester(annee.id, "S1");
  physio = (await createSubject(semestre.id, "Physio")).id;
  cardio = (await createChapter(physio, "Cardio")).id;
});

async function importer(nom: string, contenu: Uint8Array) {
  const id = await api.uploadDocument(new File([contenu as Uint8Array<ArrayBuffer>], nom), {
    subjectId: physio,
    chapterId: cardio,
  });
  return { id, rel: (await relForDoc(id))! };
}

describe("the course folder's unknown files", () => {
  it("tells new files, copies of each other, known documents and a document's lost file apart", async () => {
    const ecg = octets(3000, 1);
    const { rel: relEcg } = await importer("ECG.pdf", ecg);
    const { id: idSouffle, rel: relSouffle } = await importer("Souffles.pdf", octets(2000, 2));
    // The second document's file is gone from its place.
    renameSync(join(coffre, relSouffle), join(coffre, "Cours/ailleurs.bin"));

    poser("Cours/P2 2025/S1/Physio/Cardio/ecg.pdf", ecg); // the same as a known one
    poser("Cours/Physio/Néphrons.pdf", octets(1200, 3)); // new, unfiled in Physio
    poser("Cours/Physio/Rein/Néphron.pdf", octets(1200, 3)); // a copy of it, in a new group
    poser("Cours/Souffles.pdf", octets(2000, 2)); // the lost file, renamed elsewhere
    // All levels new; the last folder is the document's own, no level.
    poser("Cours/P3/S5/Pharmaco/Antalgiques/Paracétamol/Paracétamol.pdf", octets(900, 4));
    poser("Cours/vide.pdf", new Uint8Array()); // no key: never a duplicate
    poser(`${relEcg.replace(/\.pdf$/, "")} — notes et erreurs.zip`, octets(50, 5)); // working file

    const inconnus = await findUnknownCourseFiles();
    const vu = Object.fromEntries(
      inconnus.map((f) => [
        f.rel,
        [
          f.doublon?.genre ?? null,
          f.doublon?.chemin ?? null,
          f.destination.plan.libelle,
          f.destination.nouveau,
        ],
      ]),
    );
    expect(vu).toEqual({
      "Cours/P2 2025/S1/Physio/Cardio/ecg.pdf": ["connu", relEcg, "Physio › Cardio", false],
      "Cours/Physio/Néphrons.pdf": [null, null, "Physio", false],
      "Cours/Physio/Rein/Néphron.pdf": ["copie", "Cours/Physio/Néphrons.pdf", "Physio › Rein", true],
      "Cours/Souffles.pdf": ["égaré", relSouffle, "Sans matière", false],
      "Cours/P3/S5/Pharmaco/Antalgiques/Paracétamol/Paracétamol.pdf": [
        null,
        null,
        "Pharmaco › Antalgiques",
        true,
      ],
      "Cours/vide.pdf": [null, null, "Sans matière", false],
      "Cours/ailleurs.bin": [null, null, "Sans matière", false],
    });
    // The subject of "Physio/Rein" is the existing Physio, within any semester.
    const rein = inconnus.find((f) => f.rel === "Cours/Physio/Rein/Néphron.pdf")!;
    expect([rein.destination.subjectId, rein.destination.chapterId]).toEqual([physio, null]);

    // Adopting: a duplicate is refused, the others become documents.
    const copie = inconnus.find((f) => f.doublon?.genre === "copie")!;
    await expect(adoptCourseFile(copie)).rejects.toThrow(
      "« Néphron.pdf » est déjà dans l'app (Cours/Physio/Néphrons.pdf)",
    );
    const idNephron = await adoptCourseFile(inconnus.find((f) => f.rel === "Cours/Physio/Néphrons.pdf")!);
    const antalgiques = await adoptCourseFile(inconnus.find((f) => f.rel.endsWith("Paracétamol.pdf"))!);
    const lignes = [idNephron, antalgiques].map((id) => vivante("documents", id)!);
    expect(lignes.map((l) => [l.title, l.size_bytes, l.kind])).toEqual([
      ["Néphrons", 1200, "pdf"],
      ["Paracétamol", 900, "pdf"],
    ]);
    const chapitre = (id: string) => vivante("chapters", String(vivante("documents", id)!.chapter_id));
    expect([
      vivante("documents", idNephron)?.subject_id,
      vivante("documents", idNephron)?.chapter_id,
    ]).toEqual([physio, null]);
    // Year, semester, subject and group created as the folders name them.
    const groupe = chapitre(antalgiques)!;
    const matiere = vivante("subjects", String(groupe.subject_id))!;
    const semestre = vivante("semesters", String(matiere.semester_id))!;
    const annee = vivante("academic_years", String(semestre.year_id))!;
    expect([annee.label, semestre.label, matiere.name, groupe.name]).toEqual([
      "P3",
      "S5",
      "Pharmaco",
      "Antalgiques",
    ]);
    expect(await relForDoc(idNephron)).toBe("Cours/Physio/Néphrons.pdf");
    // Adopted files are known from now on.
    const apres = await findUnknownCourseFiles();
    expect(apres.map((f) => f.rel)).not.toContain("Cours/Physio/Néphrons.pdf");
    expect(apres.find((f) => f.rel === "Cours/Physio/Rein/Néphron.pdf")?.doublon).toEqual({
      genre: "connu",
      chemin: "Cours/Physio/Néphrons.pdf",
    });

    // The lost file is listed, then followed where it now is.
    expect((await documentsSansFichier()).map((d) => [d.titre, d.rel, d.enRoute])).toEqual([
      ["Souffles", relSouffle, false],
    ]);
    expect(await suivreLesDeplacements()).toBe(1);
    expect(await relForDoc(idSouffle)).toBe("Cours/Souffles.pdf");
    // At the root of "Cours" the file names no subject: the document is unfiled.
    expect([vivante("documents", idSouffle)?.subject_id ?? null]).toEqual([null]);
    expect(await documentsSansFichier()).toEqual([]);
  });

  it("re-attaches a mapped file renamed with a number in its own folder", async () => {
    const { id, rel } = await importer("Rythme.pdf", octets(800, 7));
    const numerote = rel.replace(/Rythme\.pdf$/, "Rythme-2.pdf");
    renameSync(join(coffre, rel), join(coffre, numerote));
    expect(await findUnknownCourseFiles()).toEqual([]);
    expect(await relForDoc(id)).toBe(numerote);
    expect(vivantes("documents")).toHaveLength(1);
  });
});
