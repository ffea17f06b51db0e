// Documents handed out for outside editing, against the real host: when the
// window comes back, a file saved meanwhile is taken in again and announced;
// a document not handed out, or unchanged, is left alone.
import { readFileSync, unlinkSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { PDFDocument } from "@cantoo/pdf-lib";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { hoteDuFichier, nouveauCoffre } from "../../essais/coffreEssai";
import { sqlite3 } from "../../essais/hoteEssai";
import { flushLocalWrites } from "../../store/localDB";
import { api } from "../../shell/api";
import { relForDoc } from "./correspondance";
import { comptageEnCours } from "./importation";
import { documentsRemis, remettrePourEdition } from "./remisPourEdition";
import {
  EVENEMENT_DOCUMENTS_REPRIS,
  startExternalEditWatch,
  verifierLesRemis,
  type DocumentRepris,
} from "./repriseApresEdition";

const hote = hoteDuFichier();
let coffre: string;
let base: string;

// The window the watch listens to: focus and visibility are raised by hand.
const fenetre = new EventTarget();
const page = Object.assign(new EventTarget(), { visibilityState: "visible" });
let arreter: () => void;
let annonces: DocumentRepris[][] = [];
const noter = (e: Event) => annonces.push((e as CustomEvent<DocumentRepris[]>).detail);
fenetre.addEventListener(EVENEMENT_DOCUMENTS_REPRIS, noter);

beforeEach(async () => {
  ({ coffre, base } = await nouveauCoffre(hote()));
  vi.stubGlobal("window", fenetre);
  vi.stubGlobal("document", page);
  annonces = [];
  arreter = startExternalEditWatch();
});
afterEach(() => {
  arreter();
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

async function pdfDePages(pages: number): Promise<Uint8Array> {
  const pdf = await PDFDocument.create();
  for (let i = 0; i < pages; i++) pdf.addPage([200, 200]).drawText(`page ${i + 1}`);
  return pdf.save();
}

async function importer(titre: string) {
  const octets = await pdfDePages(2);
  const id = await api.uploadDocument(
    new File([octets as Uint8Array<ArrayBuffer>], "c.pdf", { type: "application/pdf" }),
    {
      titre,
    },
  );
  await comptageEnCours();
  const rel = (await relForDoc(id)) ?? "";
  return { id, surDisque: join(coffre, rel) };
}

// A return to the window, then the end of the check it started.
async function revenir(comment: "focus" | "visibilitychange"): Promise<void> {
  (comment === "focus" ? fenetre : page).dispatchEvent(new Event(comment));
  await verifierLesRemis();
  await flushLocalWrites();
}

const enBase = (id: string) =>
  sqlite3(base, `SELECT size_bytes, page_count FROM documents WHERE id = '${id}'`)[0];

describe("the outside-edit watch", () => {
  it("takes in a file saved by another application and announces it, and only that one", async () => {
    const ouvert = await importer("Cardio");
    const autre = await importer("Rein");
    remettrePourEdition(ouvert.id);
    expect(documentsRemis()).toEqual([ouvert.id]);
    const cinqPages = await pdfDePages(5);
    writeFileSync(ouvert.surDisque, cinqPages);
    writeFileSync(autre.surDisque, await pdfDePages(4));

    await revenir("focus");
    expect(annonces).toEqual([[{ docId: ouvert.id, titre: "Cardio" }]]);
    expect(enBase(ouvert.id)).toEqual({ size_bytes: cinqPages.length, page_count: 5 });
    expect(enBase(autre.id)).toEqual({ size_bytes: expect.any(Number), page_count: 2 });
    expect(readFileSync(ouvert.surDisque).length).toBe(cinqPages.length);

    // Nothing changed since: nothing more is announced.
    annonces.length = 0;
    await revenir("visibilitychange");
    expect(annonces).toEqual([]);
  });

  it("logs a check that fails, and goes on at the next return", async () => {
    const { id, surDisque } = await importer("Pneumo");
    remettrePourEdition(id);
    const avertir = vi.spyOn(console, "warn").mockImplementation(() => undefined);
    vi.stubGlobal("fetch", () => Promise.reject(new Error("pont coupé")));
    await revenir("focus");
    expect(avertir).toHaveBeenCalledWith("[docs] reprise après édition extérieure", expect.anything());
    vi.unstubAllGlobals();
    vi.stubGlobal("window", fenetre);
    vi.stubGlobal("document", page);
    writeFileSync(surDisque, await pdfDePages(3));
    await revenir("focus");
    expect(annonces).toEqual([[{ docId: id, titre: "Pneumo" }]]);
  });

  it("lets go of a document whose file is gone", async () => {
    const { id, surDisque } = await importer("Neuro");
    remettrePourEdition(id);
    unlinkSync(surDisque);
    await revenir("focus");
    expect(annonces).toEqual([]);
    expect(documentsRemis()).not.toContain(id);
  });
});
