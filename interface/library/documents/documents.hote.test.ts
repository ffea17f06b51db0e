// Documents against the real host: files on disk where the tree says, with
// the bytes given, moved with their companions when the tree or a title
// changes, and the page count read by ranges through the host's file route.
import { createHash } from "node:crypto";
import { existsSync, mkdirSync, readFileSync, readdirSync, renameSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { PDFDocument } from "@cantoo/pdf-lib";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { hoteDuFichier, nouveauCoffre } from "../../essais/coffreEssai";
import { sqlite3 } from "../../essais/hoteEssai";
import { flushLocalWrites } from "../../store/localDB";
import { writeRow } from "../../store/ecriture";
import { api } from "../../shell/api";
import { createChapter, createSemester, createSubject, createYear } from "../arbreDesCours";
import { lireEmpreintes, poserChemin, relForDoc } from "./correspondance";
import { findChangedCourseFiles, reindexChangedFile } from "./editionsExterieures";
import { definirDessinateur, renderFirstPage } from "./vignettes";
import { vaultScan } from "../../hote/commandesHote";
import { comptageEnCours } from "./importation";
import { reconcileCourseFiles } from "./rangement";
import { projeterLesCours, startCourseProjection } from "./projection";

const hote = hoteDuFichier();
let coffre: string;
let base: string;
let physio: string;
let cardio: string;

const sha1 = (octets: Uint8Array) => createHash("sha1").update(octets).digest("hex");
const surDisque = (rel: string) => join(coffre, rel);
const octetsSurDisque = (rel: string) => new Uint8Array(readFileSync(surDisque(rel)));
const fichiersSous = (rel: string) => readdirSync(surDisque(rel), { recursive: true }).map(String).sort();
const octetsAuHasard = (taille: number, graine: number) =>
  Uint8Array.from({ length: taille }, (_, i) => (i * 31 + graine * 17 + ((i >> 7) ^ graine)) & 255);
const fichier = (nom: string, octets: Uint8Array, type = "application/pdf") =>
  new File([octets as Uint8Array<ArrayBuffer>], nom, { type });

async function pdfDePages(pages: number): Promise<Uint8Array> {
  const pdf = await PDFDocument.create();
  for (let i = 0; i < pages; i++) pdf.addPage([200, 200]).drawText(`page ${i + 1}`);
  return pdf.save();
}

beforeEach(async () => {
  ({ coffre, base } = await nouveauCoffre(hote()));
  const annee = await createYear("P2 2025");
  const semestre = await createSemester(annee.id, "S1");
  physio = (await createSubject(semestre.id, "Physio")).id;
  cardio = (await createChapter(physio, "Cardio")).id;
});
afterEach(() => {
  vi.restoreAllMocks();
});

describe("importing a file", () => {
  it("writes its bytes at the path rule's place through the streaming route, maps it, and counts its pages", async () => {
    const octets = await pdfDePages(3);
    const envois: string[] = [];
    const fetchReel = globalThis.fetch;
    vi.spyOn(globalThis, "fetch").mockImplementation((entree, options) => {
      const corps = options?.body;
      envois.push(`${String(entree)} ${typeof corps === "string" ? corps.slice(0, 40) : "<octets>"}`);
      return fetchReel(entree, options);
    });
    const id = await api.uploadDocument(fichier("cours.pdf", octets), {
      subjectId: physio,
      chapterId: cardio,
      titre: "  Cours: 1/2?  ",
    });
    const rel = "Cours/P2 2025/S1/Physio/Cardio/Cours- 1-2-/Cours- 1-2-.pdf";
    expect(sha1(octetsSurDisque(rel))).toBe(sha1(octets));
    expect(envois.some((envoi) => envoi.includes("/__ecrire?rel=") && envoi.endsWith("<octets>"))).toBe(true);
    expect(envois.filter((envoi) => envoi.includes('"cmd":"vault_write"'))).toEqual([]);
    expect(await relForDoc(id)).toBe(rel);

    await expect(comptageEnCours()).resolves.toBe(3);
    await flushLocalWrites();
    expect(
      sqlite3(
        base,
        `SELECT subject_id, chapter_id, group_id, title, kind, mime, size_bytes, original_filename, page_count,
                ocr, position, course_date, r2_key FROM documents WHERE id = '${id}'`,
      ),
    ).toEqual([
      {
        subject_id: physio,
        chapter_id: cardio,
        group_id: null,
        title: "Cours: 1/2?",
        kind: "pdf",
        mime: "application/pdf",
        size_bytes: octets.length,
        original_filename: "cours.pdf",
        page_count: 3,
        ocr: "none",
        position: 1,
        course_date: null,
        r2_key: null,
      },
    ]);
    const meta = (cle: string) =>
      JSON.parse(String(sqlite3(base, `SELECT v FROM _meta WHERE k = '${cle}'`)[0]?.v)) as Record<
        string,
        unknown
      >;
    expect(meta("docFiles")).toEqual({ [id]: rel });
    expect(meta("docFingerprints")).toEqual({ [id]: { size: octets.length, modified: 0 } });
  });

  it("files a document without subject under « Sans matière », an image as pending recognition", async () => {
    const octets = octetsAuHasard(200_000, 1);
    const id = await api.uploadDocument(fichier("Schéma.PNG", octets, ""), {});
    const rel = "Cours/Sans matière/Schéma/Schéma.png";
    expect(sha1(octetsSurDisque(rel))).toBe(sha1(octets));
    expect(await api.listDocuments()).toEqual([
      expect.objectContaining({ id, title: "Schéma", kind: "image", ocr: "pending", chapterId: null }),
    ]);
  });
});

describe("two documents of one title in one place", () => {
  it("each keeps its own file across projections, and renaming one leaves the other's file", async () => {
    const premier = octetsAuHasard(5000, 2);
    const second = octetsAuHasard(6000, 3);
    const a = await api.uploadDocument(fichier("ECG.pdf", premier), { chapterId: cardio });
    const b = await api.uploadDocument(fichier("ECG.pdf", second), { chapterId: cardio });
    const dossier = "Cours/P2 2025/S1/Physio/Cardio/ECG";
    expect([await relForDoc(a), await relForDoc(b)]).toEqual([`${dossier}/ECG.pdf`, `${dossier}/ECG-2.pdf`]);
    writeFileSync(surDisque(`${dossier}/Annoté — ECG-2.pdf`), "copie annotée de b");

    for (const passe of [1, 2]) {
      expect(await reconcileCourseFiles(), `passe ${passe}`).toBe(0);
      expect([await relForDoc(a), await relForDoc(b)]).toEqual([
        `${dossier}/ECG.pdf`,
        `${dossier}/ECG-2.pdf`,
      ]);
      expect(sha1(octetsSurDisque(`${dossier}/ECG-2.pdf`))).toBe(sha1(second));
    }

    await api.updateDocument(a, { title: "ECG normal" });
    expect(await reconcileCourseFiles()).toBe(1);
    expect(await relForDoc(a)).toBe("Cours/P2 2025/S1/Physio/Cardio/ECG normal/ECG normal.pdf");
    expect(sha1(octetsSurDisque(`${dossier}/ECG-2.pdf`))).toBe(sha1(second));
    expect(fichiersSous(dossier)).toEqual(["Annoté — ECG-2.pdf", "ECG-2.pdf"]);
  });
});

describe("files following the tree", () => {
  it("moves a renamed document's folder with its annotated copy named after the new title", async () => {
    const octets = octetsAuHasard(3000, 4);
    const id = await api.uploadDocument(fichier("Souffles.pdf", octets), { chapterId: cardio });
    const ancien = "Cours/P2 2025/S1/Physio/Cardio/Souffles";
    writeFileSync(surDisque(`${ancien}/Annoté — Souffles.pdf`), "annotée");
    writeFileSync(surDisque(`${ancien}/Souffles — notes et erreurs.zip`), "paquet");

    await api.updateDocument(id, { title: "Souffles cardiaques" });
    expect(await reconcileCourseFiles()).toBe(1);
    const nouveau = "Cours/P2 2025/S1/Physio/Cardio/Souffles cardiaques";
    expect(await relForDoc(id)).toBe(`${nouveau}/Souffles cardiaques.pdf`);
    expect(fichiersSous(nouveau)).toEqual([
      "Annoté — Souffles cardiaques.pdf",
      "Souffles cardiaques — notes et erreurs.zip",
      "Souffles cardiaques.pdf",
    ]);
    expect(readFileSync(surDisque(`${nouveau}/Annoté — Souffles cardiaques.pdf`), "utf8")).toBe("annotée");
    expect(sha1(octetsSurDisque(`${nouveau}/Souffles cardiaques.pdf`))).toBe(sha1(octets));
    expect(existsSync(surDisque(ancien))).toBe(false);
  });

  it("keeps an unfiled document in « Extra » below its subject, and moves it into a chapter given to it", async () => {
    const octets = octetsAuHasard(4000, 5);
    const id = await api.uploadDocument(fichier("Rappels.pdf", octets), { subjectId: physio });
    expect(await relForDoc(id)).toBe("Cours/P2 2025/S1/Physio/Rappels/Rappels.pdf");
    const extra = "Cours/P2 2025/S1/Physio/Extra/Rappels";
    // Put there by hand, and followed by the mapping.
    mkdirSync(surDisque(extra), { recursive: true });
    renameSync(surDisque("Cours/P2 2025/S1/Physio/Rappels/Rappels.pdf"), surDisque(`${extra}/Rappels.pdf`));
    await poserChemin(id, `${extra}/Rappels.pdf`);

    expect(await reconcileCourseFiles()).toBe(0);
    expect(await relForDoc(id)).toBe(`${extra}/Rappels.pdf`);

    await api.updateDocument(id, { chapterId: cardio });
    expect(await reconcileCourseFiles()).toBe(1);
    const rel = "Cours/P2 2025/S1/Physio/Cardio/Rappels/Rappels.pdf";
    expect(await relForDoc(id)).toBe(rel);
    expect(sha1(octetsSurDisque(rel))).toBe(sha1(octets));
  });

  it("projects after changes settle: a renamed chapter takes its documents along", async () => {
    const id = await api.uploadDocument(fichier("Valves.pdf", octetsAuHasard(1000, 6)), {
      chapterId: cardio,
    });
    const arreter = startCourseProjection();
    try {
      await projeterLesCours();
      await api.renameChapter(cardio, "Cardiologie");
      const rel = "Cours/P2 2025/S1/Physio/Cardiologie/Valves/Valves.pdf";
      await vi.waitFor(() => expect(existsSync(surDisque(rel))).toBe(true), { timeout: 8000, interval: 100 });
      await vi.waitFor(async () => expect(await relForDoc(id)).toBe(rel), { timeout: 2000 });
      expect(existsSync(surDisque("Cours/P2 2025/S1/Physio/Cardio"))).toBe(false);
    } finally {
      arreter();
    }
  });
});

describe("deleting a document", () => {
  it("leaves a file another document still uses, and removes it with the last one", async () => {
    const octets = octetsAuHasard(2000, 7);
    const a = await api.uploadDocument(fichier("Partagé.pdf", octets), { chapterId: cardio });
    const rel = (await relForDoc(a))!;
    await writeRow("documents", "b-meme-fichier", {
      chapter_id: cardio,
      subject_id: physio,
      title: "Partagé",
    });
    await poserChemin("b-meme-fichier", rel);
    await api.reorderDocuments(["b-meme-fichier", a]);

    await api.deleteDocument("b-meme-fichier");
    expect(sha1(octetsSurDisque(rel))).toBe(sha1(octets));
    expect(await relForDoc("b-meme-fichier")).toBeNull();
    expect((await api.listDocuments({ chapterId: cardio })).map((d) => d.id)).toEqual([a]);

    await api.deleteDocument(a);
    expect(existsSync(surDisque(rel))).toBe(false);
    expect(await api.listDocuments({ chapterId: cardio })).toEqual([]);
  });
});

describe("files edited outside the app", () => {
  it("completes a fingerprint on first sight, then tells an edit and takes it in again", async () => {
    const id = await api.uploadDocument(fichier("Poly.pdf", await pdfDePages(1)), { chapterId: cardio });
    await comptageEnCours();
    const rel = (await relForDoc(id))!;
    expect(await findChangedCourseFiles(await vaultScan("Cours"))).toEqual([]);
    expect((await lireEmpreintes()).get(id)?.modified).toBeGreaterThan(0);
    expect(await findChangedCourseFiles(await vaultScan("Cours"))).toEqual([]);

    const dessins: string[] = [];
    definirDessinateur(async (url) => {
      dessins.push(url);
      return `data:image/jpeg;base64,${btoa(String(dessins.length))}`;
    });
    const premiereVignette = await renderFirstPage("adresse", id);
    expect(await renderFirstPage("adresse", id)).toBe(premiereVignette);

    const edite = await pdfDePages(4);
    writeFileSync(surDisque(rel), edite);
    const [modifie, ...reste] = await findChangedCourseFiles(await vaultScan("Cours"));
    expect(reste).toEqual([]);
    expect(modifie).toMatchObject({ docId: id, rel, nouvelleTaille: edite.length });
    await reindexChangedFile(modifie!);
    expect(await findChangedCourseFiles(await vaultScan("Cours"))).toEqual([]);
    // The edited file's first page is drawn again.
    expect(await renderFirstPage("adresse", id)).not.toBe(premiereVignette);
    expect(dessins).toHaveLength(2);
    definirDessinateur(null);
    await flushLocalWrites();
    expect(sqlite3(base, `SELECT size_bytes, page_count FROM documents WHERE id = '${id}'`)).toEqual([
      { size_bytes: edite.length, page_count: 4 },
    ]);
  });

  it("tells a file edited before it was ever observed by its size", async () => {
    const id = await api.uploadDocument(fichier("Brouillon.pdf", octetsAuHasard(100, 8)), {
      subjectId: physio,
    });
    writeFileSync(surDisque((await relForDoc(id))!), octetsAuHasard(150, 8));
    expect(await findChangedCourseFiles(await vaultScan("Cours"))).toEqual([
      expect.objectContaining({ docId: id, ancienneTaille: 100, nouvelleTaille: 150 }),
    ]);
  });
});
