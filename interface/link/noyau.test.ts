// The engine's own behaviour: restoring, writing out, pulling, presence,
// windows, snapshot, preview, identity and the order of its work.

import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { apercevoir, REFUS_APERCU, transportDApercu } from "./apercu";
import { BaseEnMemoire } from "./baseEnMemoire";
import { EnvoiDiffere } from "./envoiDiffere";
import { CLE_FENETRES, CLE_HORLOGES, CLE_INSTANTANE, CLE_LUS, CLE_TAMPON } from "./fenetres";
import { CLE_APPAREIL, identiteDeLAppareil } from "./identite";
import { DeviceLink } from "./lienAppareil";
import { lirePaquet, NOM_PRESENCE } from "./paquets";
import { isoDe } from "./versions";
import { AppareilEssai, T0 } from "../essais/lien/appareilEssai";
import { CATALOGUE_ESSAI } from "../essais/lien/catalogueEssai";
import { DossierJournal, EN_TELECHARGEMENT } from "../essais/lien/dossierJournal";
import { Arret } from "../essais/lien/stockageSimule";

function paquet(appareil: string, ops: unknown[]): string {
  return JSON.stringify({ v: 1, appareil, nom: appareil, ecrit: isoDe(T0), ops });
}

function opsEcrites(dossier: DossierJournal, appareil: string): { t: string; at: number }[] {
  return dossier
    .noms(appareil)
    .filter((n) => n !== NOM_PRESENCE)
    .flatMap((n) => (lirePaquet(dossier.texte(appareil, n)!) as { ops: { t: string; at: number }[] }).ops);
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

afterEach(() => {
  vi.useRealTimers();
});

describe("tampon", () => {
  it("survit à un redémarrage : ce qui était noté part au prochain envoi, devant ce qui est noté ensuite", async () => {
    await a.ecrire("notes", { id: "n1" });
    await a.supprimer("notes", "n1");
    a.redemarrer();
    a.maintenant = T0 + 5;
    await a.changerMeta("postitTypes", ["vert"]);
    expect(await a.lien.vider()).toBe(3);
    expect(opsEcrites(dossier, "A").map((o) => o.t)).toEqual(["put", "del", "meta"]);
    expect(a.stockage.lireMeta(CLE_TAMPON)).toBeUndefined();
  });

  it("un envoi en échec remet les opérations en tête du tampon pour le suivant", async () => {
    await a.ecrire("notes", { id: "n1" });
    const ecrire = vi.spyOn(dossier, "ecrire").mockImplementationOnce(() => {
      throw new Error("disque plein");
    });
    await expect(a.lien.vider()).rejects.toThrow("disque plein");
    ecrire.mockRestore();
    await a.ecrire("notes", { id: "n2" });
    expect(await a.lien.vider()).toBe(2);
    expect(opsEcrites(dossier, "A")).toHaveLength(2);
  });

  it("regroupe les enregistrements demandés pendant qu'un autre attend son tour", async () => {
    const stocker = vi.spyOn(a.stockage, "setMetaBrut");
    await Promise.all(Array.from({ length: 10 }, (_, i) => a.ecrire("notes", { id: `n${i}` })));
    const tampons = stocker.mock.calls.filter(([cle]) => cle === CLE_TAMPON);
    expect(tampons.length).toBeLessThanOrEqual(2);
    expect(tampons.at(-1)?.[1]).toHaveLength(10);
  });

  it("ne fait pas s'entrelacer un tirage et un envoi : l'envoi attend la fin du tirage", async () => {
    dossier.ecrire("C", "p0.zst", paquet("C", [{ t: "del", table: "notes", id: "n1", at: T0 }]));
    const ordre: string[] = [];
    const tirage = b.lien.tirer().then(() => ordre.push("tirage"));
    await b.ecrire("notes", { id: "n2" });
    const envoi = b.lien.vider().then(() => ordre.push("envoi"));
    await Promise.all([tirage, envoi]);
    expect(ordre).toEqual(["tirage", "envoi"]);
  });

  it("part 500 ms après le dernier changement signalé, et tout de suite sur demande", async () => {
    vi.useFakeTimers();
    const vider = vi.fn(async () => 1);
    const echecs: unknown[] = [];
    const envoi = new EnvoiDiffere(vider, (e) => echecs.push(e));
    envoi.signaler();
    await vi.advanceTimersByTimeAsync(400);
    envoi.signaler();
    await vi.advanceTimersByTimeAsync(499);
    expect(vider).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(1);
    expect(vider).toHaveBeenCalledTimes(1);
    envoi.signaler();
    expect(await envoi.envoyer()).toBe(1);
    await vi.advanceTimersByTimeAsync(1_000);
    expect(vider).toHaveBeenCalledTimes(2);
    vider.mockRejectedValueOnce("hors ligne");
    expect(await envoi.envoyer()).toBe(0);
    expect(echecs).toEqual(["hors ligne"]);
  });
});

describe("tirage", () => {
  it("compte à part les paquets encore en route, illisibles ou d'un autre format, sans les marquer", async () => {
    const lent = new DossierJournal(false);
    const x = new AppareilEssai("X", lent);
    lent.inscrire("C");
    lent.ecrire("C", "a-en-route.zst", paquet("C", []));
    lent.ecrire("C", "b-liste.zst", paquet("C", []));
    lent.ecrire("C", "c-illisible.zst", "{pas du json");
    lent.ecrire("C", "d-bon.zst", paquet("C", [{ t: "del", table: "notes", id: "n1", at: T0 }]));
    lent.toutLivrer();
    const transport = lent.transport("X");
    const listerVrai = transport.lister;
    let premier = true;
    x.redemarrer({
      transport: {
        ...transport,
        lister: async () =>
          (await listerVrai()).map((j) => ({
            ...j,
            fichiers: j.fichiers.map((f) => (f.nom === "b-liste.zst" ? { ...f, pret: false } : f)),
          })),
        lire: async (appareil, nom) => {
          if (nom === "a-en-route.zst" && premier) {
            premier = false;
            throw EN_TELECHARGEMENT;
          }
          if (nom === "c-illisible.zst") throw new Error("trame zstd invalide");
          return transport.lire(appareil, nom);
        },
      },
    });
    expect(await x.lien.tirer()).toMatchObject({ lus: 1, enAttente: 2, illisibles: 1 });
    expect(x.stockage.lireMeta(CLE_LUS)).toEqual({ C: ["d-bon.zst"] });
    expect(await x.lien.tirer()).toMatchObject({ lus: 1, enAttente: 1, illisibles: 1 });
  });

  it("un texte qui n'est pas du JSON compte comme illisible et reste à relire", async () => {
    dossier.ecrire("C", "p0.zst", "{oups");
    expect(await b.lien.tirer()).toMatchObject({ lus: 0, illisibles: 1 });
    expect(await b.lien.tirer()).toMatchObject({ illisibles: 1 });
  });

  it("enregistre les marques tous les 20 paquets : un tirage interrompu reprend après le dernier enregistrement", async () => {
    for (let i = 0; i < 30; i++) {
      const ops = [
        { t: "del", table: "cards", id: `c${i}`, at: T0 + i },
        { t: "put", table: "notes", row: { id: `n${i}` }, at: T0 + i },
      ];
      dossier.ecrire("C", `p${String(i).padStart(2, "0")}.zst`, paquet("C", ops));
    }
    const base = b.base;
    let applications = 0;
    b.redemarrer({
      base: Object.assign(Object.create(base) as typeof base, {
        appliquer: async (ops: Parameters<typeof base.appliquer>[0]) => {
          if (++applications === 25) throw new Arret();
          return base.appliquer(ops);
        },
      }),
    });
    await expect(b.lien.tirer()).rejects.toThrow(Arret);
    expect((b.stockage.lireMeta(CLE_LUS) as Record<string, string[]>).C).toHaveLength(20);
    expect(Object.keys(b.stockage.lireMeta(CLE_HORLOGES) as object)).toContain("cards\u0000c19");
    b.redemarrer();
    expect(await b.lien.tirer()).toMatchObject({ lus: 10 });
  });

  it("oublie les marques des fichiers disparus et garde celles des appareils qui ne sont plus listés", async () => {
    await b.base.setMetaBrut(CLE_LUS, { Z: ["vieux.zst"], C: ["parti.zst"] });
    dossier.ecrire("C", "p0.zst", paquet("C", []));
    await b.lien.tirer();
    expect(b.stockage.lireMeta(CLE_LUS)).toEqual({ Z: ["vieux.zst"], C: ["p0.zst"] });
  });

  it("écrit sa présence au premier tirage puis toutes les dix minutes, et rapporte celle des autres", async () => {
    await a.lien.tirer();
    expect(JSON.parse(dossier.texte("A", NOM_PRESENCE)!)).toEqual({ id: "A", nom: "Mac A", vu: isoDe(T0) });
    a.maintenant = T0 + 599_999;
    await a.lien.tirer();
    expect(JSON.parse(dossier.texte("A", NOM_PRESENCE)!).vu).toBe(isoDe(T0));
    a.maintenant = T0 + 600_000;
    await a.lien.tirer();
    expect(JSON.parse(dossier.texte("A", NOM_PRESENCE)!).vu).toBe(isoDe(T0 + 600_000));
    expect((await b.lien.tirer()).appareils).toEqual([{ id: "A", nom: "Mac A", vu: isoDe(T0 + 600_000) }]);
    b.redemarrer({ presence: false });
    dossier.supprimer("B", [NOM_PRESENCE]);
    await b.lien.tirer();
    expect(dossier.texte("B", NOM_PRESENCE)).toBeUndefined();
  });
});

describe("fenêtres secondaires", () => {
  it("une fenêtre tient son tampon et ses horloges sous ses propres clés, s'inscrit, et ne tire, ne publie ni ne compacte", async () => {
    const fenetre = a.redemarrer({ fenetre: "f1" });
    await a.supprimer("notes", "n1", fenetre);
    await a.changerMeta("postitTypes", ["vert"], fenetre);
    expect(a.stockage.lireMeta(`${CLE_TAMPON}.f1`)).toHaveLength(2);
    expect(a.stockage.lireMeta(`${CLE_HORLOGES}.f1`)).toHaveProperty(["notes\u0000n1"]);
    expect(a.stockage.lireMeta(CLE_FENETRES)).toEqual(["f1"]);
    dossier.ecrire("C", "p0.zst", paquet("C", []));
    expect(await fenetre.tirer()).toMatchObject({ lus: 0 });
    expect(await fenetre.publierInstantane()).toBe(0);
    expect(await fenetre.compacter()).toBe(0);
    expect(a.stockage.lireMeta(CLE_LUS)).toBeUndefined();
  });

  it("la fenêtre principale reprend ce que les fenêtres ont laissé, puis efface leurs clés", async () => {
    const fenetre = a.redemarrer({ fenetre: "f1" });
    await a.supprimer("notes", "n1", fenetre);
    await a.changerMeta("postitTypes", ["vert"], fenetre);
    const principale = a.redemarrer();
    expect(await principale.reprendreLesAutresFenetres()).toBe(2);
    for (const cle of [`${CLE_TAMPON}.f1`, `${CLE_HORLOGES}.f1`, CLE_FENETRES])
      expect(a.stockage.lireMeta(cle)).toBeUndefined();
    expect(a.stockage.lireMeta(CLE_HORLOGES)).toHaveProperty(["notes\u0000n1"]);
    expect(await principale.reprendreLesAutresFenetres()).toBe(0);
    expect(await principale.vider()).toBe(2);
  });

  // A window that stored its buffer and stopped before registering would
  // leave it where no main window looks.
  it("une fenêtre s'inscrit avant d'enregistrer son tampon", async () => {
    const fenetre = a.redemarrer({ fenetre: "f1" });
    const stocker = vi.spyOn(a.panne, "etape");
    stocker
      .mockImplementationOnce(() => undefined)
      .mockImplementationOnce(() => {
        a.panne.morte = true;
        throw new Arret();
      });
    await a.supprimer("notes", "n1", fenetre);
    const principale = a.redemarrer();
    expect(await principale.reprendreLesAutresFenetres()).toBe(0);
    expect(a.stockage.lireMeta(CLE_FENETRES)).toBeUndefined();
    expect(a.stockage.lireMeta(`${CLE_TAMPON}.f1`)).toBeUndefined();
  });

  it("une suppression ou un changement de méta d'une fenêtre passe après ce qu'une autre fenêtre a déjà noté pour la même clé", async () => {
    const loin = T0 + 3_600_000;
    await a.base.setMetaBrut(CLE_HORLOGES, { "m\u0000postitTypes\u0000*": loin, "notes\u0000n1": loin });
    const fenetre = a.redemarrer({ fenetre: "f1" });
    // Registered after the window loaded its clocks: it learns them only when
    // it stores its buffer.
    await a.base.setMetaBrut(CLE_HORLOGES, {});
    await fenetre.noterMeta("postitTypes", null, ["vert"]);
    await a.base.setMetaBrut(CLE_HORLOGES, {
      "m\u0000postitTypes\u0000*": loin + 5,
      "notes\u0000n1": loin + 5,
    });
    await a.supprimer("notes", "n1", fenetre);
    await fenetre.noterMeta("postitTypes", ["vert"], ["rouge"]);
    const tampon = a.stockage.lireMeta(`${CLE_TAMPON}.f1`) as { t: string; at: number }[];
    expect(tampon.map((o) => o.at > loin + 5)).toEqual([false, true, true]);
  });
});

describe("instantané", () => {
  it("publie une fois les lignes, les entrées méta et les suppressions connues, puis plus jamais pour cette base", async () => {
    a.stockage.appliquerEnMemoire([
      { kind: "put", table: "notes", row: { id: "n1", deck_id: "d", updated_at: isoDe(T0) } },
      { kind: "put", table: "cards", row: { id: "c1", note_id: "n1", updated_at: "hier" } },
    ]);
    await a.stockage.setMetaBrut("docFiles", { x: 1 });
    await a.stockage.setMetaBrut("deckArchivesVues", ["m1"]);
    await a.stockage.setMetaBrut(CLE_HORLOGES, {
      "notes\u0000parti": T0 - 5,
      "m\u0000docFiles\u0000x": T0 - 9,
    });
    a.redemarrer();
    expect(await a.lien.publierInstantane()).toBe(5);
    expect(a.stockage.lireMeta(CLE_INSTANTANE)).toBe("A");
    expect(await a.lien.publierInstantane()).toBe(0);
    // A row whose version cannot be read travels as version 1, here and there.
    expect(a.ligne("cards", "c1")?.updated_at).toBe(isoDe(1));
    await b.lien.tirer();
    expect(b.ligne("notes", "n1")).toEqual(a.ligne("notes", "n1"));
    expect(b.ligne("cards", "c1")).toEqual(a.ligne("cards", "c1"));
    expect(b.stockage.lireMeta("docFiles")).toEqual({ x: 1 });
    expect(b.stockage.lireMeta("deckArchivesVues")).toEqual(["m1"]);
    expect(b.stockage.lireMeta(CLE_HORLOGES)).toMatchObject({
      "notes\u0000parti": T0 - 5,
      "m\u0000docFiles\u0000x": T0 - 9,
      "m\u0000deckArchivesVues\u0000m1": 1,
    });
  });
});

describe("aperçu en lecture seule", () => {
  it("reconstruit en mémoire ce que les journaux contiennent, sans rien écrire", async () => {
    await a.ecrire("notes", { id: "n1", deck_id: "d" });
    await a.changerMeta("postitTypes", ["vert"]);
    await a.lien.vider();
    dossier.inscrire("apercu-liaison");
    const source = dossier.transport("apercu-liaison");
    const avant = dossier.noms("apercu-liaison");
    const { bilan, base } = await apercevoir(source, CATALOGUE_ESSAI, () => T0);
    expect(bilan).toMatchObject({ lus: 1, appliquees: 2 });
    expect(base.ligne("notes", "n1")).toEqual(a.ligne("notes", "n1"));
    expect(base.lireMeta("postitTypes")).toEqual(["vert"]);
    expect(dossier.noms("apercu-liaison")).toEqual(avant);
    const transport = transportDApercu(source);
    await expect(transport.ecrire("x", "y.zst", "")).rejects.toThrow(REFUS_APERCU);
    await expect(transport.supprimer("x", ["y.zst"])).rejects.toThrow(REFUS_APERCU);
  });
});

describe("identité de l'appareil", () => {
  it.each([
    [true, "Mac"],
    [false, "Appareil"],
  ])("est créée une fois (hôte natif : %s → %s) puis relue", async (avecHote, nom) => {
    const base = new BaseEnMemoire(CATALOGUE_ESSAI);
    const premiere = await identiteDeLAppareil(base, avecHote);
    expect(premiere.nom).toBe(nom);
    expect(premiere.id).toMatch(/^[A-Za-z0-9-]{1,40}$/);
    expect(await identiteDeLAppareil(base, !avecHote)).toEqual(premiere);
  });

  it("remplace une identité dont l'id serait refusé comme nom de dossier", async () => {
    const base = new BaseEnMemoire(CATALOGUE_ESSAI);
    await base.setMetaBrut(CLE_APPAREIL, { id: "../etc", nom: "Mac" });
    expect((await identiteDeLAppareil(base, true)).id).not.toBe("../etc");
  });
});

it("un moteur sans hôte ni iCloud tourne sur n'importe quel transport", () => {
  expect(
    () =>
      new DeviceLink({
        moi: { id: "X", nom: "X" },
        transport: dossier.transport("X"),
        base: new BaseEnMemoire(CATALOGUE_ESSAI),
        catalogue: CATALOGUE_ESSAI,
      }),
  ).not.toThrow();
});
