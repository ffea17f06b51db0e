// The page's start after the store is ready, as the student sees it: when
// the shell (navigation and first-run chooser) is first drawn, and when the
// first screen (the decks with their figures) is. Read from the page itself
// by a script installed before the application's own, so that any build of
// the interface can be measured the same way: each milestone is the moment
// its element enters the document, and its frame the first task after the
// next frame is produced (a requestAnimationFrame, then a timer).

import type { Page } from "@playwright/test";

export interface PremierEcran {
  // Both from the mark "magasin:pret", in ms.
  coquille: number;
  ecran: number;
}

const JALONS = `(() => {
  const jalons = (window.__jalonsDuDemarrage = {});
  const selecteurs = {
    coquille: "nav.barre-laterale",
    ecran: ".ecran-decks .tuile",
  };
  const voir = () => {
    for (const [nom, selecteur] of Object.entries(selecteurs)) {
      if (jalons[nom] !== undefined || !document.querySelector(selecteur)) continue;
      jalons[nom] = performance.now();
      requestAnimationFrame(() => setTimeout(() => (jalons[nom + ":image"] = performance.now()), 0));
    }
  };
  new MutationObserver(voir).observe(document, { subtree: true, childList: true });
})();`;

export async function suivreLePremierEcran(page: Page): Promise<void> {
  await page.addInitScript(JALONS);
}

// Waits for the first screen's frame; the chooser is left open.
export async function premierEcran(page: Page): Promise<PremierEcran> {
  await page.waitForFunction(
    () =>
      (window as { __jalonsDuDemarrage?: Record<string, number> })
        .__jalonsDuDemarrage?.["ecran:image"] !== undefined,
    null,
    { timeout: 600_000 },
  );
  return page.evaluate(() => {
    const jalons = (
      window as unknown as { __jalonsDuDemarrage: Record<string, number> }
    ).__jalonsDuDemarrage;
    const pret =
      performance.getEntriesByName("magasin:pret", "mark")[0]?.startTime ?? NaN;
    return {
      coquille: jalons["coquille:image"]! - pret,
      ecran: jalons["ecran:image"]! - pret,
    };
  });
}
