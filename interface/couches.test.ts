// The floors of the interface and of the host point one way: the checks run
// over the real trees, and over small trees made to break them.

import { spawnSync } from "node:child_process";
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { afterEach, describe, expect, it } from "vitest";

const DEPOT = resolve(dirname(fileURLToPath(import.meta.url)), "..");
const VERIFICATION_INTERFACE = join(DEPOT, "scripts/layers/interface.mjs");
const VERIFICATION_HOTE = join(DEPOT, "scripts/layers/host.sh");

let dossiers: string[] = [];
afterEach(() => {
  for (const dossier of dossiers) rmSync(dossier, { recursive: true, force: true });
  dossiers = [];
});

function arbre(fichiers: Record<string, string>): string {
  const racine = mkdtempSync(join(tmpdir(), "couches-"));
  dossiers.push(racine);
  for (const [chemin, texte] of Object.entries(fichiers)) {
    mkdirSync(dirname(join(racine, chemin)), { recursive: true });
    writeFileSync(join(racine, chemin), texte);
  }
  return racine;
}

function verifierInterface(racine?: string) {
  const sortie = spawnSync(process.execPath, [VERIFICATION_INTERFACE, ...(racine ? [racine] : [])], {
    encoding: "utf8",
  });
  return { code: sortie.status, texte: sortie.stdout + sortie.stderr };
}

// A small interface whose every import points down.
const SAIN: Record<string, string> = {
  "hote/invoke.ts": "export const invoke = () => 1;\n",
  "store/moteur.ts": 'import { invoke } from "../hote/invoke";\nexport const lire = () => invoke();\n',
  "cards/regles.ts": 'import { lire } from "../store/moteur";\nexport const regle = () => lire();\n',
  "shell/ecransConstruits.ts": 'export const charger = () => import("../cards/ecrans/EcranDecks");\n',
  "cards/ecrans/EcranDecks.tsx":
    'import { regle } from "../regles";\nexport default function E() { return regle(); }\n',
  "cards/regles.test.ts": 'import { charger } from "../shell/ecransConstruits";\nvoid charger;\n',
};

describe("the interface's floors", () => {
  it("hold on the real interface", () => {
    const { code, texte } = verifierInterface();
    expect(texte).toContain("aucune faute");
    expect(code).toBe(0);
  });

  it("hold on a small tree whose imports point down (a test may import any floor)", () => {
    expect(verifierInterface(arbre(SAIN)).code).toBe(0);
  });

  it.each([
    {
      cas: "the store importing a domain module",
      fichiers: {
        "store/moteur.ts": 'import { regle } from "../cards/regles";\nexport const lire = () => 1;\n',
      },
      attendu: "store/moteur.ts: importe cards/regles.ts",
    },
    {
      cas: "the bridge importing the shell, type only",
      fichiers: {
        "hote/invoke.ts":
          'import type { X } from "../shell/ecransConstruits";\nexport const invoke = () => 1;\n',
      },
      attendu: "hote/invoke.ts: importe shell/ecransConstruits.ts",
    },
    {
      cas: "a domain module importing a screen",
      fichiers: {
        "cards/regles.ts": 'import E from "./ecrans/EcranDecks";\nexport const regle = () => E;\n',
      },
      attendu: "cards/regles.ts: importe cards/ecrans/EcranDecks.tsx",
    },
    {
      cas: "a lazy import of a screen from below the shell",
      fichiers: { "cards/regles.ts": 'export const regle = () => import("./ecrans/EcranDecks");\n' },
      attendu: "cards/regles.ts: importe cards/ecrans/EcranDecks.tsx",
    },
    {
      cas: "product code importing test support",
      fichiers: {
        "essais/jeu.ts": "export const jeu = 1;\n",
        "cards/autre.ts": 'import { jeu } from "../essais/jeu";\nexport const a = jeu;\n',
      },
      attendu: "cards/autre.ts: importe essais/jeu.ts",
    },
    {
      cas: "a circle through the route table",
      fichiers: {
        "shell/ecrans/MiseEnPage.tsx":
          'import { charger } from "../ecransConstruits";\nexport const M = charger;\n',
        "cards/ecrans/EcranDecks.tsx":
          'import { M } from "../../shell/ecrans/MiseEnPage";\nexport default M;\n',
      },
      attendu:
        "cercle d'imports : cards/ecrans/EcranDecks.tsx → shell/ecrans/MiseEnPage.tsx → shell/ecransConstruits.ts",
    },
  ])("fail on $cas", ({ fichiers, attendu }) => {
    const { code, texte } = verifierInterface(arbre({ ...SAIN, ...fichiers }));
    expect(texte).toContain(attendu);
    expect(code).toBe(1);
  });
});

function verifierHote(racine?: string) {
  const sortie = spawnSync("bash", [VERIFICATION_HOTE, ...(racine ? [racine] : [])], { encoding: "utf8" });
  return { code: sortie.status, texte: sortie.stdout + sortie.stderr };
}

// A small host whose every include points down.
const HOTE_SAIN: Record<string, string> = {
  "lib/commande.hpp": "#pragma once\n",
  "platform/plateforme.hpp": '#pragma once\n#include "lib/commande.hpp"\n',
  "vault/coffre.cpp": '#include "platform/plateforme.hpp"\n#include <sqlite3.h>\n',
  "icloud/etat.cpp": '#include "vault/coffre.hpp"\n',
  "commandes.cpp": '#include "icloud/etat.hpp"\n',
  "shell/gtk/fenetre.cpp": '#include "commandes.hpp"\n#include <gtk/gtk.h>\n',
  "shell/http/serveur.cpp": '#include "lib/commande.hpp"\n#include <libsoup/soup.h>\n',
  "main.cpp": '#include "shell/gtk/fenetre.hpp"\n#include "shell/http/serveur.hpp"\n',
};

describe("the host's floors", () => {
  it("hold on the real host", () => {
    expect(verifierHote().code).toBe(0);
  });

  it("hold on a small host whose includes point down", () => {
    expect(verifierHote(arbre(HOTE_SAIN)).code).toBe(0);
  });

  it.each([
    { cas: "the vault including iCloud", fichier: "vault/coffre.cpp", inclut: '#include "icloud/etat.hpp"' },
    {
      cas: "the registry including the vault",
      fichier: "lib/registre.cpp",
      inclut: '#include "vault/hote.hpp"',
    },
    { cas: "the core including GTK", fichier: "vault/fenetre.cpp", inclut: "#include <gtk/gtk.h>" },
    { cas: "the core including libsoup", fichier: "icloud/reseau.cpp", inclut: "#include <libsoup/soup.h>" },
    {
      cas: "one shell including the other",
      fichier: "shell/gtk/autre.cpp",
      inclut: '#include "shell/http/serveur.hpp"',
    },
  ])("fail on $cas", ({ fichier, inclut }) => {
    const { code, texte } = verifierHote(arbre({ ...HOTE_SAIN, [fichier]: `${inclut}\n` }));
    expect(texte).toContain(`${fichier}: includes`);
    expect(code).toBe(1);
  });
});
