// Review screen benchmark in Debian's Chromium against the real host, on the
// store's large synthetic vault (100,000 notes, 200,000 cards, 1,000,000
// review logs, 2,000 decks): the time to open a session (from the address
// change to the first card committed and drawn) and the time from a rating
// key to the next card committed and to its first frame, for one deck and
// for all decks, read from the page's performance marks. Each figure is
// set against one frame (16 ms). The start is also split at the store's
// readiness: the shell and the first screen drawn after it (premierEcran.ts;
// bench/revision/demarrage compares builds on that). Figures, not
// pass/fail. Run with bench/revision/run.

import { createRequire } from "node:module";
import { LANCEMENT_CHROMIUM } from "../../e2e/chromium";
import { join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import type { Browser, Page } from "@playwright/test";
import { demarrerHote } from "../../interface/essais/hoteEssai";
import { magasinDeLaFenetre } from "../../interface/store/localDB";
import { coffreSynthetique } from "../store/coffreSynthetique";
import { idSynthetique, TAILLES } from "../store/genererCoffre";
import { premierEcran, suivreLePremierEcran } from "./premierEcran";

const INTERFACE = resolve(
  fileURLToPath(new URL("../../interface/", import.meta.url)),
);
const { chromium } = createRequire(join(INTERFACE, "package.json"))(
  "@playwright/test",
) as typeof import("@playwright/test");

const CIBLE_MS = 16;
const f = (ms: number) => `${ms.toFixed(1).padStart(7)} ms`;

function quantile(valeurs: number[], q: number): number {
  const triees = [...valeurs].sort((a, b) => a - b);
  return triees[Math.min(triees.length - 1, Math.floor(q * triees.length))]!;
}

// The latest mark of each name, as the page keeps them.
function marques(page: Page): Promise<Record<string, number>> {
  return page.evaluate(() =>
    Object.fromEntries(
      performance.getEntriesByType("mark").map((m) => [m.name, m.startTime]),
    ),
  );
}

async function allerA(page: Page, chemin: string): Promise<void> {
  await page.evaluate((c) => {
    performance.clearMarks("banc:navigation");
    performance.mark("banc:navigation");
    history.pushState({}, "", c);
    dispatchEvent(new PopStateEvent("popstate"));
  }, chemin);
}

// From the address change to the first card committed and drawn.
async function ouvrir(
  page: Page,
  chemin: string,
): Promise<{ rendu: number; image: number }> {
  await allerA(page, chemin);
  await page.waitForFunction(() => {
    const m = Object.fromEntries(
      performance.getEntriesByType("mark").map((x) => [x.name, x.startTime]),
    );
    const depart = m["banc:navigation"] ?? Infinity;
    return (
      (m["revision:carte"] ?? -1) > depart &&
      (m["revision:image"] ?? -1) > (m["revision:carte"] ?? 0)
    );
  });
  const m = await marques(page);
  return {
    rendu: m["revision:carte"]! - m["banc:navigation"]!,
    image: m["revision:image"]! - m["banc:navigation"]!,
  };
}

const carteAffichee = (page: Page) =>
  page
    .locator(".revision-carte")
    .getAttribute("data-carte", { timeout: 60_000 });

// Space shows the answer, "3" rates it; the marks tell how long the next
// card took.
async function noter(page: Page): Promise<{ rendu: number; image: number }> {
  const avant = await carteAffichee(page);
  await page.keyboard.press("Space");
  await page.locator(".revision-carte .face.verso").waitFor();
  await page.keyboard.press("3");
  await page.waitForFunction((ancienne) => {
    const carte = document
      .querySelector(".revision-carte")
      ?.getAttribute("data-carte");
    const m = Object.fromEntries(
      performance.getEntriesByType("mark").map((x) => [x.name, x.startTime]),
    );
    return (
      carte !== undefined &&
      carte !== ancienne &&
      (m["revision:carte"] ?? -1) > (m["revision:note"] ?? Infinity) &&
      (m["revision:image"] ?? -1) > (m["revision:carte"] ?? Infinity)
    );
  }, avant);
  const m = await marques(page);
  return {
    rendu: m["revision:carte"]! - m["revision:note"]!,
    image: m["revision:image"]! - m["revision:note"]!,
  };
}

function rapport(
  nom: string,
  mesures: { rendu: number; image: number }[],
): void {
  const rendus = mesures.map((m) => m.rendu);
  const images = mesures.map((m) => m.image);
  console.log(
    `[revision] ${nom.padEnd(38)} n=${String(mesures.length).padStart(2)} | carte rendue : médiane ${f(quantile(rendus, 0.5))}, p95 ${f(quantile(rendus, 0.95))} | dessinée : médiane ${f(quantile(images, 0.5))}, p95 ${f(quantile(images, 0.95))} | cible ${CIBLE_MS} ms : ${(quantile(images, 0.5) / CIBLE_MS).toFixed(2)}×`,
  );
}

test("review screen benchmark", { timeout: 3_600_000 }, async () => {
  const hote = await demarrerHote();
  let navigateur: Browser | undefined;
  try {
    await coffreSynthetique(hote, TAILLES.grand!);
    magasinDeLaFenetre().fermerPont();

    navigateur = await chromium.launch(LANCEMENT_CHROMIUM);
    const page = await navigateur.newPage({
      locale: "fr-FR",
      timezoneId: "Europe/Paris",
      viewport: { width: 1280, height: 800 },
    });
    await suivreLePremierEcran(page);
    const debut = performance.now();
    await page.goto(hote.adresse);
    const premier = await premierEcran(page);
    const choix = page.getByRole("dialog", {
      name: "Qu'est-ce que tu viens faire ici ?",
    });
    await choix
      .getByRole("button", { name: "Terminé" })
      .click({ timeout: 600_000 });
    await page
      .getByRole("navigation", { name: "Navigation" })
      .waitFor({ timeout: 600_000 });
    console.log(
      `[revision] coffre de 100 000 notes chargé dans la page en ${f(performance.now() - debut)}`,
    );
    const magasin = await page.evaluate(() => {
      const temps = (nom: string) =>
        performance.getEntriesByName(nom, "mark")[0]?.startTime ?? NaN;
      return {
        chargement: temps("magasin:chargement"),
        pret: temps("magasin:pret"),
      };
    });
    console.log(
      `[revision] dans la page : chargement du magasin ${f(magasin.pret - magasin.chargement)} ` +
        `(de ${f(magasin.chargement)} à ${f(magasin.pret)} après le début de la navigation)`,
    );
    console.log(
      `[revision] après le magasin prêt : coquille dessinée à ${f(premier.coquille)}, premier écran (decks et leurs chiffres) dessiné à ${f(premier.ecran)}`,
    );

    for (const [nom, chemins] of [
      [
        "un deck",
        [
          `/flashcards/${idSynthetique("k", 7)}/review`,
          `/flashcards/${idSynthetique("k", 8)}/review`,
          `/flashcards/${idSynthetique("k", 9)}/review`,
          `/flashcards/${idSynthetique("k", 10)}/review`,
          `/flashcards/${idSynthetique("k", 11)}/review`,
          `/flashcards/${idSynthetique("k", 12)}/review`,
        ],
      ],
      [
        "tous les decks",
        [
          "/flashcards/mix",
          `/flashcards/${idSynthetique("k", 13)}/review`,
          "/flashcards/mix",
          `/flashcards/${idSynthetique("k", 14)}/review`,
          "/flashcards/mix",
          `/flashcards/${idSynthetique("k", 15)}/review`,
          "/flashcards/mix",
        ],
      ],
    ] as [string, string[]][]) {
      // Openings of this kind of session; the first deck one also loads the screen's code.
      const ouvertures: { rendu: number; image: number }[] = [];
      for (const chemin of chemins) {
        const mesure = await ouvrir(page, chemin);
        if (nom === "un deck" || chemin === "/flashcards/mix")
          ouvertures.push(mesure);
      }
      rapport(`ouverture d'une séance, ${nom}`, ouvertures);
      const notes: { rendu: number; image: number }[] = [];
      for (let i = 0; i < 30; i++) notes.push(await noter(page));
      rapport(`touche de note → carte suivante, ${nom}`, notes);
    }
  } finally {
    await navigateur?.close();
    await hote.arreter();
  }
});
