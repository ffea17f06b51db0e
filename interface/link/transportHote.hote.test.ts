// The transport over the real host's journal commands: an ordinary vault, then
// a vault in an iCloud container where other devices' packets may still be
// placeholders.

import { mkdirSync, mkdtempSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { demarrerHote, type HoteEssai } from "../essais/hoteEssai";
import { openVault } from "../hote/commandesHote";
import { apercevoir } from "./apercu";
import { BaseEnMemoire } from "./baseEnMemoire";
import type { TransportJournal } from "./contrats";
import { DeviceLink } from "./lienAppareil";
import { sourceDuConteneur, transportDuCoffre } from "./transportHote";
import { CATALOGUE_ESSAI } from "../essais/lien/catalogueEssai";

const NOTE = {
  id: "n1",
  deck_id: "d1",
  type: "basic",
  fields: { recto: "Loi d'Ohm", verso: "U = RI" },
  created_at: "2026-01-05T08:00:00.000Z",
  updated_at: "2026-01-05T08:00:00.000Z",
};

let hote: HoteEssai | undefined;

beforeEach(() => {
  vi.spyOn(console, "warn").mockImplementation(() => undefined);
});
afterEach(async () => {
  await hote?.arreter();
  hote = undefined;
  vi.restoreAllMocks();
});

function lien(id: string, transport: TransportJournal, base = new BaseEnMemoire(CATALOGUE_ESSAI)) {
  return {
    base,
    lien: new DeviceLink({ moi: { id, nom: id }, transport, base, catalogue: CATALOGUE_ESSAI }),
  };
}

// Writes one put of NOTE from device "B" through the host, and answers its
// packet's name.
async function paquetDeB(transport: TransportJournal): Promise<string> {
  const b = lien("B", transport);
  await b.lien.noterEcritures([{ kind: "put", table: "notes", row: NOTE }]);
  expect(await b.lien.vider()).toBe(1);
  const [nom] = (await transport.lister()).find((j) => j.appareil === "B")!.fichiers.map((f) => f.nom);
  return nom!;
}

describe("sur un coffre ordinaire", () => {
  it("écrit, liste, relit, supprime et rend l'empreinte des autres appareils", async () => {
    hote = await demarrerHote();
    const coffre = join(hote.dossier, "coffre");
    mkdirSync(coffre);
    await openVault(coffre);
    const transport = transportDuCoffre();

    expect(await transport.lister()).toEqual([]);
    const vide = await transport.empreinte("A");
    await transport.ecrire("A", "20260105T080000000Z-abc123-0.zst", "texte é ✓");
    // Our own writes leave the fingerprint of the others alone.
    expect(await transport.empreinte("A")).toBe(vide);
    await transport.ecrire("B", "presence.zst", "{}");
    expect(await transport.empreinte("A")).not.toBe(vide);
    // A file that is not a journal file is never listed.
    writeFileSync(join(coffre, ".orbilane/journal/A/notes.txt"), "x");

    expect(await transport.lister()).toEqual([
      { appareil: "A", fichiers: [{ nom: "20260105T080000000Z-abc123-0.zst", pret: true }] },
      { appareil: "B", fichiers: [{ nom: "presence.zst", pret: true }] },
    ]);
    expect(await transport.lire("A", "20260105T080000000Z-abc123-0.zst")).toBe("texte é ✓");
    expect(await transport.supprimer("A", ["20260105T080000000Z-abc123-0.zst", "absent.zst"])).toBe(1);
    expect(await transport.supprimer("A", [])).toBe(0);
    expect(readdirSync(join(coffre, ".orbilane/journal/A"))).toEqual(["notes.txt"]);
  });

  it.each([
    [
      "un nom caché",
      (t: TransportJournal) => t.ecrire("A", ".cache.zst", "x"),
      "nom de journal refusé : .cache.zst",
    ],
    [
      "un appareil avec une barre",
      (t: TransportJournal) => t.lire("../A", "x.zst"),
      "nom de journal refusé : ../A",
    ],
    [
      "une suppression hors du journal",
      (t: TransportJournal) => t.supprimer("A", ["../../orbilane.db"]),
      "nom de journal refusé : ../../orbilane.db",
    ],
  ])("refuse %s avec le texte de l'hôte", async (_cas, appel, texte) => {
    hote = await demarrerHote();
    const coffre = join(hote.dossier, "coffre");
    mkdirSync(coffre);
    await openVault(coffre);
    await expect(appel(transportDuCoffre())).rejects.toBe(texte);
  });

  it("sans coffre ouvert, échoue avec le texte de l'hôte ; sans iCloud, la source du conteneur aussi", async () => {
    hote = await demarrerHote();
    await expect(transportDuCoffre().lister()).rejects.toBe("vault non ouvert");
    await expect(sourceDuConteneur().lister()).rejects.toMatch(/^iCloud n'est pas disponible/);
  });

  it("porte un paquet d'un moteur à l'autre à travers l'hôte, et ne relit pas un paquet déjà lu", async () => {
    hote = await demarrerHote();
    const coffre = join(hote.dossier, "coffre");
    mkdirSync(coffre);
    await openVault(coffre);
    const transport = transportDuCoffre();
    await paquetDeB(transport);
    const a = lien("A", transport);
    const bilan = await a.lien.tirer();
    expect(bilan).toMatchObject({ appliquees: 1, lus: 1, enAttente: 0, illisibles: 0 });
    expect(a.base.ligne("notes", "n1")).toEqual(NOTE);
    expect(await a.lien.tirer()).toMatchObject({ appliquees: 0, lus: 0 });
    // The pull wrote this device's presence file, which B reads back.
    const b = lien("B", transport);
    expect((await b.lien.tirer()).appareils.map((p) => p.id)).toEqual(["A"]);
  });
});

describe("dans un conteneur iCloud", () => {
  let conteneur: string;

  beforeEach(async () => {
    const racine = mkdtempSync(join(tmpdir(), "orbilane-lien-"));
    dossiersTemporaires.push(racine);
    conteneur = join(racine, "conteneur");
    mkdirSync(conteneur);
    hote = await demarrerHote({
      ORBILANE_ICLOUD_ESSAI: conteneur,
      ORBILANE_BASE_ESSAI: join(racine, "appareil.db"),
    });
    // The container itself is the vault of an iCloud vault.
    await openVault(conteneur);
  });

  it("compte un paquet resté dans iCloud (fichier .icloud) comme en attente, puis le lit une fois arrivé", async () => {
    const transport = transportDuCoffre();
    const nom = await paquetDeB(transport);
    // iCloud took the file back: only its placeholder is left.
    const dossierB = join(conteneur, ".orbilane/journal/B");
    rmSync(join(dossierB, nom));
    writeFileSync(join(dossierB, `.${nom}.icloud`), "");
    writeFileSync(join(dossierB, ".presence.zst.icloud"), "");

    expect(await transport.lister()).toEqual([
      {
        appareil: "B",
        fichiers: [
          { nom, pret: false },
          { nom: "presence.zst", pret: false },
        ],
      },
    ]);
    await expect(transport.lire("B", nom)).rejects.toMatch(/^ICLOUD_EN_TELECHARGEMENT : .* arrive d'iCloud$/);

    const a = lien("A", transport);
    expect(await a.lien.tirer()).toMatchObject({
      appliquees: 0,
      lus: 0,
      enAttente: 1,
      illisibles: 0,
      appareils: [],
    });
    expect(a.base.ligne("notes", "n1")).toBeUndefined();

    // Listed as present, yet taken back before the read: the host's failure
    // text must still count as waiting, not as unreadable, and leave the
    // packet unread.
    const listeMenteuse: TransportJournal = {
      ...transport,
      lister: async () =>
        (await transport.lister()).map((j) => ({
          ...j,
          fichiers: j.fichiers.map((f) => ({ ...f, pret: true })),
        })),
    };
    const menteur = lien("A", listeMenteuse, a.base);
    expect(await menteur.lien.tirer()).toMatchObject({ lus: 0, enAttente: 1, illisibles: 0 });

    // The download ends: the file replaces its placeholder.
    rmSync(join(dossierB, `.${nom}.icloud`));
    await paquetDeBSousLeNom(transport, nom);
    expect(await a.lien.tirer()).toMatchObject({ appliquees: 1, lus: 1, enAttente: 0, illisibles: 0 });
    expect(a.base.ligne("notes", "n1")).toEqual(NOTE);
  });

  it("la source du conteneur rend à l'aperçu ce qu'iCloud tient déjà, placeholders en attente", async () => {
    const transport = transportDuCoffre();
    await paquetDeB(transport);
    mkdirSync(join(conteneur, ".orbilane/journal/C"), { recursive: true });
    writeFileSync(join(conteneur, ".orbilane/journal/C/.20260105T090000000Z-zzzzzz-0.zst.icloud"), "");

    const { bilan, base } = await apercevoir(sourceDuConteneur(), CATALOGUE_ESSAI);
    expect(bilan).toMatchObject({ appliquees: 1, lus: 1, enAttente: 1, illisibles: 0 });
    expect(base.ligne("notes", "n1")).toEqual(NOTE);
    // The preview wrote nothing into the container.
    expect(readdirSync(join(conteneur, ".orbilane/journal")).sort()).toEqual(["B", "C"]);
  });
});

const dossiersTemporaires: string[] = [];
afterEach(() => {
  for (const d of dossiersTemporaires.splice(0)) rmSync(d, { recursive: true, force: true });
});

// Rewrites B's packet under the given name, as iCloud would bring it back.
async function paquetDeBSousLeNom(transport: TransportJournal, nom: string): Promise<void> {
  const texte = JSON.stringify({
    v: 1,
    appareil: "B",
    nom: "B",
    ecrit: "2026-01-05T08:00:01.000Z",
    ops: [{ t: "put", table: "notes", row: NOTE, at: Date.parse(NOTE.updated_at) }],
  });
  await transport.ecrire("B", nom, texte);
}
