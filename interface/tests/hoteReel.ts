// Starts the real host (`orbilane --serve`) for interface tests that must talk
// to it: a temporary HOME, the printed address, SIGTERM at the end.
import { spawn, type ChildProcess } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { createInterface } from "node:readline";

export interface HoteReel {
  adresse: string;
  maison: string;
  arreter(): Promise<void>;
}

export const programmeHote = process.env.ORBILANE_PROGRAMME ?? resolve(__dirname, "../../build/orbilane");

export async function lancerHoteReel(env: Record<string, string> = {}): Promise<HoteReel> {
  const maison = mkdtempSync(join(tmpdir(), "orbilane-interface-"));
  const processus: ChildProcess = spawn(programmeHote, ["--serve"], {
    env: {
      ...process.env,
      HOME: maison,
      XDG_CONFIG_HOME: join(maison, ".config"),
      XDG_DATA_HOME: join(maison, ".local/share"),
      ...env,
    },
    stdio: ["ignore", "pipe", "inherit"],
  });
  const adresse = await new Promise<string>((ok, echec) => {
    const lignes = createInterface({ input: processus.stdout! });
    lignes.on("line", (ligne) => {
      const m = /^Orbilane: (http:\/\/127\.0\.0\.1:\d+\/#jeton=[0-9a-f]+)$/.exec(ligne);
      if (m?.[1]) ok(m[1]);
    });
    processus.on("error", echec);
    processus.on("exit", (code) => echec(new Error(`${programmeHote} --serve s'est arrêté (${code})`)));
  });
  return {
    adresse,
    maison,
    async arreter() {
      if (processus.exitCode === null) {
        const fin = new Promise((ok) => processus.on("exit", ok));
        processus.kill("SIGTERM");
        await fin;
      }
      rmSync(maison, { recursive: true, force: true });
    },
  };
}
