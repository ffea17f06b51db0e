// The document profile, run in Chromium (the card profile has its own tests
// beside the card display): hostile HTML comes out harmless, inserting it
// runs nothing and fetches nothing, and a document's plain markup stays.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { CORPUS_XSS } from "../../../essais/corpusXss";
import { inserer, moduleDansChromium, type ModuleDansChromium } from "../../../essais/moduleDansChromium";

declare global {
  interface Window {
    Nettoyage: typeof import("./nettoyerHtml");
  }
}

const DANGERS = [
  /<script/i,
  /\son[a-z]+\s*=/i,
  /javascript:/i,
  /vbscript:/i,
  /blob:/i,
  /<(iframe|object|embed|form|meta|base|style|link|svg|math)\b/i,
  /\sstyle=/i,
];

const PNG =
  "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==";

let essai: ModuleDansChromium;

const nettoyer = (source: string) =>
  essai.page.evaluate((source) => window.Nettoyage.nettoyerHtml(source, "document"), source);

beforeAll(async () => {
  essai = await moduleDansChromium(new URL("./nettoyerHtml.ts", import.meta.url), "Nettoyage");
}, 60_000);

afterAll(async () => {
  await essai?.fermer();
});

describe("a document's HTML in the page", () => {
  it.each(CORPUS_XSS)("defuses %s", async (source) => {
    const html = await nettoyer(source);
    for (const danger of DANGERS) expect(html).not.toMatch(danger);
    expect(await inserer(essai.page, html)).toBe(false);
  });

  it.each([
    ["a vbscript link", '<a href="vbscript:msgbox(1)">x</a>', "<a>x</a>"],
    ["a data: link", '<a href="data:text/html,<b>x</b>">x</a>', "<a>x</a>"],
    ["an image from a server", '<img alt="a" src="https://x.example/espion.png">', '<img alt="a">'],
    ["an image from the same place", '<img src="//x.example/espion.png">', "<img>"],
    ["an image set", '<img srcset="https://x.example/a.png 1x">', "<img>"],
    ["an SVG image", '<img src="data:image/svg+xml;base64,PHN2Zz48L3N2Zz4=">', "<img>"],
    ["a page as an image", '<img src="data:text/html;base64,PGI+eDwvYj4=">', "<img>"],
    ["a background from a server", '<p style="background:url(https://x.example/a.png)">x</p>', "<p>x</p>"],
    [
      "a full-window cover",
      '<div style="position: fixed; inset: 0; z-index: 99999">Mise à jour</div>',
      "<div>Mise à jour</div>",
    ],
    ["an svg image from a server", '<svg><image href="https://x.example/a.png"/></svg>x', "x"],
    ["a video poster", '<video poster="https://x.example/a.png"></video>x', "x"],
    ["a page-wide class", '<p class="modal-plein-ecran">x</p>', "<p>x</p>"],
    ["an id that shadows a name of the page", '<p id="alerte">x</p>', '<p id="user-content-alerte">x</p>'],
    ["a data attribute", '<p data-action="supprimer">x</p>', "<p>x</p>"],
  ])("leaves out %s", async (_cas, source, attendu) => {
    const html = await nettoyer(source);
    expect(html).toBe(attendu);
    expect(await inserer(essai.page, html)).toBe(false);
    expect(essai.requetes).toEqual([]);
  });

  it("keeps the markup of a document", async () => {
    const source =
      "<h1>Titre</h1><h2>Partie</h2><p><strong>gras</strong> <em>it</em> <u>s</u> <s>b</s> x<sup>2</sup> H<sub>2</sub>O<br>suite</p>" +
      "<ul><li>un</li></ul><ol><li>deux</li></ol>" +
      '<table><tbody><tr><th>t</th><td colspan="2" rowspan="1">c</td></tr></tbody></table>' +
      '<p><a href="https://example.org/">web</a> <a href="mailto:a@b.fr">m</a> <a href="#user-content-n1">n</a></p>' +
      `<p id="user-content-n1"><img alt="un point" src="${PNG}"></p>`;
    const html = await nettoyer(source);
    expect(html).toBe(source);
    expect(await inserer(essai.page, html)).toBe(false);
  });
});
