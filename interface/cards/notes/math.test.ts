import { describe, expect, it } from "vitest";
import katex from "katex";
import { renderCardMath } from "./math";
import { cheminImage, clesMedia, nouvelleCleImage } from "./media";
import { sanitiseCardHtml } from "./sanitise";

const enLigne = (tex: string) =>
  katex.renderToString(tex, { displayMode: false, trust: false, strict: "ignore" });
const enBloc = (tex: string) =>
  katex.renderToString(tex, { displayMode: true, trust: false, strict: "ignore" });

describe("renderCardMath", () => {
  it.each([
    ["a price stays text", "Ça coûte 5$.", "Ça coûte 5$."],
    ["no dollar at all", "<b>rien</b>", "<b>rien</b>"],
    ["a failing formula keeps its source", "voir $\\frac{1$ ici", "voir $\\frac{1$ ici"],
    ["empty pairs are not formulas", "$$$$", "$$$$"],
  ])("%s", (_, html, attendu) => {
    expect(renderCardMath(html)).toBe(attendu);
  });

  it("renders inline and display formulas, the double form first", () => {
    expect(renderCardMath("soit $x^2$ et $$\\sum_i i$$.")).toBe(
      `soit ${enLigne("x^2")} et ${enBloc("\\sum_i i")}.`,
    );
    expect(renderCardMath("$$a$ b")).toBe(`$${enLigne("a")} b`);
    expect(renderCardMath("$$ et $")).toBe(`$${enLigne(" et ")}`);
  });

  it("reads escaped characters of the HTML text as TeX", () => {
    expect(renderCardMath("<p>$a &lt; b$</p>")).toBe(`<p>${enLigne("a < b")}</p>`);
  });

  it("never looks inside tags", () => {
    const html = '<img alt="$" data-mkey="img:x"> et <span title="$">t</span>';
    expect(renderCardMath(html)).toBe(html);
  });

  it("keeps trust off: no link or raw HTML from TeX", () => {
    const rendu = renderCardMath("$\\href{javascript:alert(1)}{x}$ $\\htmlId{a}{b}$");
    expect(rendu).not.toMatch(/<a\b|href=|id="a"/);
    expect(rendu).toContain('<span class="mord" style="color:#cc0000;">\\href</span>');
  });
});

describe("media keys", () => {
  const uuid = "0b7c3a52-5c1e-4f0d-9a43-3e1c2f6d8a11";
  it.each([
    [`img:${uuid}.png`, `_Images/${uuid}.png`],
    [`img:${uuid.toUpperCase()}.JPG`, `_Images/${uuid.toUpperCase()}.JPG`],
    ["local:photo de cours.png", "_Images/hors-ligne-photo-de-cours.png"],
    ["ancienne/clé?x=1", "_Images/ancienne-cl-x-1"],
    // Only well-formed keys become paths.
    ["img:../orbilane.db", null],
    [`img:${uuid}.png/../../x`, null],
    ["img:photo.png", null],
    ["img:", null],
    ["..", null],
    ["/", "_Images/-"],
  ])("cheminImage(%j)", (cle, chemin) => {
    expect(cheminImage(cle)).toBe(chemin);
  });

  it("new keys carry a UUID and the extension of the MIME type", () => {
    for (const [mime, ext] of [
      ["image/jpeg", "jpg"],
      ["image/svg+xml", "svg"],
      ["application/pdf", "bin"],
      [undefined, "png"],
    ] as const) {
      const cle = nouvelleCleImage(mime);
      expect(cle).toMatch(new RegExp(`^img:[0-9a-f-]{36}\\.${ext}$`));
      expect(cheminImage(cle)).toBe(`_Images/${cle.slice(4)}`);
    }
  });

  it("lists the keys of an HTML text", () => {
    expect(clesMedia(`<img data-mkey="img:a.png" src="x"><img src='y' data-mkey='local:b'>`)).toEqual([
      "img:a.png",
      "local:b",
    ]);
  });
});

describe("sanitiseCardHtml without a DOM", () => {
  it("shows the HTML as text rather than trusting it", () => {
    expect(sanitiseCardHtml('<img src=x onerror="alert(1)">')).toBe('&lt;img src=x onerror="alert(1)"&gt;');
  });
});
