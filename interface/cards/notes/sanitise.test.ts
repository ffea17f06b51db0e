// The sanitiser needs a faithful HTML parser (mutation XSS depends on it), so
// the display pipeline is bundled and run in Chromium rather than a DOM double.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { LANCEMENT_CHROMIUM } from "../../../e2e/chromium";
import { build, type Rollup } from "vite";
import { chromium, type Browser, type Page } from "playwright-core";
import { fileURLToPath } from "node:url";
import { CORPUS_XSS } from "../../essais/corpusXss";
import { cardFaces } from "./faces";

const CLE = "img:0b7c3a52-5c1e-4f0d-9a43-3e1c2f6d8a11.png";
const DANGERS = [
  /<script/i,
  /\son[a-z]+\s*=/i,
  /javascript:/i,
  /blob:/i,
  /<(iframe|object|embed|form|meta|base|style)\b/i,
];

let navigateur: Browser;
let page: Page;

async function paquetDeRendu(): Promise<string> {
  const sortie = await build({
    configFile: false,
    logLevel: "silent",
    build: {
      write: false,
      minify: false,
      lib: {
        entry: fileURLToPath(new URL("./rendu.ts", import.meta.url)),
        formats: ["iife"],
        name: "RenduCarte",
      },
    },
  });
  const paquet = (Array.isArray(sortie) ? sortie[0] : sortie) as Rollup.RollupOutput;
  return paquet.output[0].code;
}

interface Bilan {
  html: string;
  alertes: number;
}

declare global {
  interface Window {
    RenduCarte: typeof import("./rendu");
    alertes: number;
  }
}

// Puts the face in the page and waits until every image has loaded or failed,
// so that handlers that survived would have run.
async function afficher(source: string, avecImages: boolean): Promise<Bilan> {
  return page.evaluate(
    async ({ source, avecImages, cle }) => {
      const urlImage = async (k: string) => {
        if (k === cle) return "data:image/gif;base64,R0lGODlhAQABAAAAACw=";
        throw new Error("absente");
      };
      const html = avecImages
        ? await window.RenduCarte.renderCardFace(source, urlImage)
        : window.RenduCarte.sanitiseCardHtml(source);
      const boite = document.createElement("div");
      boite.innerHTML = html;
      document.body.append(boite);
      await Promise.all([...boite.querySelectorAll("img")].map((img) => img.decode().catch(() => undefined)));
      await new Promise((fini) => requestAnimationFrame(() => setTimeout(fini, 0)));
      boite.remove();
      return { html, alertes: window.alertes };
    },
    { source, avecImages, cle: CLE },
  );
}

beforeAll(async () => {
  const code = await paquetDeRendu();
  navigateur = await chromium.launch(LANCEMENT_CHROMIUM);
  page = await navigateur.newPage();
  await page.setContent("<!doctype html><html><head></head><body></body></html>");
  await page.addScriptTag({ content: code });
  await page.evaluate(() => {
    window.alertes = 0;
    window.alert = () => {
      window.alertes++;
    };
  });
}, 60_000);

afterAll(async () => {
  await navigateur?.close();
});

describe("card HTML in the page", () => {
  it.each(CORPUS_XSS)("defuses %s", async (source) => {
    for (const avecImages of [false, true]) {
      const { html, alertes } = await afficher(source, avecImages);
      for (const danger of DANGERS) expect(html).not.toMatch(danger);
      expect(alertes).toBe(0);
    }
  });

  it("a hostile cloze still becomes a harmless card", async () => {
    const faces = cardFaces("cloze", { text: CORPUS_XSS.find((s) => s.startsWith("{{c1"))! }, 0);
    for (const face of [faces.front, faces.back]) {
      const { html, alertes } = await afficher(face, true);
      expect(html).toContain("cloze-");
      for (const danger of DANGERS) expect(html).not.toMatch(danger);
      expect(alertes).toBe(0);
    }
  });

  it("keeps what the card formats need", async () => {
    const source =
      `<p class="x"><b>gras</b> <i>it</i> <u>s</u><br><span style="color: red;">rouge</span></p>` +
      `<img data-mkey="${CLE}" src="asset://localhost/_Images/a.png" style="max-width:100%">` +
      `<ul><li>un</li></ul><table><tbody><tr><td>c</td></tr></tbody></table>` +
      `<a href="https://example.org/">web</a> <a href="mailto:a@b.fr">m</a>` +
      `<img src="data:image/png;base64,iVBORw0KGgo=">`;
    const { html } = await afficher(source, false);
    expect(html).toContain(
      '<p class="x"><b>gras</b> <i>it</i> <u>s</u><br><span style="color: red;">rouge</span></p>',
    );
    expect(html).toContain(`<img data-mkey="${CLE}" style="max-width:100%">`);
    expect(html).toContain('<a href="https://example.org/">web</a> <a href="mailto:a@b.fr">m</a>');
    expect(html).toContain('<img src="data:image/png;base64,iVBORw0KGgo=">');
    expect(html).toContain("<table><tbody><tr><td>c</td></tr></tbody></table>");
  });

  it("shows keyed images and renders TeX after cleaning", async () => {
    const { html } = await afficher(
      `<img data-mkey="${CLE}" src="javascript:alert(1)"> $x^2$ <img data-mkey="img:inconnue" src="https://old/b.png">`,
      true,
    );
    expect(html).toMatch(
      /^<img data-mkey="[^"]+" src="data:image\/gif;base64,[^"]+"> <span class="katex">.*<\/span> <img data-mkey="img:inconnue" src="https:\/\/old\/b.png">$/,
    );
  });
});

// Where each element of a cleaned face ends up once shown in a card box.
async function positions(source: string): Promise<{ html: string; horsDeLaCarte: string[] }> {
  return page.evaluate((source) => {
    const html = window.RenduCarte.sanitiseCardHtml(source);
    const carte = document.createElement("div");
    carte.style.cssText = "position: relative; width: 200px; height: 100px; margin: 300px";
    carte.innerHTML = html;
    document.body.append(carte);
    const boite = carte.getBoundingClientRect();
    const horsDeLaCarte = [...carte.querySelectorAll("*")]
      .filter((e) => {
        const calcule = getComputedStyle(e);
        const r = e.getBoundingClientRect();
        return (
          ["fixed", "absolute", "sticky"].includes(calcule.position) ||
          Math.abs(Number(calcule.zIndex) || 0) > 10 ||
          r.top < boite.top - 1 ||
          r.left < boite.left - 1
        );
      })
      .map((e) => e.outerHTML);
    carte.remove();
    return { html, horsDeLaCarte };
  }, source);
}

describe("inline styles of a received card", () => {
  it.each([
    [
      "a full-window cover",
      '<div style="position: fixed; inset: 0; z-index: 2147483647; background: white">Mise à jour requise</div>',
    ],
    [
      "an absolute box",
      '<div style="position:absolute;top:-300px;left:-300px;width:100vw;height:100vh">x</div>',
    ],
    ["a sticky bar", '<p style="position: sticky; top: 0; z-index: 99999">x</p>'],
    ["an upper-case position", '<span style="POSITION: FIXED; TOP: 0">x</span>'],
    ["a relative shift", '<span style="position: relative; top: -500px; left: -500px">x</span>'],
    ["a huge stacking order", '<b style="z-index: 100000; color: red">x</b>'],
    ["an svg lifted out", '<svg style="position:fixed;top:0;left:0;width:100vw;height:100vh"></svg>'],
  ])("cannot leave the card's box: %s", async (_cas, source) => {
    const { html, horsDeLaCarte } = await positions(source);
    expect(horsDeLaCarte).toEqual([]);
    expect(html).not.toMatch(/position:\s*(fixed|absolute|sticky)|z-index:\s*\d{3,}/i);
  });

  it("keeps the styles that stay inside the card", async () => {
    const { html } = await positions(
      '<span style="color: red; position: relative; z-index: 2; font-weight: bold">x</span>' +
        '<div style="position: fixed; color: blue">y</div>',
    );
    expect(html).toBe(
      '<span style="color: red; position: relative; z-index: 2; font-weight: bold">x</span>' +
        '<div style="color: blue;">y</div>',
    );
  });
});
