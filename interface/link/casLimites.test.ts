// The named edge cases of journal synchronisation, device against device.

import { beforeEach, describe, expect, it, vi } from "vitest";
import { CLE_LUS } from "./fenetres";
import { cleLigne } from "./horloges";
import { lirePaquet, nomDePaquet, prefixeDeNoms } from "./paquets";
import { isoDe } from "./versions";
import { AppareilEssai, T0 } from "../essais/lien/appareilEssai";
import { DossierJournal } from "../essais/lien/dossierJournal";

async function echanger(...appareils: AppareilEssai[]): Promise<void> {
  for (const a of appareils) await a.lien.vider();
  for (const a of appareils) await a.lien.tirer();
}

function paquet(appareil: string, ops: unknown[], v = 1): string {
  return JSON.stringify({ v, appareil, nom: appareil, ecrit: isoDe(T0), ops });
}

let dossier: DossierJournal;
let a: AppareilEssai;
let b: AppareilEssai;

beforeEach(() => {
  vi.spyOn(console, "warn").mockImplementation(() => undefined);
  dossier = new DossierJournal();
  a = new AppareilEssai("A", dossier);
  b = new AppareilEssai("B", dossier);
});

describe("une modification contre une suppression", () => {
  it.each([
    ["plus tardive : la ligne disparaît des deux côtés", 2_000, undefined],
    ["plus ancienne : les deux gardent la modification", -2_000, { id: "n1", deck_id: "modifie" }],
  ])("suppression %s", async (_cas, ecartSuppression, attendu) => {
    await a.ecrire("notes", { id: "n1", deck_id: "d" });
    await echanger(a, b);
    a.maintenant = T0 + 10_000;
    await a.ecrire("notes", { id: "n1", deck_id: "modifie" });
    b.maintenant = T0 + 10_000 + ecartSuppression;
    await b.supprimer("notes", "n1");
    await echanger(a, b);
    await echanger(a, b);
    for (const x of [a, b]) {
      if (attendu) expect(x.ligne("notes", "n1")).toMatchObject(attendu);
      else expect(x.ligne("notes", "n1")).toBeUndefined();
    }
  });
});

it("une même version au contenu différent : chacun garde le contenu canonique le plus grand", async () => {
  await a.ecrire("notes", { id: "n1", deck_id: "aaa" });
  await b.ecrire("notes", { id: "n1", deck_id: "zzz" });
  await echanger(a, b);
  expect(a.ligne("notes", "n1")).toEqual(b.ligne("notes", "n1"));
  expect(a.ligne("notes", "n1")?.deck_id).toBe("zzz");
});

describe("une mise à jour pas plus récente qu'une suppression connue est ignorée, ligne absente ou non", () => {
  it.each([
    ["antérieure", -1, false],
    ["au même instant", 0, false],
    ["postérieure", 1, true],
  ])("mise à jour %s", async (_cas, ecart, appliquee) => {
    const tSuppression = T0 + 5_000;
    dossier.ecrire("C", "p0.zst", paquet("C", [{ t: "del", table: "notes", id: "n1", at: tSuppression }]));
    expect((await b.lien.tirer()).appliquees).toBe(0);
    const row = { id: "n1", deck_id: "tard", updated_at: isoDe(tSuppression + ecart), deleted_at: null };
    dossier.ecrire("C", "p1.zst", paquet("C", [{ t: "put", table: "notes", row, at: tSuppression + ecart }]));
    const bilan = await b.lien.tirer();
    expect(bilan.appliquees).toBe(appliquee ? 1 : 0);
    expect(b.ligne("notes", "n1")).toEqual(appliquee ? row : undefined);
  });
});

it("le même paquet deux fois ne change rien : marqué lu, et ses opérations ne sont pas plus récentes", async () => {
  await a.ecrire("notes", { id: "n1", deck_id: "d" });
  await a.changerMeta("docFiles", { x: { chemin: "Cours/x.pdf" } });
  await a.lien.vider();
  expect((await b.lien.tirer()).appliquees).toBe(2);
  expect(await b.lien.tirer()).toMatchObject({ lus: 0, appliquees: 0 });
  const [nom] = dossier.noms("A").filter((n) => n !== "presence.zst");
  dossier.ecrire(
    "A",
    nomDePaquet(
      prefixeDeNoms(T0 + 1, () => 0.5),
      0,
    ),
    dossier.texte("A", nom!)!,
  );
  expect(await b.lien.tirer()).toMatchObject({ lus: 1, appliquees: 0 });
});

it("la suppression d'une ligne inconnue lève son horloge : une mise à jour plus ancienne arrivée après ne la ressuscite pas", async () => {
  const row = { id: "n1", deck_id: "vieux", updated_at: isoDe(T0), deleted_at: null };
  dossier.ecrire("C", "p0.zst", paquet("C", [{ t: "del", table: "notes", id: "n1", at: T0 + 1 }]));
  await b.lien.tirer();
  dossier.ecrire("D", "p0.zst", paquet("D", [{ t: "put", table: "notes", row, at: T0 }]));
  await b.lien.tirer();
  expect(b.ligne("notes", "n1")).toBeUndefined();
  expect(b.stockage.lireMeta("lien.horloges")).toMatchObject({ [cleLigne("notes", "n1")]: T0 + 1 });
});

it("un paquet de version 2 n'est ni appliqué ni marqué lu, à chaque passage", async () => {
  const row = { id: "n1", updated_at: isoDe(T0) };
  dossier.ecrire("C", "p0.zst", paquet("C", [{ t: "put", table: "notes", row, at: T0 }], 2));
  for (let i = 0; i < 2; i++) {
    expect(await b.lien.tirer()).toMatchObject({ lus: 0, appliquees: 0, illisibles: 0 });
    expect(b.ligne("notes", "n1")).toBeUndefined();
    expect(b.stockage.lireMeta(CLE_LUS)).toEqual({ C: [] });
  }
});

describe("compactage", () => {
  it("un journal de 151 fichiers devient des paquets d'une opération par clé, et les autres y lisent le même état", async () => {
    for (let i = 0; i < 151; i++) {
      a.maintenant = T0 + i * 1_000;
      if (i % 3 === 2) await a.supprimer("notes", `n${i % 4}`);
      else await a.ecrire("notes", { id: `n${i % 4}`, deck_id: `v${i}` });
      if (i % 5 === 0) await a.changerMeta("postitTypes", [{ nom: `t${i}` }]);
      await a.lien.vider();
    }
    const avant = new DossierJournal();
    const temoin = new AppareilEssai("T", avant);
    for (const nom of dossier.noms("A")) avant.ecrire("A", nom, dossier.texte("A", nom)!);
    await temoin.lien.tirer();

    expect(dossier.noms("A")).toHaveLength(151);
    expect(await a.lien.compacter()).toBe(151);
    const restants = dossier.noms("A");
    const ops = restants.flatMap((n) => (lirePaquet(dossier.texte("A", n)!) as { ops: { t: string }[] }).ops);
    expect(ops).toHaveLength(5);
    expect(await a.lien.compacter()).toBe(0);

    await b.lien.tirer();
    for (const id of ["n0", "n1", "n2", "n3"])
      expect(b.ligne("notes", id)).toEqual(temoin.ligne("notes", id));
    expect(b.stockage.lireMeta("postitTypes")).toEqual(temoin.stockage.lireMeta("postitTypes"));
  });

  it("ne touche pas un journal de 150 fichiers", async () => {
    for (let i = 0; i < 150; i++) dossier.ecrire("A", `p${String(i).padStart(3, "0")}.zst`, paquet("A", []));
    expect(await a.lien.compacter()).toBe(0);
    expect(dossier.noms("A")).toHaveLength(150);
  });
});

describe("méta « carte » : une entrée retirée sur un appareil puis changée plus tard sur l'autre", () => {
  it.each([["A d'abord"], ["B d'abord"]])("la modification plus tardive l'emporte (%s)", async (ordre) => {
    await a.changerMeta("docFiles", { x: 1, y: 1 });
    await echanger(a, b);
    a.maintenant = T0 + 1_000;
    await a.changerMeta("docFiles", { y: 1 });
    b.maintenant = T0 + 2_000;
    await b.changerMeta("docFiles", { x: 2, y: 1 });
    if (ordre === "A d'abord") await echanger(a, b);
    else await echanger(b, a);
    for (const x of [a, b]) expect(x.stockage.lireMeta("docFiles")).toEqual({ x: 2, y: 1 });
  });
});
