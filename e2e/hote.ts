// Starts the real host in its loopback shell, with a temporary HOME, for the
// end-to-end tests; stops it with SIGTERM afterwards.
import { test as base } from "@playwright/test";
import { spawn, type ChildProcess } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { createInterface } from "node:readline";

export interface HoteLance {
  adresse: string; // http://127.0.0.1:PORT/#jeton=TOKEN
  origine: string;
  maison: string;
}

const programme = process.env.ORBILANE_PROGRAMME ?? resolve(__dirname, "../build/orbilane");

// `environnement` adds variables for this run; it may prepare folders in
// the temporary home it is given.
export async function lancerHote(
  environnement: (maison: string) => Record<string, string> = () => ({}),
): Promise<{ hote: HoteLance; arreter: () => Promise<void> }> {
  const maison = mkdtempSync(join(tmpdir(), "orbilane-e2e-"));
  const processus: ChildProcess = spawn(programme, ["--serve"], {
    env: {
      ...process.env,
      ...environnement(maison),
      HOME: maison,
      XDG_CONFIG_HOME: join(maison, ".config"),
      XDG_DATA_HOME: join(maison, ".local/share"),
      TZ: "Europe/Paris",
    },
    stdio: ["ignore", "pipe", "inherit"],
  });
  const adresse = await new Promise<string>((ok, echec) => {
    const lignes = createInterface({ input: processus.stdout! });
    lignes.on("line", (ligne) => {
      const m = /^Orbilane: (http:\/\/127\.0\.0\.1:\d+\/#jeton=[0-9a-f]+)$/.exec(ligne);
      if (m?.[1]) ok(m[1]);
    });
    processus.on("exit", (code) => echec(new Error(`orbilane --serve s'est arrêté (${code})`)));
  });
  const arreter = async () => {
    if (processus.exitCode === null) {
      const fin = new Promise((ok) => processus.on("exit", ok));
      processus.kill("SIGTERM");
      await fin;
    }
    rmSync(maison, { recursive: true, force: true });
  };
  return {
    hote: { adresse, origine: new URL(adresse).origin, maison },
    arreter,
  };
}

export const test = base.extend<{ hote: HoteLance }>({
  hote: async ({}, utiliser) => {
    const { hote, arreter } = await lancerHote();
    await utiliser(hote);
    await arreter();
  },
});

export { expect } from "@playwright/test";
