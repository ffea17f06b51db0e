// The card-media store against the real host: image files in the vault's
// "_Images" folder (checked on disk), the byte cache (an IndexedDB double,
// since Node has none) and, for older keys, downloads through the account
// service (a stand-in answering download addresses on this machine).
import { existsSync, mkdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { createServer, type Server } from "node:http";
import type { AddressInfo } from "node:net";
import { resolveObjectURL } from "node:buffer";
import { join } from "node:path";
import { IDBFactory } from "fake-indexeddb";
import { afterAll, beforeAll, beforeEach, describe, expect, it } from "vitest";
import { demarrerHote, type HoteEssai } from "../../essais/hoteEssai";
import { connecterHoteLocal, oublierTransport } from "../../hote/invoke";
import { openVault } from "../../hote/commandesHote";
import { definirFabriqueCache } from "../../store/cacheOctets";
import { definirServiceDistant, type OptionsRequete } from "../../hote/requetesDistantes";
import { enregistrerImage, lireImage, poserImage, supprimerImage, urlImage } from "../notes/magasinImages";

let hote: HoteEssai;
let coffre: string;
let serveur: Server;
let origineServeur: string;
// What the account service stand-in was asked, and what it answers.
let demandes: string[] = [];
let reponseDuService: (chemin: string) => unknown;

// A 1×1 PNG.
const PNG = Uint8Array.from(
  Buffer.from(
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==",
    "base64",
  ),
);
const AUTRES = Uint8Array.from([1, 2, 3]);

const fichier = (cle: string) => join(coffre, "_Images", cle.replace(/^img:/, ""));

// An object URL of this process, or an address the host serves.
async function octetsDeLAdresse(adresse: string): Promise<Uint8Array> {
  if (!adresse.startsWith("blob:")) {
    const reponse = await fetch(new URL(adresse, hote.adresse));
    expect(reponse.status).toBe(200);
    return new Uint8Array(await reponse.arrayBuffer());
  }
  const blob = resolveObjectURL(adresse);
  if (!blob) throw new Error(`adresse inconnue ${adresse}`);
  return new Uint8Array(await blob.arrayBuffer());
}

beforeAll(async () => {
  serveur = createServer((requete, reponse) => {
    if (requete.url === "/image.png") {
      reponse.writeHead(200, { "Content-Type": "image/png" });
      reponse.end(Buffer.from(PNG));
    } else {
      reponse.writeHead(404);
      reponse.end();
    }
  });
  await new Promise<void>((pret) => serveur.listen(0, "127.0.0.1", pret));
  origineServeur = `http://127.0.0.1:${(serveur.address() as AddressInfo).port}`;
  definirServiceDistant({
    async requete<T>(chemin: string, options?: OptionsRequete): Promise<T> {
      demandes.push(`${options?.method ?? "GET"} ${chemin}`);
      return reponseDuService(chemin) as T;
    },
    adresseActuelle: () => "https://service.example",
  });
  hote = await demarrerHote();
  coffre = join(hote.dossier, "coffre");
  mkdirSync(coffre, { recursive: true });
  await openVault(coffre);
});
afterAll(async () => {
  definirServiceDistant(null);
  await new Promise((fini) => serveur?.close(fini));
  await hote?.arreter();
});
beforeEach(() => {
  demandes = [];
  reponseDuService = () => ({ url: `${origineServeur}/image.png` });
  connecterHoteLocal(hote.adresse);
  definirFabriqueCache(new IDBFactory());
});

describe("saving and showing an image", () => {
  it.each([
    ["image/png", "png"],
    ["image/jpeg", "jpg"],
    ["image/svg+xml", "svg"],
    ["image/tiff", "bin"],
    [null, "png"],
  ])("a %s image gets a new key ending .%s", async (mime, extension) => {
    const cle = await enregistrerImage(new Blob([PNG]), mime);
    expect(cle).toMatch(
      new RegExp(`^img:[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[0-9a-f]{4}-[0-9a-f]{12}\\.${extension}$`),
    );
  });

  it("writes the vault file and shows it at the shell's address for that file", async () => {
    const cle = await enregistrerImage(new Blob([PNG], { type: "image/png" }));
    expect(new Uint8Array(readFileSync(fichier(cle)))).toEqual(PNG);
    expect(await lireImage(cle)).toEqual(PNG);
    const adresse = await urlImage(cle);
    expect(adresse).toMatch(/^\/__fichiers\//);
    expect(await octetsDeLAdresse(adresse)).toEqual(PNG);
  });

  it("shows a cached image whose vault file went missing from the cache, and writes the file back", async () => {
    const cle = await enregistrerImage(new Blob([PNG]), "image/png");
    rmSync(fichier(cle));
    const adresse = await urlImage(cle);
    expect(adresse).toMatch(/^blob:/);
    expect(await octetsDeLAdresse(adresse)).toEqual(PNG);
    expect(new Uint8Array(readFileSync(fichier(cle)))).toEqual(PNG);
    // The file is back: the next display uses it.
    expect(await urlImage(cle)).toMatch(/^\/__fichiers\//);
  });

  it("fails for a key held nowhere, and forgets a removed image everywhere", async () => {
    const absente = "img:0b7c3a52-5c1e-4f0d-9a43-3e1c2f6d8a11.png";
    await expect(urlImage(absente)).rejects.toThrow(`image absente de ce dossier Orbilane : ${absente}`);
    expect(await lireImage(absente)).toBeUndefined();
    expect(demandes).toEqual([]);

    const cle = await enregistrerImage(new Blob([PNG]), "image/png");
    await urlImage(cle);
    await supprimerImage(cle);
    expect(existsSync(fichier(cle))).toBe(false);
    expect(await lireImage(cle)).toBeUndefined();
    await expect(urlImage(cle)).rejects.toThrow("image absente de ce dossier Orbilane");
    await supprimerImage(cle);
  });
});

describe("placing bytes under a known key", () => {
  it("writes the vault file only when it is missing, and always caches", async () => {
    const cle = "img:5e0c1d2a-9b8f-4c3d-8e7f-6a5b4c3d2e1f.png";
    await poserImage(cle, PNG, "image/png");
    expect(new Uint8Array(readFileSync(fichier(cle)))).toEqual(PNG);
    await poserImage(cle, AUTRES);
    expect(new Uint8Array(readFileSync(fichier(cle)))).toEqual(PNG);
    rmSync(fichier(cle));
    // The file is gone: the cache answers, with the bytes placed last.
    expect(await lireImage(cle)).toEqual(AUTRES);
  });

  it("files an older key under its cleaned-up name", async () => {
    await poserImage("local:photo du 3/4.png", PNG);
    expect(new Uint8Array(readFileSync(join(coffre, "_Images", "hors-ligne-photo-du-3-4.png")))).toEqual(PNG);
    expect(await lireImage("local:photo du 3/4.png")).toEqual(PNG);
  });

  it.each(["img:../../evadee.png", "img:sous/dossier.png", "img:", ".."])(
    "never turns the malformed key %s into a path, but still caches it",
    async (cle) => {
      writeFileSync(join(hote.dossier, "evadee.png"), AUTRES);
      await poserImage(cle, PNG);
      expect(new Uint8Array(readFileSync(join(hote.dossier, "evadee.png")))).toEqual(AUTRES);
      expect(existsSync(join(coffre, "_Images", "sous"))).toBe(false);
      expect(await lireImage(cle)).toEqual(PNG);
      expect(await octetsDeLAdresse(await urlImage(cle))).toEqual(PNG);
    },
  );
});

describe("without the desktop host", () => {
  it("keeps a pasted image in the byte cache and shows it from there", async () => {
    oublierTransport();
    const cle = await enregistrerImage(new Blob([PNG]), "image/png");
    expect(existsSync(fichier(cle))).toBe(false);
    expect(await octetsDeLAdresse(await urlImage(cle))).toEqual(PNG);
    expect(await lireImage(cle)).toEqual(PNG);
  });
});

describe("older keys held nowhere on this machine", () => {
  it("are downloaded once through the account service, cached and filed in the vault", async () => {
    const cle = "r2:cartes/photo 1.png";
    const adresse = await urlImage(cle);
    expect(demandes).toEqual([`GET /flashcards/media-url?key=${encodeURIComponent(cle)}`]);
    expect(await octetsDeLAdresse(adresse)).toEqual(PNG);
    expect(new Uint8Array(readFileSync(join(coffre, "_Images", "r2-cartes-photo-1.png")))).toEqual(PNG);
    rmSync(join(coffre, "_Images", "r2-cartes-photo-1.png"));
    // Now the cache answers, without the network.
    expect(await octetsDeLAdresse(await urlImage(cle))).toEqual(PNG);
    expect(demandes).toHaveLength(1);
  });

  it.each([
    [
      "a failed download",
      () => ({ url: `${origineServeur}/absente.png` }),
      "téléchargement blob échoué: 404",
    ],
    [
      "an address outside HTTPS and this machine",
      () => ({ url: "http://example.org/x.png" }),
      "adresse de téléchargement refusée : http://example.org/x.png",
    ],
    ["an answer without address", () => ({}), "adresse de téléchargement refusée : undefined"],
  ])("fail on %s, and cache nothing", async (_, reponse, message) => {
    reponseDuService = reponse;
    const cle = `ancienne:${message.length}`;
    await expect(urlImage(cle)).rejects.toThrow(message);
    expect(await lireImage(cle)).toBeUndefined();
  });
});
