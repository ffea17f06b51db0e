// Opening documents against the real host: the file's address served by
// ranges, the system opener, the byte cache when the vault has no file, and
// a vault inside iCloud Drive whose files are still on their way.
import { mkdirSync, mkdtempSync, readFileSync, rmSync, unlinkSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { IDBFactory } from "fake-indexeddb";
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it } from "vitest";
import { nouveauCoffre, ouvrirLeMagasin } from "../../essais/coffreEssai";
import { demarrerHote, type HoteEssai } from "../../essais/hoteEssai";
import { cacheBlob, definirFabriqueCache } from "../../store/cacheOctets";
import { magasinDeLaFenetre, modifierMeta } from "../../store/localDB";
import { api } from "../../shell/api";
import { relForDoc } from "./correspondance";
import { definirAttenteICloud } from "./iCloudDesDocuments";
import { documentAvailableOffline, documentUrl, openDocument } from "./ouvertureDuDocument";
import { documentsRemis } from "./remisPourEdition";

let hote: HoteEssai;
let conteneur: string;
let journalDeLOuvreur: string;

beforeAll(async () => {
  conteneur = mkdtempSync(join(tmpdir(), "orbilane-icloud-"));
  journalDeLOuvreur = join(conteneur, "..", `ouvertures-${process.pid}-${Date.now()}.txt`);
  writeFileSync(journalDeLOuvreur, "");
  hote = await demarrerHote({ ORBILANE_ICLOUD_ESSAI: conteneur, ORBILANE_OUVREUR_ESSAI: journalDeLOuvreur });
});
afterAll(async () => {
  magasinDeLaFenetre().fermerPont();
  await hote?.arreter();
  rmSync(conteneur, { recursive: true, force: true });
  rmSync(journalDeLOuvreur, { force: true });
});
beforeEach(() => {
  definirFabriqueCache(new IDBFactory());
  writeFileSync(journalDeLOuvreur, "");
});
afterEach(() => definirAttenteICloud(null));

const octetsPdf = (graine: number) => new TextEncoder().encode(`%PDF-1.4\n% essai ${graine}\n%%EOF\n`);
const fichier = (nom: string, octets: Uint8Array) =>
  new File([octets as Uint8Array<ArrayBuffer>], nom, { type: "application/pdf" });
const ouvertures = () =>
  readFileSync(journalDeLOuvreur, "utf8").trim().split("\n").filter(Boolean).map(decodeURI);

async function importer(coffre: string, titre: string, graine = 1) {
  const octets = octetsPdf(graine);
  const id = await api.uploadDocument(fichier("cours.pdf", octets), { titre });
  const rel = await relForDoc(id);
  if (rel === null) throw new Error("sans chemin");
  return { id, octets, rel, surDisque: join(coffre, rel) };
}

const octetsDe = async (adresse: string) => new Uint8Array(await (await fetch(adresse)).arrayBuffer());

describe("a vault outside iCloud", () => {
  let coffre: string;
  beforeEach(async () => {
    ({ coffre } = await nouveauCoffre(hote));
  });

  it("shows the vault file from its address and opens it with the system's application", async () => {
    const { id, octets, surDisque } = await importer(coffre, "Cardio");
    const adresse = await documentUrl({ id, title: "Cardio" });
    expect(adresse).toMatch(/^http:\/\/127\.0\.0\.1:\d+\//);
    expect(await octetsDe(adresse)).toEqual(octets);
    expect(await documentAvailableOffline(id)).toBe(true);
    await openDocument({ id, title: "Cardio" });
    expect(ouvertures()).toEqual([`ouvrir file://${surDisque}`]);
    expect(documentsRemis()).toContain(id);
  });

  it("without its file, falls back on the byte cache, and says so when that is empty too", async () => {
    const { id, surDisque } = await importer(coffre, "Rein");
    unlinkSync(surDisque);
    expect(await documentAvailableOffline(id)).toBe(false);
    await expect(documentUrl({ id })).rejects.toThrow("Ce document n'est pas sur cet ordinateur.");
    await expect(openDocument({ id })).rejects.toThrow("Ce document n'est pas sur cet ordinateur.");
    expect(ouvertures()).toEqual([]);

    await cacheBlob(`doc:${id}`, new Blob([new Uint8Array([1, 2, 3])], { type: "application/pdf" }));
    expect(await documentAvailableOffline(id)).toBe(true);
    const adresse = await documentUrl({ id });
    expect(adresse).toMatch(/^blob:/);
    expect([...(await octetsDe(adresse))]).toEqual([1, 2, 3]);
  });
});

describe("a vault inside iCloud Drive", () => {
  let coffre: string;
  let numero = 0;
  beforeEach(async () => {
    coffre = join(conteneur, `Orbilane-${++numero}`);
    mkdirSync(coffre, { recursive: true });
    await ouvrirLeMagasin(coffre);
  });

  it("waits for a file iCloud is still bringing, then shows it", async () => {
    const { id, octets, rel, surDisque } = await importer(coffre, "Pneumo");
    unlinkSync(surDisque);
    const nom = rel.slice(rel.lastIndexOf("/") + 1);
    const repere = join(surDisque, "..", `.${nom}.icloud`);
    writeFileSync(repere, "");
    definirAttenteICloud(20);
    const arrivee = setTimeout(() => {
      writeFileSync(surDisque, octets);
      unlinkSync(repere);
    }, 600);
    try {
      expect(await octetsDe(await documentUrl({ id, title: "Pneumo" }))).toEqual(octets);
    } finally {
      clearTimeout(arrivee);
    }
  });

  it("tells a file that did not come down in time, by the document's title", async () => {
    const { id, rel, surDisque } = await importer(coffre, "Neuro");
    unlinkSync(surDisque);
    writeFileSync(join(surDisque, "..", `.${rel.slice(rel.lastIndexOf("/") + 1)}.icloud`), "");
    definirAttenteICloud(1);
    const attendu =
      "« Neuro » est dans ton iCloud mais n'a pas encore été téléchargé sur cet appareil. Vérifie ta connexion, puis réessaie.";
    await expect(documentUrl({ id, title: "Neuro" })).rejects.toThrow(attendu);
    await expect(openDocument({ id, title: "Neuro" })).rejects.toThrow(attendu);
    expect(ouvertures()).toEqual([]);
  });

  it("a document from the other device whose file has not arrived is not available, even from the cache", async () => {
    const { id, surDisque } = await importer(coffre, "Hémato");
    unlinkSync(surDisque);
    await cacheBlob(`doc:${id}`, new Blob([new Uint8Array([9])]));
    definirAttenteICloud(1);
    expect(await documentAvailableOffline(id)).toBe(true);
    await modifierMeta("lien.docsVenus", () => [id]);
    expect(await documentAvailableOffline(id)).toBe(false);
    await expect(documentUrl({ id })).rejects.toThrow(
      "Ce poly vient de ton autre appareil et son fichier n'est pas encore arrivé par iCloud.",
    );
  });

  it("a missing file that arrives while waited for is opened as the vault file", async () => {
    const { id, octets, surDisque } = await importer(coffre, "Endoc");
    unlinkSync(surDisque);
    definirAttenteICloud(20);
    const arrivee = setTimeout(() => writeFileSync(surDisque, octets), 600);
    try {
      await openDocument({ id, title: "Endoc" });
    } finally {
      clearTimeout(arrivee);
    }
    expect(ouvertures()).toEqual([`ouvrir file://${surDisque}`]);
    expect(documentsRemis()).toContain(id);
  });
});
