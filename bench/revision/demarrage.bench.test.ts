// The page's start on the large synthetic vault (100,000 notes, 200,000
// cards, 1,000,000 review logs, 2,000 decks) in Debian's Chromium against
// the real host: from the navigation's start to the store's load, the load
// (marks "magasin:chargement" to "magasin:pret"), then from "magasin:pret" to the shell drawn and to the
// first screen drawn with its figures (see premierEcran.ts). Figures, not
// pass/fail. Run with bench/revision/demarrage.
//
// ORBILANE_PROGRAMMES="nom=program,nom=program" compares several builds of
// the host (each embeds its own interface; paths from the repository's
// top) on the same vault, the first one making it, one start of
// each in turn, BENCH_TOURS rounds (default 5): the machine is shared, so
// only builds measured alternately in one session are compared. Without
// it, ORBILANE_PROGRAMME alone (default build/orbilane).

import { createRequire } from "node:module";
import { join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import type { Browser } from "@playwright/test";
import { LANCEMENT_CHROMIUM } from "../../e2e/chromium";
import {
  demarrerHote,
  programmeHote,
  type HoteEssai,
} from "../../interface/essais/hoteEssai";
import { magasinDeLaFenetre } from "../../interface/store/localDB";
import { coffreSynthetique } from "../store/coffreSynthetique";
import { TAILLES } from "../store/genererCoffre";
import { premierEcran, suivreLePremierEcran } from "./premierEcran";

const INTERFACE = resolve(
  fileURLToPath(new URL("../../interface/", import.meta.url)),
);
const RACINE = resolve(INTERFACE, "..");
const { chromium } = createRequire(join(INTERFACE, "package.json"))(
  "@playwright/test",
) as typeof import("@playwright/test");

const f = (ms: number) => `${ms.toFixed(0).padStart(6)} ms`;
const mediane = (valeurs: number[]) =>
  [...valeurs].sort((a, b) => a - b)[Math.floor(valeurs.length / 2)]!;

interface Mesure {
  // From the navigation's start to "magasin:chargement".
  avantChargement: number;
  chargement: number;
  coquille: number;
  ecran: number;
}

function programmes(): { nom: string; chemin: string }[] {
  const liste = process.env.ORBILANE_PROGRAMMES;
  if (!liste) return [{ nom: "programme", chemin: programmeHote() }];
  return liste.split(",").map((paire) => {
    const [nom, chemin] = paire.split("=");
    if (!nom || !chemin)
      throw new Error(
        `ORBILANE_PROGRAMMES : « ${paire} » n'est pas nom=programme`,
      );
    return { nom, chemin: resolve(RACINE, chemin) };
  });
}

// The same home, configuration and data folders as the host that made the
// vault: the page finds the vault there.
async function hoteSur(
  proprietaire: HoteEssai,
  chemin: string,
): Promise<HoteEssai> {
  const avant = process.env.ORBILANE_PROGRAMME;
  process.env.ORBILANE_PROGRAMME = chemin;
  try {
    return await demarrerHote({
      HOME: proprietaire.home,
      XDG_CONFIG_HOME: join(proprietaire.dossier, "config"),
      XDG_DATA_HOME: join(proprietaire.dossier, "data"),
    });
  } finally {
    if (avant === undefined) delete process.env.ORBILANE_PROGRAMME;
    else process.env.ORBILANE_PROGRAMME = avant;
  }
}

async function demarrage(
  navigateur: Browser,
  adresse: string,
): Promise<Mesure> {
  const contexte = await navigateur.newContext({
    locale: "fr-FR",
    timezoneId: "Europe/Paris",
    viewport: { width: 1280, height: 800 },
  });
  try {
    const page = await contexte.newPage();
    await suivreLePremierEcran(page);
    await page.goto(adresse);
    const { coquille, ecran } = await premierEcran(page);
    const { avantChargement, chargement } = await page.evaluate(() => {
      const temps = (nom: string) =>
        performance.getEntriesByName(nom, "mark")[0]?.startTime ?? NaN;
      return {
        avantChargement: temps("magasin:chargement"),
        chargement: temps("magasin:pret") - temps("magasin:chargement"),
      };
    });
    return { avantChargement, chargement, coquille, ecran };
  } finally {
    await contexte.close();
  }
}

test("page start benchmark", { timeout: 3_600_000 }, async () => {
  const liste = programmes();
  const tours = Number(process.env.BENCH_TOURS ?? 5);
  process.env.ORBILANE_PROGRAMME = liste[0]!.chemin;
  const proprietaire = await demarrerHote();
  let navigateur: Browser | undefined;
  try {
    await coffreSynthetique(proprietaire, TAILLES.grand!);
    magasinDeLaFenetre().fermerPont();
    navigateur = await chromium.launch(LANCEMENT_CHROMIUM);
    const mesures = new Map<string, Mesure[]>(liste.map((p) => [p.nom, []]));
    for (let tour = 0; tour < tours; tour++) {
      for (const programme of liste) {
        const hote = await hoteSur(proprietaire, programme.chemin);
        try {
          const mesure = await demarrage(navigateur, hote.adresse);
          mesures.get(programme.nom)!.push(mesure);
          console.log(
            `[demarrage] tour ${tour + 1} ${programme.nom.padEnd(10)} début → chargement ${f(mesure.avantChargement)} | chargement ${f(mesure.chargement)} | prêt → coquille dessinée ${f(mesure.coquille)} | prêt → premier écran dessiné ${f(mesure.ecran)}`,
          );
        } finally {
          await hote.arreter();
        }
      }
    }
    for (const [nom, liste] of mesures) {
      console.log(
        `[demarrage] ${nom.padEnd(10)} médianes sur ${liste.length} : début de la navigation → chargement ${f(mediane(liste.map((m) => m.avantChargement)))} | chargement du magasin ${f(mediane(liste.map((m) => m.chargement)))} | prêt → coquille dessinée ${f(mediane(liste.map((m) => m.coquille)))} | prêt → premier écran dessiné ${f(mediane(liste.map((m) => m.ecran)))}`,
      );
    }
  } finally {
    await navigateur?.close();
    await proprietaire.arreter();
  }
});
