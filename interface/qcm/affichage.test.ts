// A question's texts shown in the page: the display code is bundled and run
// in Chromium, since the cleaner needs a faithful HTML parser.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { CORPUS_XSS } from "../essais/corpusXss";
import { inserer, moduleDansChromium, type ModuleDansChromium } from "../essais/moduleDansChromium";

declare global {
  interface Window {
    Affichage: typeof import("./affichage");
  }
}

const DANGERS = [/<script/i, /\son[a-z]+\s*=/i, /javascript:/i, /<(iframe|object|embed|form|svg|style)\b/i];

let essai: ModuleDansChromium;
const enHtml = (texte: string) =>
  essai.page.evaluate((texte) => window.Affichage.texteQcmEnHtml(texte), texte);

beforeAll(async () => {
  essai = await moduleDansChromium(new URL("./affichage.ts", import.meta.url), "Affichage");
}, 60_000);
afterAll(async () => {
  await essai?.fermer();
});

describe("a question's texts as display HTML", () => {
  it.each([
    {
      cas: "inline formulas with < and &",
      texte: "Si $a < b$ et $\\begin{cases} x & y \\end{cases}$",
      sources: ["a &lt; b", "\\begin{cases} x &amp; y \\end{cases}"],
    },
    { cas: "a display formula with >", texte: "$$x > 0$$", sources: ["x &gt; 0"] },
  ])("$cas are rendered from the raw source", async ({ texte, sources }) => {
    const html = await enHtml(texte);
    expect(html).toContain('class="katex"');
    // KaTeX keeps the source in its annotation, escaped once by itself.
    for (const source of sources)
      expect(html).toContain(`<annotation encoding="application/x-tex">${source}</annotation>`);
    expect(html).not.toContain("&amp;lt;");
    expect(html).not.toContain("&amp;amp;");
  });

  it.each([
    { texte: "Prix : 5 $ l'unité", html: "Prix : 5 $ l'unité" },
    { texte: 'a < b & c > d "cité"', html: "a &lt; b &amp; c &gt; d &quot;cité&quot;" },
    { texte: "ligne 1\nligne 2", html: "ligne 1<br>ligne 2" },
    { texte: "$\\frac{1}{$ & <", html: "$\\frac{1}{$ &amp; &lt;" },
  ])("text around formulas is escaped: $texte", async ({ texte, html }) => {
    expect(await enHtml(texte)).toBe(html);
  });

  it("keeps a prompt's image and its media key", async () => {
    const html = await enHtml(
      'Quelle structure ?\n<img data-mkey="img:1b4e28ba-2fa1-11d2-883f-0016d3cca427.png" alt="coupe" onerror="alert(1)">',
    );
    expect(html).toBe(
      'Quelle structure ?<br><img data-mkey="img:1b4e28ba-2fa1-11d2-883f-0016d3cca427.png" alt="coupe">',
    );
  });

  it.each(CORPUS_XSS)("hostile text stays text and runs nothing: %s", async (hostile) => {
    const html = await enHtml(`${hostile} et $x$`);
    const sansImages = html.replace(/<img\b[^>]*>/g, "");
    for (const danger of DANGERS) expect(sansImages.replace(/&lt;[^]*?&gt;/g, "")).not.toMatch(danger);
    expect(await inserer(essai.page, html)).toBe(false);
  });

  it("a link command in a formula renders no link", async () => {
    const html = await enHtml("$\\href{javascript:alert(1)}{x}$");
    expect(html).not.toMatch(/<a\b/);
    expect(await inserer(essai.page, html)).toBe(false);
  });

  it("a huge formula is left as text", async () => {
    const source = `$${"x^{".repeat(1500)}1${"}".repeat(1500)}$`;
    expect(await enHtml(source)).not.toContain("katex");
  });
});
