// Packets written by a later version of the program: a table, a column or a
// meta key this catalogue does not know. Their other operations apply at once;
// the packet itself is kept unread until the program is updated, then read
// again in full, so that no row of the newer version is dropped for good.

import { beforeEach, describe, expect, it, vi } from "vitest";
import { BaseEnMemoire } from "./baseEnMemoire";
import { catalogueLien, type TransportJournal } from "./contrats";
import { operationAdmise, operationDUneVersionUlterieure } from "./controle";
import { CLE_LUS, CLE_REPORTES } from "./fenetres";
import { DeviceLink } from "./lienAppareil";
import type { Ligne, WriteOp } from "./operations";
import { lireInstant } from "./versions";
import { Alea } from "../essais/lien/alea";
import { CATALOGUE_ESSAI } from "../essais/lien/catalogueEssai";
import { DossierJournal } from "../essais/lien/dossierJournal";
import { ecarts, etatDeLaBase, etatOracle } from "../essais/lien/oracle";

const T0 = Date.UTC(2026, 0, 5, 8);
const iso = (t: number) => new Date(t).toISOString();

// The same catalogue, one version later: a column on notes and a new table.
const CATALOGUE_SUIVANT = catalogueLien([
  { table: "notes", cols: ["deck_id", "type", "fields", "created_at", "couleur"] },
  { table: "cards", cols: ["note_id", "state", "suspended", "created_at"] },
  { table: "etiquettes", cols: ["nom"] },
]);

describe("une opération refusée est d'une version ultérieure, ou invalide", () => {
  const ligne = { id: "n1", deck_id: "d", updated_at: iso(T0) };
  it.each([
    ["une table inconnue", { t: "put", table: "etiquettes", row: { id: "e1", nom: "x" }, at: T0 }, true],
    ["une colonne inconnue", { t: "put", table: "notes", row: { ...ligne, couleur: "bleu" }, at: T0 }, true],
    ["une suppression dans une table inconnue", { t: "del", table: "etiquettes", id: "e1", at: T0 }, true],
    ["une clé méta journalisée inconnue", { t: "meta", cle: "rubans", entree: "r", valeur: 1, at: T0 }, true],
    ["un genre d'opération inconnu", { t: "deplacer", table: "notes", id: "n1", at: T0 }, true],
    [
      "une colonne __proto__",
      { t: "put", table: "notes", row: JSON.parse('{"id":"n1","__proto__":{}}'), at: T0 },
      false,
    ],
    ["une table __proto__", { t: "put", table: "__proto__", row: { id: "n1" }, at: T0 }, false],
    ["un id numérique", { t: "put", table: "etiquettes", row: { id: 1 }, at: T0 }, false],
    ["un temps illisible", { t: "put", table: "etiquettes", row: { id: "e1" }, at: "demain" }, false],
    ["une clé de l'état du lien", { t: "meta", cle: "lien.lus", entree: "*", valeur: {}, at: T0 }, false],
    ["une entrée __proto__", { t: "meta", cle: "rubans", entree: "__proto__", valeur: 1, at: T0 }, false],
  ])("%s", (_cas, brute, ulterieure) => {
    expect(operationAdmise(brute, CATALOGUE_ESSAI)).toBeNull();
    expect(operationDUneVersionUlterieure(brute, CATALOGUE_ESSAI)).toBe(ulterieure);
  });
});

let dossier: DossierJournal;
let lectures: string[];

beforeEach(() => {
  vi.spyOn(console, "warn").mockImplementation(() => undefined);
  dossier = new DossierJournal();
  lectures = [];
});

function moteur(id: string, catalogue: typeof CATALOGUE_ESSAI, base: BaseEnMemoire) {
  dossier.inscrire(id);
  const transport = dossier.transport(id);
  const compte: TransportJournal = {
    ...transport,
    lire: (appareil, nom) => {
      lectures.push(`${appareil}/${nom}`);
      return transport.lire(appareil, nom);
    },
  };
  return new DeviceLink({ moi: { id, nom: id }, transport: compte, base, catalogue, presence: false });
}

describe("un appareil plus ancien reçoit les paquets d'un plus récent", () => {
  it("applique ce qu'il connaît, garde le paquet sans le relire, et le lit en entier une fois mis à jour", async () => {
    const recent = moteur("N", CATALOGUE_SUIVANT, new BaseEnMemoire(CATALOGUE_SUIVANT));
    await recent.noterEcritures([
      { kind: "put", table: "notes", row: { id: "n1", deck_id: "d", couleur: "bleu", updated_at: iso(T0) } },
      { kind: "put", table: "notes", row: { id: "n2", deck_id: "d", updated_at: iso(T0) } },
      { kind: "put", table: "etiquettes", row: { id: "e1", nom: "urgent", updated_at: iso(T0) } },
    ]);
    await recent.vider();
    const [paquet] = dossier.noms("N");

    // The older device's storage will take the new column once updated.
    const base = new BaseEnMemoire(CATALOGUE_SUIVANT);
    const ancien = moteur("O", CATALOGUE_ESSAI, base);
    expect(await ancien.tirer()).toMatchObject({ appliquees: 1, lus: 0, inconnues: 2, invalides: 0 });
    expect(base.ligne("notes", "n2")).toMatchObject({ deck_id: "d" });
    expect(base.ligne("notes", "n1")).toBeUndefined();
    expect(await base.getMeta(CLE_LUS)).toEqual({ N: [] });

    // Not read again at every pull while the program stays the same.
    lectures = [];
    expect(await ancien.tirer()).toMatchObject({ appliquees: 0, lus: 0, inconnues: 0 });
    expect(lectures).toEqual([]);
    // A restart of the same version does not read it either.
    lectures = [];
    await moteur("O", CATALOGUE_ESSAI, base).tirer();
    expect(lectures).toEqual([]);

    // Updated: the whole packet is read again and applied.
    const misAJour = moteur("O", CATALOGUE_SUIVANT, base);
    expect(await misAJour.tirer()).toMatchObject({ appliquees: 2, lus: 1, inconnues: 0 });
    expect(lectures).toEqual([`N/${paquet}`]);
    expect(base.ligne("notes", "n1")).toMatchObject({ couleur: "bleu" });
    expect(base.ligne("etiquettes", "e1")).toMatchObject({ nom: "urgent" });
    expect(await base.getMeta(CLE_LUS)).toEqual({ N: [paquet] });
    expect((await base.getMeta(CLE_REPORTES)) as { appareils: unknown }).toMatchObject({ appareils: {} });
  });

  it("une suppression plus récente du même paquet s'applique sans attendre, et la ligne relue ensuite ne revient pas", async () => {
    const recent = moteur("N", CATALOGUE_SUIVANT, new BaseEnMemoire(CATALOGUE_SUIVANT));
    await recent.noterEcritures([
      { kind: "put", table: "notes", row: { id: "n1", deck_id: "d", couleur: "bleu", updated_at: iso(T0) } },
      { kind: "delete", table: "notes", id: "n1", vu: iso(T0) },
    ]);
    await recent.vider();
    const base = new BaseEnMemoire(CATALOGUE_SUIVANT);
    base.appliquerEnMemoire([
      { kind: "put", table: "notes", row: { id: "n1", deck_id: "vieux", updated_at: iso(T0 - 1000) } },
    ]);

    expect(await moteur("O", CATALOGUE_ESSAI, base).tirer()).toMatchObject({ inconnues: 1, appliquees: 1 });
    expect(base.ligne("notes", "n1")).toBeUndefined();
    await moteur("O", CATALOGUE_SUIVANT, base).tirer();
    expect(base.ligne("notes", "n1")).toBeUndefined();
  });

  it("ne compacte pas un journal qui tient des opérations d'une version ultérieure", async () => {
    const base = new BaseEnMemoire(CATALOGUE_SUIVANT);
    const avant = moteur("O", CATALOGUE_SUIVANT, base);
    for (let i = 0; i < 4; i++) {
      await avant.noterEcritures([
        { kind: "put", table: "etiquettes", row: { id: "e1", nom: `v${i}`, updated_at: iso(T0 + i) } },
      ]);
      await avant.vider();
    }
    const noms = dossier.noms("O");
    // The same device, back on the older version.
    const ancien = new DeviceLink({
      moi: { id: "O", nom: "O" },
      transport: dossier.transport("O"),
      base,
      catalogue: CATALOGUE_ESSAI,
      presence: false,
      seuilCompaction: 2,
    });
    expect(await ancien.compacter()).toBe(0);
    expect(dossier.noms("O")).toEqual(noms);
  });
});

// Random runs: two devices on the later version, one on the older version that
// is updated at the end. Every device must then hold what the greatest time
// decided, the rows only the later version could read included.
describe("des appareils de deux versions finissent égaux à l'oracle une fois tous mis à jour", () => {
  async function simuler(graine: number): Promise<string[]> {
    const alea = new Alea(graine);
    dossier = new DossierJournal();
    let temps = T0;
    const bases = new Map(["N1", "N2", "O"].map((id) => [id, new BaseEnMemoire(CATALOGUE_SUIVANT)]));
    const creer = (id: string, catalogue: typeof CATALOGUE_ESSAI) => {
      dossier.inscrire(id);
      return new DeviceLink({
        moi: { id, nom: id },
        transport: dossier.transport(id),
        base: bases.get(id)!,
        catalogue,
        presence: false,
        maintenant: () => temps,
        seuilCompaction: 6,
      });
    };
    const liens = new Map([
      ["N1", creer("N1", CATALOGUE_SUIVANT)],
      ["N2", creer("N2", CATALOGUE_SUIVANT)],
      ["O", creer("O", CATALOGUE_ESSAI)],
    ]);
    const ecrire = async (id: string, op: WriteOp) => {
      bases.get(id)!.appliquerEnMemoire([op]);
      await liens.get(id)!.noterEcritures([op]);
    };
    for (let pas = 0; pas < 120; pas++) {
      temps += alea.entier(3);
      const id = alea.choisir(["N1", "N2", "O"]);
      const base = bases.get(id)!;
      const recent = id !== "O";
      const table = recent && alea.piece(0.3) ? "etiquettes" : "notes";
      const cle = `${table[0]}${alea.entier(5)}`;
      const avant = lireInstant(base.ligne(table, cle)?.updated_at) ?? 0;
      const version = iso(Math.max(temps, avant + 1));
      switch (alea.entier(6)) {
        case 0:
        case 1: {
          const row: Ligne =
            table === "etiquettes"
              ? { id: cle, nom: `n${alea.entier(9)}`, updated_at: version }
              : { id: cle, deck_id: `d${alea.entier(9)}`, updated_at: version };
          if (recent && table === "notes" && alea.piece()) row.couleur = alea.choisir(["bleu", "rouge"]);
          await ecrire(id, { kind: "put", table, row });
          break;
        }
        case 2: {
          const vu = base.ligne(table, cle)?.updated_at;
          if (typeof vu === "string") await ecrire(id, { kind: "delete", table, id: cle, vu });
          break;
        }
        case 3:
          await liens.get(id)!.vider();
          break;
        case 4:
          await liens.get(id)!.tirer();
          break;
        default:
          if (id === "O") liens.set("O", creer("O", CATALOGUE_ESSAI));
          else await liens.get(id)!.compacter();
      }
    }
    for (const lien of liens.values()) await lien.vider();
    liens.set("O", creer("O", CATALOGUE_SUIVANT));
    for (let tour = 0; tour < 2; tour++) for (const lien of liens.values()) await lien.tirer();
    const attendu = etatOracle(dossier.journalDesOps.map((x) => x.op));
    return [...bases].flatMap(([id, base]) =>
      ecarts(attendu, etatDeLaBase(base, CATALOGUE_SUIVANT)).map((e) => `graine ${graine} ${id} ${e}`),
    );
  }

  it("sur 60 graines", async () => {
    const echecs: string[] = [];
    for (let graine = 1; graine <= 60; graine++) echecs.push(...(await simuler(graine)));
    expect(echecs.slice(0, 10)).toEqual([]);
  });
});
