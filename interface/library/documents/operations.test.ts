// Without the native host the bytes go to the byte cache: the rows, their
// order and their listing are the same.
import { beforeEach, describe, expect, it, vi } from "vitest";
import { creerBackendMemoire } from "../../store/backendMemoire";
import { writeRow } from "../../store/ecriture";
import { localDB, magasinDeLaFenetre } from "../../store/localDB";
import {
  deleteDocument,
  listDocuments,
  reorderDocuments,
  updateDocument,
  uploadDocument,
} from "./operations";
import { poserPassages } from "./passages";

const fichier = (nom: string, type = "") => new File([new Uint8Array([1, 2, 3])], nom, { type });

beforeEach(async () => {
  await magasinDeLaFenetre().charger(creerBackendMemoire());
  await writeRow("subjects", "m", { name: "Physio" });
  await writeRow("chapters", "c", { subject_id: "m", name: "Cardio" });
  vi.useFakeTimers({ toFake: ["Date"] });
  vi.setSystemTime(new Date("2026-10-25T01:30:00.000Z"));
});

describe("documents without the native host", () => {
  it("places, titles and lists imports", async () => {
    const a = await uploadDocument(fichier("ECG.pdf"), { chapterId: "c" });
    const b = await uploadDocument(fichier("notes.md"), { chapterId: "c", titre: "  Mes notes " });
    const c = await uploadDocument(fichier("photo", "image/jpeg"), { subjectId: "m", groupId: "g" });
    const d = await uploadDocument(fichier(".profil"), {});
    expect((await listDocuments({ chapterId: "c" })).map((x) => [x.title, x.kind])).toEqual([
      ["ECG", "pdf"],
      ["Mes notes", "text"],
    ]);
    expect(localDB.getSync("documents", a)).toMatchObject({ subject_id: "m", position: 1, ocr: "none" });
    expect(localDB.getSync("documents", b)).toMatchObject({ position: 2, mime: "text/markdown" });
    expect(await listDocuments({ subjectId: "m" })).toEqual([
      {
        id: c,
        title: "photo",
        kind: "image",
        chapterId: null,
        groupId: "g",
        courseDate: null,
        pageCount: null,
        sizeBytes: 3,
        importedAt: "2026-10-25T01:30:00.000Z",
        ocr: "pending",
      },
    ]);
    expect(localDB.getSync("documents", c)).toMatchObject({ position: 1 });
    expect(localDB.getSync("documents", d)).toMatchObject({
      title: ".profil",
      subject_id: null,
      kind: "other",
    });
    expect((await listDocuments()).length).toBe(4);
  });

  it("edits only the given fields, orders, and deletes with the passes", async () => {
    const a = await uploadDocument(fichier("A.pdf"), { chapterId: "c" });
    const b = await uploadDocument(fichier("B.pdf"), { chapterId: "c" });
    await updateDocument(a, { title: "A'" });
    expect(localDB.getSync("documents", a)).toMatchObject({ title: "A'", chapter_id: "c", subject_id: "m" });
    await updateDocument(a, { chapterId: null });
    expect(localDB.getSync("documents", a)).toMatchObject({ title: "A'", chapter_id: null, subject_id: "m" });
    await updateDocument(a, { chapterId: "c" });
    await reorderDocuments([b, a]);
    expect((await listDocuments({ chapterId: "c" })).map((x) => x.id)).toEqual([b, a]);
    const suivant = await uploadDocument(fichier("C.pdf"), { chapterId: "c" });
    expect(localDB.getSync("documents", suivant)).toMatchObject({ position: 2 });
    await deleteDocument(suivant);
    await poserPassages(b, 2, null);
    await deleteDocument(b);
    expect((await listDocuments({ chapterId: "c" })).map((x) => x.id)).toEqual([a]);
    expect(localDB.getAllSync("doc_passes")).toEqual([]);
  });
});
