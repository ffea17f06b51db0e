import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import {
  adresseFichier,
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
