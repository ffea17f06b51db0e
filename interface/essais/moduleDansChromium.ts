// Outside content is cleaned with a real HTML parser (mutation XSS depends on
// its quirks), so the code under test is bundled as the page would load it
// and run in Chromium rather than in a DOM double. The page's `alert` only
// raises a flag: hostile content calls it, and nothing may ever set it.
import { build, type Rollup } from "vite";
import { chromium, type Browser, type Page } from "playwright-core";
import { fileURLToPath } from "node:url";
import { LANCEMENT_CHROMIUM } from "../../e2e/chromium";

export interface ModuleDansChromium {
  page: Page;
  // every address the page asked for, data: URLs aside
  requetes: string[];
  fermer: () => Promise<void>;
}

declare global {
  interface Window {
    alerte: boolean;
  }
}

async function paquet(entree: URL, nom: string): Promise<string> {
  const sortie = await build({
    configFile: false,
    logLevel: "silent",
    // as the page's own build does for the libraries that read it
    define: { "process.env.NODE_ENV": JSON.stringify("production") },
    build: {
      write: false,
      minify: false,
      lib: { entry: fileURLToPath(entree), formats: ["iife"], name: nom },
    },
  });
  const resultat = (Array.isArray(sortie) ? sortie[0] : sortie) as Rollup.RollupOutput;
  return resultat.output[0].code;
}

// The module's exports are the page's `window[nom]`.
export async function moduleDansChromium(entree: URL, nom: string): Promise<ModuleDansChromium> {
  const code = await paquet(entree, nom);
  const navigateur: Browser = await chromium.launch(LANCEMENT_CHROMIUM);
  const page = await navigateur.newPage();
  await page.setContent("<!doctype html><html><head></head><body></body></html>");
  await page.addScriptTag({ content: code });
  await page.evaluate(() => {
    window.alerte = false;
    window.alert = () => {
      window.alerte = true;
    };
  });
  const requetes: string[] = [];
  page.on("request", (requete) => {
    if (!requete.url().startsWith("data:")) requetes.push(requete.url());
  });
  return { page, requetes, fermer: () => navigateur.close() };
}

// Puts the HTML in the page with innerHTML and waits until every image has
// loaded or failed, so that any handler that survived would have run; tells
// whether anything raised the flag.
export async function inserer(page: Page, html: string): Promise<boolean> {
  return page.evaluate(async (html) => {
    const boite = document.createElement("div");
    boite.innerHTML = html;
    document.body.append(boite);
    await Promise.all([...boite.querySelectorAll("img")].map((img) => img.decode().catch(() => undefined)));
    await new Promise((fini) => requestAnimationFrame(() => setTimeout(fini, 0)));
    boite.remove();
    return window.alerte;
  }, html);
}
