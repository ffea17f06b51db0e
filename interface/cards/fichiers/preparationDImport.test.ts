import { describe, expect, it } from "vitest";
import type { NoteLue } from "./deckLu";
import {
  CARTE_SANS_RECTO,
  CLOZE_SANS_TEXTE,
  CLOZE_SANS_TROU,
  nomDeDeckLibre,
  OCCLUSION_EN_PIXELS,
  OCCLUSION_SANS_IMAGE,
  OCCLUSION_SANS_MASQUE,
  preparerNote,
} from "./preparationDImport";

const note = (type: string, fields: Record<string, unknown>, tags: string[] = []): NoteLue => ({
  type,
  fields,
  tags,
  scheduling: null,
});
const cleDe = (nom: string) => (nom === "a.png" ? "img:cle-a.png" : undefined);
// Stands in for the HTML cleaner: scripts go.
const marquer = (html: string) => html.replace(/<script>.*?<\/script>/g, "");
const masque = [{ id: "m", x: 0, y: 0, w: 0.5, h: 0.5 }];

describe("preparing a note read from a file", () => {
  it.each([
    ["an unknown type", note("quiz", { front: "x" }), "type de carte inconnu (quiz)"],
    ["a cloze without text", note("cloze", { text: "  " }), CLOZE_SANS_TEXTE],
    ["a cloze without hole", note("cloze", { text: "pas de trou" }), CLOZE_SANS_TROU],
    [
      "an occlusion in pixels",
      note("image_occlusion", { occlusionsEnPixels: true, occlusions: masque, image: "media/a.png" }),
      OCCLUSION_EN_PIXELS,
    ],
    [
      "an occlusion without masks",
      note("image_occlusion", { occlusions: [], image: "media/a.png" }),
      OCCLUSION_SANS_MASQUE,
    ],
    [
      "an occlusion whose image the file lacks",
      note("image_occlusion", { occlusions: masque, image: "media/b.png" }),
      OCCLUSION_SANS_IMAGE,
    ],
    [
      "an occlusion whose key came in the file",
      note("image_occlusion", { occlusions: masque, imageKey: "img:x.png" }),
      OCCLUSION_SANS_IMAGE,
    ],
    ["a basic note without front", note("basic", { front: " ", back: "b" }), CARTE_SANS_RECTO],
    [
      "a front that is only a script",
      note("basic", { front: "<script>alert(1)</script>" }),
      CARTE_SANS_RECTO,
    ],
    ["a reversed note without front", note("basic_reversed", { back: "b" }), CARTE_SANS_RECTO],
  ])("rejects %s", (_, lue, raison) => {
    expect(preparerNote(lue, cleDe, marquer)).toEqual({ ok: false, raison });
  });

  it("points images at their keys, puts the tags in the fields and cleans every text", () => {
    const prete = preparerNote(
      note(
        "basic",
        {
          front: 'Q <img src="media/a.png"><script>alert(1)</script>',
          back: "R",
          context: [{ label: "Source", html: "<b>p. 3</b><script>x</script>" }],
          tags: ["ignorée"],
        },
        ["rein"],
      ),
      cleDe,
      marquer,
    );
    expect(prete).toEqual({
      ok: true,
      type: "basic",
      fields: {
        front: 'Q <img data-mkey="img:cle-a.png">',
        back: "R",
        context: [{ label: "Source", html: "<b>p. 3</b>" }],
        tags: ["rein"],
      },
      images: new Set(["a.png"]),
    });
  });

  it("turns an occlusion's image into its key", () => {
    const prete = preparerNote(
      note("image_occlusion", { occlusions: masque, image: "media/a.png" }),
      cleDe,
      (h) => h,
    );
    expect(prete).toMatchObject({ ok: true, fields: { imageKey: "img:cle-a.png", occlusions: masque } });
    expect(prete.ok && "image" in prete.fields).toBe(false);
  });
});

describe("the name of an imported deck", () => {
  const pris = new Set(["Rein", "Rein (2)", "Foie"]);
  it.each([
    ["  Cœur ", "Cœur"],
    ["Rein", "Rein (3)"],
    ["Foie", "Foie (2)"],
    ["", "Deck importé"],
  ])("%s → %s", (nom, attendu) => {
    expect(nomDeDeckLibre(nom, pris, 7)).toBe(attendu);
  });
  it("takes the time past 499", () => {
    const tous = new Set(["X", ...Array.from({ length: 498 }, (_, i) => `X (${i + 2})`)]);
    expect(nomDeDeckLibre("X", tous, 1234)).toBe("X (1234)");
  });
});
