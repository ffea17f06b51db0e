// A vault for the tests that run this window's store against the real host:
// the host kept for a whole test file, a vault folder of its own in the
// host's temporary folder, a local storage of its own (so that the vault's
// root set by one test never leaks into another) and the store opened on
// SQLite; then the vault's database read back with the sqlite3 shell.
import { execFileSync } from "node:child_process";
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { afterAll, beforeAll, expect } from "vitest";
import { demarrerHote, sqlite3, type HoteEssai } from "./hoteEssai";
import { definirStockageLocal, setVaultRoot } from "../hote/reglagesLocaux";
import { initLocalDB, magasinDeLaFenetre } from "../store/localDB";

// The host started before the file's first test and stopped after its last,
// once the window's store has let go of its bridge.
export function hoteDuFichier(): () => HoteEssai {
  let hote: HoteEssai | undefined;
  beforeAll(async () => {
    hote = await demarrerHote();
  });
  afterAll(async () => {
    magasinDeLaFenetre().fermerPont();
    await hote?.arreter();
  });
  return () => {
    if (!hote) throw new Error("l'hôte n'est pas démarré");
    return hote;
  };
}

export interface DossierDeCoffre {
  coffre: string;
  // The vault's database file.
  base: string;
}

// The folder only: a test may lay rows in the database before the store opens.
export function dossierDeCoffre(hote: HoteEssai, nom: string): DossierDeCoffre {
  const coffre = join(hote.dossier, nom);
  mkdirSync(coffre, { recursive: true });
  return { coffre, base: join(coffre, "orbilane.db") };
}

// This window's settings kept in a new, empty local storage.
export function stockageLocalNeuf(): void {
  const valeurs = new Map<string, string>();
  definirStockageLocal({
    getItem: (cle) => valeurs.get(cle) ?? null,
    setItem: (cle, valeur) => void valeurs.set(cle, valeur),
    removeItem: (cle) => void valeurs.delete(cle),
  });
}

export async function ouvrirLeMagasin(coffre: string): Promise<void> {
  stockageLocalNeuf();
  setVaultRoot(coffre);
  expect(await initLocalDB()).toEqual({ status: "ready", backend: "sqlite" });
}

let numero = 0;

// A vault folder and the store on it: a new folder at each call, unless a
// name is given (the same name reopens the same vault).
export async function nouveauCoffre(hote: HoteEssai, nom = `coffres/c${++numero}`): Promise<DossierDeCoffre> {
  const dossier = dossierDeCoffre(hote, nom);
  await ouvrirLeMagasin(dossier.coffre);
  return dossier;
}

export const carteEnBase = (base: string, id: string) =>
  sqlite3(base, `SELECT * FROM cards WHERE id = '${id}'`)[0];

// The first row's `n` (a `count(*) AS n`).
export const compteEnBase = (base: string, sql: string) => Number(sqlite3(base, sql)[0]?.n);

// Tables as the sqlite3 shell dumps them, to show they were left byte for byte.
export const dumpEnBase = (base: string, ...tables: string[]) =>
  execFileSync("sqlite3", [base, `.dump ${tables.join(" ")}`], { encoding: "utf8" });
