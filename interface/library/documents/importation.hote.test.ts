// Importing through the real host: a file picked with the host's chooser is
// copied by the host to the path rule's place, byte for byte, with its
// progress heard; a course archive's files land in the subjects and groups
// it names.
import { createHash } from "node:crypto";
import { mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { zipSync } from "fflate";
import { afterAll, beforeAll, beforeEach, describe, expect, it } from "vitest";
import { nouveauCoffre } from "../../essais/coffreEssai";
import { demarrerHote, sqlite3, type HoteEssai } from "../../essais/hoteEssai";
import { choisirFichiers, type AvanceeImport } from "../../hote/commandesHote";
import { flushLocalWrites, magasinDeLaFenetre } from "../../store/localDB";
import { vivantes } from "../../store/ecriture";
import { createChapter, createSemester, createSubject, createYear } from "../arbreDesCours";
import { lireArchiveDeCours } from "./archiveDeCours";
import { relForDoc } from "./correspondance";
import { comptageEnCours, importDocument } from "./importation";
import { importerLArchive, octetsDeLArchive } from "./importationDArchive";

const sha1 = (octets: Uint8Array) => createHash("sha1").update(octets).digest("hex");
const octetsAuHasard = (taille: number, graine: number) =>
  Uint8Array.from({ length: taille }, (_, i) => (i * 31 + graine * 17 + ((i >> 9) ^ graine)) & 255);

let hote: HoteEssai;
let dehors: string;
let coffre: string;
let base: string;
let semestre: string;
let cardio: string;
let physio: string;
const choisi = octetsAuHasard(3 * 1024 * 1024 + 5, 7);
const parLArchive = octetsAuHasard(40_000, 9);
const archiveChoisie = zipSync({
  "Cours/Anatomie/Os/Fémur.docx": parLArchive,
  "Cours/.DS_Store": octetsAuHasard(8, 1),
});

beforeAll(async () => {
  dehors = mkdtempSync(join(tmpdir(), "orbilane-choix-"));
  writeFileSync(join(dehors, "Cours: 1-2?.pdf"), choisi);
  writeFileSync(join(dehors, "Cours.zip"), archiveChoisie);
  hote = await demarrerHote({
    ORBILANE_FICHIERS_ESSAI: `${join(dehors, "Cours: 1-2?.pdf")}\n${join(dehors, "Cours.zip")}`,
  });
});
afterAll(async () => {
  magasinDeLaFenetre().fermerPont();
  await hote.arreter();
  rmSync(dehors, { recursive: true, force: true });
});
beforeEach(async () => {
  ({ coffre, base } = await nouveauCoffre(hote));
  const annee = await createYear("P2 2025");
  semestre = (await createSemester(annee.id, "S1")).id;
  physio = (await createSubject(semestre, "Physio")).id;
  cardio = (await createChapter(physio, "Cardio")).id;
});

describe("a file picked through the host's chooser", () => {
  it("is copied by the host to the path rule's place with the same bytes, and its progress heard", async () => {
    const choix = await choisirFichiers("Importer des polys");
    expect(choix?.map((c) => [c.nom, c.taille])).toEqual([
      ["Cours: 1-2?.pdf", choisi.length],
      ["Cours.zip", archiveChoisie.length],
    ]);
    const avancees: AvanceeImport[] = [];
    const id = await importDocument(choix![0]!, { chapterId: cardio }, (a) => avancees.push(a));
    const rel = "Cours/P2 2025/S1/Physio/Cardio/Cours- 1-2-/Cours- 1-2-.pdf";
    expect(await relForDoc(id)).toBe(rel);
    expect(sha1(readFileSync(join(coffre, rel)))).toBe(sha1(choisi));
    // Not a real PDF: no page count comes back.
    await expect(comptageEnCours()).resolves.toBeNull();
    expect(avancees.at(-1)).toEqual({ faits: choisi.length, total: choisi.length });
    await flushLocalWrites();
    expect(
      sqlite3(
        base,
        `SELECT subject_id, chapter_id, title, kind, mime, size_bytes, original_filename FROM documents`,
      ),
    ).toEqual([
      {
        subject_id: physio,
        chapter_id: cardio,
        title: "Cours: 1-2?",
        kind: "pdf",
        mime: "application/pdf",
        size_bytes: choisi.length,
        original_filename: "Cours: 1-2?.pdf",
      },
    ]);
  });
});

describe("a course archive", () => {
  it("picked through the host's chooser, is read from a working copy the host makes, then removed", async () => {
    const choix = await choisirFichiers("Importer des polys");
    const octets = await octetsDeLArchive(choix![1]!);
    expect(sha1(octets)).toBe(sha1(archiveChoisie));
    expect(readdirSync(join(coffre, ".import"))).toEqual([]);
    const plan = lireArchiveDeCours(octets, choix![1]!.nom);
    const [id] = await importerLArchive(octets, plan, semestre);
    const rel = "Cours/P2 2025/S1/Anatomie/Os/Fémur/Fémur.docx";
    expect(await relForDoc(id!)).toBe(rel);
    expect(sha1(readFileSync(join(coffre, rel)))).toBe(sha1(parLArchive));
  });

  it("puts each file where its subject and group say, with its own bytes", async () => {
    const ecg = octetsAuHasard(70_000, 1);
    const enzymes = octetsAuHasard(50_000, 2);
    const octets = zipSync({
      "Cours/physio/Cardio/Rythme/ECG.pdf": ecg,
      "Cours/Biochimie/Enzymes.docx": enzymes,
      "__MACOSX/Cours/._ECG.pdf": octetsAuHasard(10, 3),
    });
    const plan = lireArchiveDeCours(octets, "Cours.zip");
    expect(plan.ignores).toBe(1);
    const ids = await importerLArchive(octets, plan, semestre);
    await comptageEnCours();
    const rels = await Promise.all(ids.map(relForDoc));
    expect(rels).toEqual([
      "Cours/P2 2025/S1/Physio/Cardio · Rythme/ECG/ECG.pdf",
      "Cours/P2 2025/S1/Biochimie/Enzymes/Enzymes.docx",
    ]);
    expect(rels.map((rel) => sha1(readFileSync(join(coffre, rel!))))).toEqual([sha1(ecg), sha1(enzymes)]);
    expect(vivantes("subjects").map((m) => m.name)).toEqual(["Physio", "Biochimie"]);
  });
});
