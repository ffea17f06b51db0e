// Starts the real host in its loopback shell for a test: a temporary home,
// configuration and data folder, the printed address handed to the façade.
// It builds nothing: ORBILANE_PROGRAMME names the program (default
// build/orbilane at the top of the repository).

import { spawn, execFileSync, type ChildProcess } from "node:child_process";
import { mkdtempSync, rmSync, mkdirSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { WebSocket } from "ws";
import { connecterHoteLocal, oublierTransport } from "../hote/invoke";

export interface HoteEssai {
  // The host's process id (benchmarks read its CPU time).
  pid: number;
  dossier: string;
  home: string;
  adresse: string;
  arreter(): Promise<void>;
  // Stops the host dead (SIGKILL), as a crash or a power cut would: nothing
  // it was doing finishes. Its folder goes; files outside it stay.
  tuer(): Promise<void>;
}

const RACINE_DEPOT = resolve(fileURLToPath(new URL("../..", import.meta.url)));

export function programmeHote(): string {
  return process.env.ORBILANE_PROGRAMME || join(RACINE_DEPOT, "build", "orbilane");
}

export async function demarrerHote(environnement: Record<string, string> = {}): Promise<HoteEssai> {
  const dossier = mkdtempSync(join(tmpdir(), "orbilane-essai-"));
  const home = join(dossier, "home");
  for (const sous of ["home", "config", "data"]) mkdirSync(join(dossier, sous), { recursive: true });
  const env: Record<string, string> = {
    PATH: process.env.PATH ?? "/usr/bin:/bin",
    HOME: home,
    XDG_CONFIG_HOME: join(dossier, "config"),
    XDG_DATA_HOME: join(dossier, "data"),
    LANG: "fr_FR.UTF-8",
    TZ: "Europe/Paris",
    ...environnement,
  };
  const processus: ChildProcess = spawn(programmeHote(), ["--serve"], {
    env,
    stdio: ["ignore", "pipe", "pipe"],
  });
  let erreurs = "";
  processus.stderr?.on("data", (morceau: Buffer) => (erreurs += morceau.toString()));
  const adresse = await new Promise<string>((resoudre, rejeter) => {
    let sortie = "";
    const delai = setTimeout(() => rejeter(new Error(`l'hôte n'a pas donné d'adresse : ${erreurs}`)), 15000);
    processus.stdout?.on("data", (morceau: Buffer) => {
      sortie += morceau.toString();
      const trouve = /Orbilane: (http:\/\/127\.0\.0\.1:\d+\/#jeton=\S+)/.exec(sortie);
      if (trouve?.[1]) {
        clearTimeout(delai);
        resoudre(trouve[1]);
      }
    });
    processus.once("error", (erreur) => {
      clearTimeout(delai);
      rejeter(erreur);
    });
    processus.once("exit", (code) => {
      clearTimeout(delai);
      rejeter(new Error(`l'hôte s'est arrêté (${code}) : ${erreurs}`));
    });
  });
  async function terminer(signal: "SIGTERM" | "SIGKILL"): Promise<void> {
    oublierTransport();
    if (processus.exitCode === null && processus.signalCode === null) {
      const fin = new Promise((r) => processus.once("exit", r));
      processus.kill(signal);
      await fin;
    }
    rmSync(dossier, { recursive: true, force: true });
  }
  (globalThis as { WebSocket?: unknown }).WebSocket ??= WebSocket;
  connecterHoteLocal(adresse);
  return {
    pid: processus.pid ?? 0,
    dossier,
    home,
    adresse,
    arreter: () => terminer("SIGTERM"),
    tuer: () => terminer("SIGKILL"),
  };
}

// The `sqlite3` shell on a database file, rows as JSON.
export function sqlite3(fichier: string, sql: string): Record<string, unknown>[] {
  const sortie = execFileSync("sqlite3", ["-json", fichier, sql], { encoding: "utf8" }).trim();
  return sortie === "" ? [] : (JSON.parse(sortie) as Record<string, unknown>[]);
}
