// Notes from a sheet or a deck archive carrying script, read and cleaned in
// Chromium as the page does: what is stored keeps its markup and images but
// no handler, and showing the cards runs nothing and fetches nothing.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { strToU8, zipSync } from "fflate";
import { inserer, moduleDansChromium, type ModuleDansChromium } from "../../essais/moduleDansChromium";

declare global {
  interface Window {
    Decks: typeof import("../../essais/decksDansLaPage");
  }
}

let essai: ModuleDansChromium;

beforeAll(async () => {
  essai = await moduleDansChromium(new URL("../../essais/decksDansLaPage.ts", import.meta.url), "Decks");
}, 60_000);
afterAll(async () => {
  await essai?.fermer();
});

const HOSTILE = [
  "<img src=x onerror=alert(1)>",
  "<b onclick=alert(1)>gras</b>",
  "<script>alert(1)</script>",
  "<a href=javascript:alert(1)>lien</a>",
  '<div><iframe src="javascript:alert(1)"></iframe>texte</div>',
  '<span style="position:fixed;inset:0">faux message</span>',
];

// Every note's faces, as the card shows them.
async function facesDe(source: "feuille" | "archive", contenu: string | number[]): Promise<string[]> {
  return essai.page.evaluate(
    async ([source, contenu]) => {
      const D = window.Decks;
      const lu =
        source === "feuille"
          ? D.readSheet(contenu as string, "hostile.csv")
          : await D.lireArchiveDeDeck(Uint8Array.from(contenu as number[]));
      return lu.notes.flatMap((note) => {
        const prete = D.preparerNote(note, () => undefined, D.sanitiseCardHtml);
        if (!prete.ok) return [];
        const { front, back } = D.cardFaces(prete.type, prete.fields, 0);
        return [front, back, String(prete.fields.extra ?? "")];
      });
    },
    [source, contenu] as const,
  );
}

describe("outside deck content shown in the page", () => {
  it("a sheet keeps markup and images without handlers, and nothing runs", async () => {
    const feuille = HOSTILE.map((cellule) => `recto ${cellule};${cellule}`).join("\n");
    const faces = await facesDe("feuille", feuille);
    expect(faces.join("")).not.toMatch(/\son[a-z]+\s*=|javascript:|<script|<iframe|position:\s*fixed/i);
    expect(faces[0]).toBe("recto <img>");
    expect(faces[4]).toContain("<b>gras</b>");
    // A script is no markup of a sheet: it is shown as typed.
    expect(faces[7]).toBe("&lt;script&gt;alert(1)&lt;/script&gt;");
    expect(await inserer(essai.page, faces.join(""))).toBe(false);
  });

  it("a deck archive's notes come out the same way", async () => {
    const deck = {
      format: "vantrel-deck",
      version: 1,
      deck: { name: "Hostile" },
      media: [],
      notes: HOSTILE.map((html) => ({
        type: "basic",
        fields: { front: `Q ${html}`, back: html, extra: html },
      })),
    };
    const octets = zipSync({ "Hostile/deck.json": strToU8(JSON.stringify(deck)) });
    const faces = await facesDe("archive", [...octets]);
    expect(faces).toHaveLength(HOSTILE.length * 3);
    expect(faces.join("")).not.toMatch(/\son[a-z]+\s*=|javascript:|<script|<iframe|position:\s*fixed/i);
    expect(faces[1]).toBe("<img>");
    expect(await inserer(essai.page, faces.join(""))).toBe(false);
    expect(essai.requetes).toEqual([]);
  });
});
