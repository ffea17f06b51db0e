import { mkdirSync, mkdtempSync, readdirSync, readFileSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import {
  type AvanceeImport,
  adresseFichier,
  choisirFichiers,
  importerFichierChoisi,
  openPath,
  openUrl,
  openVault,
  pickRoot,
  revealPath,
  vaultRead,
  vaultWriteFile,
} from "./commandesHote";
import { demarrerHote, type HoteEssai } from "../essais/hoteEssai";

describe("services du shell, par l'hôte réel", () => {
  let hote: HoteEssai;
  let journal: string;
  beforeAll(async () => {
    journal = join(process.env.TMPDIR ?? "/tmp", `ouvertures-${process.pid}.txt`);
    writeFileSync(journal, "");
    hote = await demarrerHote({ ORBILANE_DOSSIER_ESSAI: "/tmp/Mes cours", ORBILANE_OUVREUR_ESSAI: journal });
  });
  afterAll(async () => {
    await hote.arreter();
  });

  it("choisit le dossier donné par l'essai", async () => {
    expect(await pickRoot("Où ranger tes cours ?")).toBe("/tmp/Mes cours");
  });

  it("ouvre les adresses permises et les fichiers du coffre seulement", async () => {
    const coffre = join(hote.home, "Orbilane");
    mkdirSync(coffre, { recursive: true });
    await openVault(coffre);
    const fiche = join(coffre, "Cours", "fiche.pdf");
    writeFileSync(fiche, "%PDF");
    await openUrl("https://orbilane.fr");
    await expect(openUrl("javascript:alert(1)")).rejects.toBe("adresse refusée : javascript:alert(1)");
    await openPath(fiche);
    await expect(openPath("/etc/passwd")).rejects.toBe("ouverture refusée hors du coffre : /etc/passwd");
    await revealPath(fiche);
    expect(readFileSync(journal, "utf8").trim().split("\n")).toEqual([
      "ouvrir https://orbilane.fr",
      `ouvrir file://${fiche}`,
      `reveler file://${fiche}`,
    ]);
  });

  it("donne une adresse d'affichage servie par plages", async () => {
    const image = join(hote.home, "image.png");
    writeFileSync(image, Buffer.from([137, 80, 78, 71, 1, 2, 3, 4]));
    const adresse = await adresseFichier(image);
    const origine = new URL(hote.adresse).origin;
    const entier = await fetch(origine + adresse);
    expect(entier.status).toBe(200);
    expect(entier.headers.get("content-type")).toBe("image/png");
    expect([...new Uint8Array(await entier.arrayBuffer())]).toEqual([137, 80, 78, 71, 1, 2, 3, 4]);
    const plage = await fetch(origine + adresse, { headers: { Range: "bytes=4-5" } });
    expect(plage.status).toBe(206);
    expect([...new Uint8Array(await plage.arrayBuffer())]).toEqual([1, 2]);
    await expect(adresseFichier("/etc/hostname")).rejects.toBe("fichier hors de portée : /etc/hostname");
  });
});

describe("écriture de gros fichiers en corps binaire, par l'hôte réel", () => {
  let hote: HoteEssai;
  beforeAll(async () => {
    hote = await demarrerHote();
  });
  afterAll(async () => {
    await hote.arreter();
  });

  it("écrit, relit et refuse comme vault_write", async () => {
    await expect(vaultWriteFile("Cours/a.bin", new Uint8Array([1]))).rejects.toBe("vault non ouvert");
    const coffre = join(hote.home, "Orbilane");
    mkdirSync(coffre, { recursive: true });
    await openVault(coffre);
    const octets = new Uint8Array(3 * 1024 * 1024).map((_, i) => (i * 7) % 256);
    const chemin = await vaultWriteFile("Cours/L1/gros fichier.bin", octets);
    expect(chemin).toBe(join(coffre, "Cours", "L1", "gros fichier.bin"));
    expect(Buffer.compare(readFileSync(chemin), Buffer.from(octets))).toBe(0);
    expect([...(await vaultRead("Cours/L1/gros fichier.bin")).slice(0, 4)]).toEqual([0, 7, 14, 21]);
    await expect(vaultWriteFile("../dehors.bin", octets)).rejects.toBe(
      "remontée de dossier refusée : ../dehors.bin",
    );
    await expect(vaultWriteFile("/tmp/x.bin", octets)).rejects.toBe("chemin absolu refusé : /tmp/x.bin");
    expect(await vaultWriteFile("Cours/vide.bin", new Uint8Array())).toBe(join(coffre, "Cours", "vide.bin"));
    expect(readFileSync(join(coffre, "Cours", "vide.bin")).length).toBe(0);
  });
});

describe("import d'un fichier choisi, copié par l'hôte réel", () => {
  let hote: HoteEssai;
  let dehors: string;
  const gros = new Uint8Array(20 * 1024 * 1024 + 3).map((_, i) => (i * 31 + (i >> 12)) % 256);
  beforeAll(async () => {
    dehors = mkdtempSync(join(tmpdir(), "orbilane-choix-"));
    writeFileSync(join(dehors, "Cardio.pdf"), gros);
    writeFileSync(join(dehors, "note.txt"), "bonjour");
    hote = await demarrerHote({
      ORBILANE_FICHIERS_ESSAI: `${join(dehors, "Cardio.pdf")}\n${join(dehors, "note.txt")}`,
    });
  });
  afterAll(async () => {
    await hote.arreter();
  });

  it("copie les octets sans qu'ils passent par la page, avec son avancée", async () => {
    const coffre = join(hote.home, "Orbilane");
    mkdirSync(coffre, { recursive: true });
    await openVault(coffre);
    const choix = await choisirFichiers("Importer des polys");
    expect(choix?.map(({ nom, taille }) => [nom, taille])).toEqual([
      ["Cardio.pdf", gros.length],
      ["note.txt", 7],
    ]);
    const vues: AvanceeImport[] = [];
    const fait = await importerFichierChoisi(
      choix![0]!.jeton,
      "Cours/S1/Cardio/Cardio.pdf",
      (a) => vues.push(a),
      1,
    );
    expect(fait).toEqual({ chemin: join(coffre, "Cours/S1/Cardio/Cardio.pdf"), taille: gros.length });
    expect(Buffer.compare(readFileSync(join(coffre, "Cours/S1/Cardio/Cardio.pdf")), Buffer.from(gros))).toBe(
      0,
    );
    expect(readdirSync(join(coffre, "Cours/S1/Cardio"))).toEqual(["Cardio.pdf"]);
    // What the page heard only ever grows, and ends on the whole file.
    expect(vues.at(-1)).toEqual({ faits: gros.length, total: gros.length });
    const faits = vues.map((v) => v.faits);
    expect(faits).toEqual([...faits].sort((a, b) => a - b));
    await expect(importerFichierChoisi("inconnu", "Cours/x.txt")).rejects.toBe(
      "fichier choisi inconnu, choisis-le à nouveau",
    );
    await expect(importerFichierChoisi(choix![1]!.jeton, "../x.txt")).rejects.toMatch(
      /^remontée de dossier refusée/,
    );
  });
});
