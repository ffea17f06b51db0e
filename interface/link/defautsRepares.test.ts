// Faults of the rules as first written, each with the case that exposes it.

import { beforeEach, describe, expect, it, vi } from "vitest";
import type { BaseLien } from "./contrats";
import { CLE_HORLOGES, CLE_LUS } from "./fenetres";
import { AVANCE_ADMISE_MS } from "./horlogeLogique";
import { isoDe } from "./versions";
import { AppareilEssai, T0 } from "../essais/lien/appareilEssai";
import { DossierJournal } from "../essais/lien/dossierJournal";
import { Arret } from "../essais/lien/stockageSimule";

function paquet(appareil: string, ops: unknown[]): string {
  return JSON.stringify({ v: 1, appareil, nom: appareil, ecrit: isoDe(T0), ops });
}

let dossier: DossierJournal;

beforeEach(() => {
  vi.spyOn(console, "warn").mockImplementation(() => undefined);
  dossier = new DossierJournal();
});

describe("une ligne recréée sous un id dont l'horloge de suppression dépasse sa nouvelle version", () => {
  // Literal rule: B keeps the re-created row, every other device ignores its
  // put (at ≤ the deletion clock) and drops it.
  it("est gardée partout, avec la même version", async () => {
    const a = new AppareilEssai("A", dossier);
    const b = new AppareilEssai("B", dossier);
    a.maintenant = T0 + 60_000; // A's clock runs a minute fast.
    await a.ecrire("notes", { id: "j:1", deck_id: "d" });
    await a.supprimer("notes", "j:1");
    await a.lien.vider();
    await b.lien.tirer();
    await b.ecrire("notes", { id: "j:1", deck_id: "recree" });
    await b.lien.vider();
    await a.lien.tirer();
    expect(b.ligne("notes", "j:1")?.deck_id).toBe("recree");
    expect(a.ligne("notes", "j:1")).toEqual(b.ligne("notes", "j:1"));
    expect(Date.parse(String(b.ligne("notes", "j:1")?.updated_at))).toBeGreaterThan(T0 + 60_000);
  });
});

describe("l'horloge logique face à des temps reçus démesurés", () => {
  it("refuse une opération datée près de 2^53 et la compte", async () => {
    const b = new AppareilEssai("B", dossier);
    dossier.ecrire("C", "p0.zst", paquet("C", [{ t: "del", table: "notes", id: "n1", at: 2 ** 53 - 2 }]));
    expect(await b.lien.tirer()).toMatchObject({ lus: 1, appliquees: 0, invalides: 1 });
    expect(b.stockage.lireMeta(CLE_HORLOGES)).not.toHaveProperty(["notes\u0000n1"]);
  });

  // Literal rule: the clock jumps ten years ahead and every later deletion or
  // meta change of this device carries that date.
  it("ne suit pas un temps lointain au-delà de la marge, et reste cohérente clé par clé", async () => {
    const a = new AppareilEssai("A", dossier);
    const b = new AppareilEssai("B", dossier);
    const loin = T0 + 10 * 365 * 86_400_000;
    const row = { id: "n1", deck_id: "futur", updated_at: isoDe(loin), deleted_at: null };
    dossier.ecrire("C", "p0.zst", paquet("C", [{ t: "put", table: "notes", row, at: loin }]));
    await a.lien.tirer();
    await b.lien.tirer();
    b.maintenant = T0 + 1_000;
    await b.changerMeta("postitTypes", ["vert"]);
    await b.supprimer("notes", "n1");
    await b.lien.vider();
    await a.lien.tirer();
    const horloges = b.stockage.lireMeta(CLE_HORLOGES) as Record<string, number>;
    expect(horloges["m\u0000postitTypes\u0000*"]).toBeLessThanOrEqual(T0 + 1_000 + AVANCE_ADMISE_MS);
    // The deletion still comes after the version it removes, so every device
    // agrees that the row is gone.
    expect(horloges["notes\u0000n1"]).toBe(loin + 1);
    expect(a.ligne("notes", "n1")).toBeUndefined();
  });
});

describe("les horloges sont enregistrées avant les marques de lecture", () => {
  // Literal order: marks stored, then the stop, the clocks never: the
  // deletion of a row unknown here is forgotten, and an older put arriving
  // later brings the row back on this device only.
  it("un arrêt entre les deux ne perd pas d'horloge de suppression", async () => {
    const b = new AppareilEssai("B", dossier);
    dossier.ecrire("C", "p0.zst", paquet("C", [{ t: "del", table: "notes", id: "n1", at: T0 + 10 }]));
    const base = b.base;
    let enregistrees = 0;
    const setMetaBrut: BaseLien["setMetaBrut"] = async (cle, valeur) => {
      if (cle === CLE_LUS || cle === CLE_HORLOGES) {
        if (++enregistrees === 2) throw new Arret();
      }
      return base.setMetaBrut(cle, valeur);
    };
    b.redemarrer({
      base: {
        ...base,
        ligne: base.ligne.bind(base),
        lignes: base.lignes.bind(base),
        appliquer: base.appliquer.bind(base),
        getMeta: base.getMeta.bind(base),
        setMetaBrut,
      },
    });
    await expect(b.lien.tirer()).rejects.toThrow(Arret);
    b.redemarrer();
    const row = { id: "n1", deck_id: "vieux", updated_at: isoDe(T0), deleted_at: null };
    dossier.ecrire("D", "p0.zst", paquet("D", [{ t: "put", table: "notes", row, at: T0 }]));
    await b.lien.tirer();
    expect(b.ligne("notes", "n1")).toBeUndefined();
  });
});

describe("les paquets reçus sont contrôlés", () => {
  it("une opération invalide est sautée et comptée, les autres appliquées, sans toucher aux prototypes", async () => {
    const b = new AppareilEssai("B", dossier);
    const ok = { id: "n1", deck_id: "d", updated_at: isoDe(T0) };
    dossier.ecrire(
      "C",
      "p0.zst",
      `{"v":1,"appareil":"C","nom":"C","ecrit":"","ops":[` +
        `{"t":"put","table":"notes","row":${JSON.stringify(ok)},"at":${T0}},` +
        `{"t":"put","table":"notes","row":{"id":"n2","__proto__":{"pollue":true}},"at":${T0}},` +
        `{"t":"meta","cle":"docFiles","entree":"__proto__","valeur":{"pollue":true},"at":${T0}},` +
        `{"t":"put","table":"__proto__","row":{"id":"n3"},"at":${T0}},` +
        `{"t":"del","table":"notes","id":{"x":1},"at":${T0}},` +
        `{"t":"del","table":"notes","id":"n9","at":"demain"}]}`,
    );
    expect(await b.lien.tirer()).toMatchObject({ lus: 1, appliquees: 1, invalides: 5 });
    expect(b.ligne("notes", "n1")).toMatchObject({ deck_id: "d" });
    expect(b.ligne("notes", "n2")).toBeUndefined();
    expect(b.stockage.lireMeta("docFiles")).toBeUndefined();
    expect(({} as Record<string, unknown>).pollue).toBeUndefined();
  });
});
