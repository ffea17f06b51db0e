// Word documents built here, byte for byte, and read by the very code the page
// runs, in Chromium: the converter as bundled for a browser, the cleaner with
// a real HTML parser.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { strToU8, zipSync } from "fflate";
import { inserer, moduleDansChromium, type ModuleDansChromium } from "../../essais/moduleDansChromium";
import type { LimitesDuWord } from "./docxEnHtml";

declare global {
  interface Window {
    Word: typeof import("./docxEnHtml");
  }
}

const PNG_BASE64 =
  "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==";
const W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
const R = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const REL = (type: string) => `${R}/${type}`;

interface Relation {
  id: string;
  type: string;
  cible: string;
  externe?: boolean;
}

interface Paquet {
  corps: string;
  relations?: Relation[];
  fichiers?: Record<string, Uint8Array | string>;
}

const image = (attribut: "r:embed" | "r:link", id: string, description: string) =>
  `<w:r><w:drawing><wp:inline><wp:docPr id="1" name="i" descr="${description}"/>` +
  `<a:graphic><a:graphicData uri="http://schemas.openxmlformats.org/drawingml/2006/picture"><pic:pic>` +
  `<pic:blipFill><a:blip ${attribut}="${id}"/></pic:blipFill></pic:pic></a:graphicData></a:graphic>` +
  `</wp:inline></w:drawing></w:r>`;

const paragraphe = (texte: string, style?: string) =>
  `<w:p>${style ? `<w:pPr><w:pStyle w:val="${style}"/></w:pPr>` : ""}<w:r><w:t xml:space="preserve">${texte}</w:t></w:r></w:p>`;

const STYLES =
  `<w:styles xmlns:w="${W}">` +
  `<w:style w:type="paragraph" w:styleId="Titre1"><w:name w:val="heading 1"/></w:style>` +
  `<w:style w:type="paragraph" w:styleId="Piege"><w:name w:val="Piege"/></w:style>` +
  `<w:style w:type="paragraph" w:styleId="Cadre"><w:name w:val="Cadre"/></w:style>` +
  `</w:styles>`;

const PUCES =
  `<w:numbering xmlns:w="${W}"><w:abstractNum w:abstractNumId="0"><w:lvl w:ilvl="0"><w:numFmt w:val="bullet"/></w:lvl></w:abstractNum>` +
  `<w:num w:numId="1"><w:abstractNumId w:val="0"/></w:num></w:numbering>`;

// The least a .docx needs for a reader: its content types, the package's
// pointer to the main part, the part with its relationships, styles and
// numbering.
function docx({ corps, relations = [], fichiers = {} }: Paquet): Uint8Array {
  const toutesLesRelations: Relation[] = [
    { id: "rStyles", type: REL("styles"), cible: "styles.xml" },
    { id: "rPuces", type: REL("numbering"), cible: "numbering.xml" },
    ...relations,
  ];
  const texte = (t: Uint8Array | string) => (typeof t === "string" ? strToU8(t) : t);
  return zipSync({
    "[Content_Types].xml": strToU8(
      `<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">` +
        `<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>` +
        `<Default Extension="xml" ContentType="application/xml"/><Default Extension="png" ContentType="image/png"/>` +
        `<Default Extension="svg" ContentType="image/svg+xml"/><Default Extension="emf" ContentType="image/x-emf"/>` +
        `<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/></Types>`,
    ),
    "_rels/.rels": strToU8(
      `<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">` +
        `<Relationship Id="r1" Type="${REL("officeDocument")}" Target="word/document.xml"/></Relationships>`,
    ),
    "word/document.xml": strToU8(
      `<?xml version="1.0" encoding="UTF-8"?><w:document xmlns:w="${W}" xmlns:r="${R}" ` +
        `xmlns:wp="http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing" ` +
        `xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" ` +
        `xmlns:pic="http://schemas.openxmlformats.org/drawingml/2006/picture"><w:body>${corps}</w:body></w:document>`,
    ),
    "word/_rels/document.xml.rels": strToU8(
      `<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">` +
        toutesLesRelations
          .map(
            (r) =>
              `<Relationship Id="${r.id}" Type="${r.type}" Target="${r.cible}"${r.externe ? ' TargetMode="External"' : ""}/>`,
          )
          .join("") +
        `</Relationships>`,
    ),
    "word/styles.xml": strToU8(STYLES),
    "word/numbering.xml": strToU8(PUCES),
    ...Object.fromEntries(Object.entries(fichiers).map(([nom, contenu]) => [nom, texte(contenu)])),
  });
}

const PNG = Uint8Array.from(atob(PNG_BASE64), (c) => c.charCodeAt(0));

const NORMAL = docx({
  corps:
    paragraphe("Chapitre 1", "Titre1") +
    `<w:p><w:pPr><w:numPr><w:ilvl w:val="0"/><w:numId w:val="1"/></w:numPr></w:pPr><w:r><w:t>premier</w:t></w:r></w:p>` +
    `<w:p><w:pPr><w:numPr><w:ilvl w:val="0"/><w:numId w:val="1"/></w:numPr></w:pPr><w:r><w:t>second</w:t></w:r></w:p>` +
    `<w:p><w:r><w:t xml:space="preserve">Un mot en </w:t></w:r><w:r><w:rPr><w:b/></w:rPr><w:t>gras</w:t></w:r>` +
    `<w:r><w:t xml:space="preserve"> ; voir </w:t></w:r><w:hyperlink w:anchor="suite"><w:r><w:t>la suite</w:t></w:r></w:hyperlink></w:p>` +
    `<w:p>${image("r:embed", "rImage", "un point")}</w:p>` +
    `<w:p><w:bookmarkStart w:id="0" w:name="suite"/><w:r><w:t>Suite</w:t></w:r><w:bookmarkEnd w:id="0"/></w:p>`,
  relations: [{ id: "rImage", type: REL("image"), cible: "media/point.png" }],
  fichiers: { "word/media/point.png": PNG },
});

const TEXTE_PIEGE = `&lt;img src=x onerror=alert(1)&gt; puis &lt;script&gt;alert(1)&lt;/script&gt;`;

const HOSTILE = docx({
  corps:
    `<w:p><w:hyperlink r:id="rScript"><w:r><w:t>cliquer ici</w:t></w:r></w:hyperlink></w:p>` +
    paragraphe(TEXTE_PIEGE) +
    paragraphe("paragraphe piégé", "Piege") +
    paragraphe("cadre piégé", "Cadre") +
    `<w:p>${image("r:link", "rDistante", "espion")}</w:p>` +
    `<w:p>${image("r:embed", "rSvg", "vecteur")}</w:p>`,
  relations: [
    { id: "rScript", type: REL("hyperlink"), cible: "javascript:alert(1)", externe: true },
    { id: "rDistante", type: REL("image"), cible: "https://x.example/espion.png", externe: true },
    { id: "rSvg", type: REL("image"), cible: "media/v.svg" },
  ],
  fichiers: {
    "mammoth/style-map": "p[style-name='Piege'] => script:fresh\np[style-name='Cadre'] => iframe:fresh\n",
    "word/media/v.svg": `<svg xmlns="http://www.w3.org/2000/svg" onload="alert(1)"><script>alert(1)</script></svg>`,
  },
});

// A drawing in a format no browser shows, far larger than its text.
const VECTORIEL = docx({
  corps: paragraphe("Schéma :") + `<w:p>${image("r:embed", "rEmf", "schéma")}</w:p>`,
  relations: [{ id: "rEmf", type: REL("image"), cible: "media/schema.emf" }],
  fichiers: { "word/media/schema.emf": new Uint8Array(30_000).fill(7) },
});

let essai: ModuleDansChromium;

// The bytes cross into the page as a plain array; the result comes back as
// the HTML or the failure's message.
async function lire(
  octets: Uint8Array,
  limites?: LimitesDuWord,
): Promise<{ html: string } | { echec: string }> {
  return essai.page.evaluate(
    async ({ octets, limites }) => {
      try {
        return { html: await window.Word.docxEnHtml(Uint8Array.from(octets), limites) };
      } catch (e) {
        return { echec: e instanceof Error ? e.message : String(e) };
      }
    },
    { octets: [...octets], limites },
  );
}

async function html(octets: Uint8Array): Promise<string> {
  const resultat = await lire(octets);
  if ("echec" in resultat) throw new Error(resultat.echec);
  return resultat.html;
}

interface Examen {
  balises: string[];
  gestionnaires: string[];
  liens: string[];
  images: string[];
  texte: string;
  paragraphes: string[];
}

// What the produced HTML holds once parsed by the page, without running it.
function examiner(html: string): Promise<Examen> {
  return essai.page.evaluate((html) => {
    const modele = document.createElement("template");
    modele.innerHTML = html;
    const elements = [...modele.content.querySelectorAll("*")];
    return {
      balises: [...new Set(elements.map((e) => e.localName))].sort(),
      gestionnaires: elements.flatMap((e) =>
        [...e.attributes].filter((a) => a.name.toLowerCase().startsWith("on")).map((a) => a.name),
      ),
      liens: elements.filter((e) => e.hasAttribute("href")).map((e) => e.getAttribute("href") ?? ""),
      images: elements.filter((e) => e.hasAttribute("src")).map((e) => e.getAttribute("src") ?? ""),
      texte: modele.content.textContent ?? "",
      paragraphes: [...modele.content.querySelectorAll("p")].map((p) => p.textContent ?? ""),
    };
  }, html);
}

beforeAll(async () => {
  essai = await moduleDansChromium(new URL("./docxEnHtml.ts", import.meta.url), "Word");
}, 60_000);

afterAll(async () => {
  await essai?.fermer();
});

describe("a Word document shown for reading", () => {
  it("keeps its headings, lists, emphasis, in-document links and images", async () => {
    expect(await html(NORMAL)).toBe(
      "<h1>Chapitre 1</h1><ul><li>premier</li><li>second</li></ul>" +
        '<p>Un mot en <strong>gras</strong> ; voir <a href="#user-content-suite">la suite</a></p>' +
        `<p><img alt="un point" src="data:image/png;base64,${PNG_BASE64}"></p>` +
        '<p><a id="user-content-suite"></a>Suite</p>',
    );
  });

  it("shows its image from its own bytes", async () => {
    const produit = await html(NORMAL);
    const largeur = await essai.page.evaluate(async (produit) => {
      const boite = document.createElement("div");
      boite.innerHTML = produit;
      const img = boite.querySelector("img");
      await img?.decode();
      return img?.naturalWidth;
    }, produit);
    expect(largeur).toBe(1);
  });

  it("is read as harmless text and markup when hostile", async () => {
    const produit = await html(HOSTILE);
    const examen = await examiner(produit);
    expect(examen.balises).toEqual(["a", "img", "p"]);
    expect(examen.gestionnaires).toEqual([]);
    expect(examen.liens).toEqual([]);
    expect(examen.images).toEqual([]);
    expect(examen.paragraphes).toEqual(
      expect.arrayContaining([
        "<img src=x onerror=alert(1)> puis <script>alert(1)</script>",
        "paragraphe piégé",
        "cadre piégé",
      ]),
    );
    expect(examen.texte).toContain("cliquer ici");
  });

  it("runs nothing and fetches nothing once put in the page", async () => {
    for (const octets of [NORMAL, HOSTILE]) expect(await inserer(essai.page, await html(octets))).toBe(false);
    expect(essai.requetes).toEqual([]);
  });

  it("leaves out an image the page cannot show without counting its bytes", async () => {
    expect(await lire(VECTORIEL, { octets: 1e9, caracteres: 1_000, decompresses: 1e9 })).toEqual({
      html: '<p>Schéma :</p><p><img alt="schéma"></p>',
    });
  });

  it.each<[string, () => Uint8Array, LimitesDuWord | undefined, string]>([
    [
      "a file over the size limit",
      () => NORMAL,
      { octets: NORMAL.length - 1, caracteres: 1e9, decompresses: 1e9 },
      "Ce document Word est trop volumineux pour être affiché.",
    ],
    [
      "an HTML over the size limit",
      () => NORMAL,
      { octets: 1e9, caracteres: 100, decompresses: 1e9 },
      "Ce document Word est trop volumineux pour être affiché.",
    ],
    [
      "a package whose parts inflate past the bound",
      () =>
        docx({
          corps: paragraphe("court"),
          fichiers: { "word/media/vide.bin": new Uint8Array(2 * 1024 * 1024) },
        }),
      { octets: 1e9, caracteres: 1e9, decompresses: 1024 * 1024 },
      "Ce document Word est trop volumineux pour être affiché.",
    ],
    [
      "bytes that are no package",
      () => strToU8("ceci n'est pas un document Word"),
      undefined,
      "Ce document Word n'a pas pu être lu. Il est peut-être abîmé.",
    ],
    [
      "a package without a document",
      () => zipSync({ "a.txt": strToU8("x") }),
      undefined,
      "Ce document Word n'a pas pu être lu. Il est peut-être abîmé.",
    ],
  ])("refuses %s", async (_cas, octets, limites, message) => {
    expect(await lire(octets(), limites)).toEqual({ echec: message });
  });
});
