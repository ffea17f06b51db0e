import { describe, expect, it } from "vitest";
import { construireFichierDeDeck, texteDuFichier, type LigneDeCarte, type LigneDeNote } from "./formatDeck";
import { lireJsonDeDeck } from "./lecteurNatif";

const MAINTENANT = new Date("2026-03-29T08:30:00.000Z");
const K1 = "img:11111111-1111-4111-8111-111111111111.png";
const img = (cle: string) => `<img data-mkey="${cle}" src="blob:x" style="max-width:100%">`;

const notes: LigneDeNote[] = [
  {
    type: "basic",
    fields: { front: `Q2 ${img("local:b/photo.png")}`, back: "R2" },
    created_at: "2026-02-01T00:00:00.000Z",
  },
  {
    type: "basic",
    fields: { front: `Q1 ${img("local:a/photo.png")}`, back: "R1", tags: ["rein", "tp"] },
    created_at: "2026-01-01T00:00:00.000Z",
  },
  {
    type: "image_occlusion",
    fields: { imageKey: K1, mode: "hideAll", occlusions: [{ id: "a", x: 0, y: 0, w: 1, h: 1 }], tags: [] },
    created_at: "2026-03-01T00:00:00.000Z",
  },
];

describe("building a deck file", () => {
  it("writes notes oldest first, names two same-named images apart, keeps tags outside the fields", () => {
    const { fichier, medias } = construireFichierDeDeck({ nom: "Rein", notes, maintenant: MAINTENANT });
    expect(fichier).toMatchObject({
      format: "vantrel-deck",
      version: 1,
      deck: { name: "Rein" },
      exportedAt: MAINTENANT.toISOString(),
    });
    expect(fichier.notes.map((n) => n.fields.back ?? n.type)).toEqual(["R1", "R2", "image_occlusion"]);
    expect(fichier.notes[0]).toEqual({
      type: "basic",
      fields: { front: `Q1 <img style="max-width:100%" src="media/photo.png">`, back: "R1" },
      tags: ["rein", "tp"],
    });
    expect(fichier.notes[1]!.fields.front).toBe(`Q2 <img style="max-width:100%" src="media/photo-2.png">`);
    expect(fichier.notes[2]!.fields).toEqual({
      image: "media/img-11111111-1111-4111-8111-111111111111.png",
      mode: "hideAll",
      occlusions: [{ id: "a", x: 0, y: 0, w: 1, h: 1 }],
    });
    expect(fichier.notes[2]).not.toHaveProperty("tags");
    expect(fichier.media).toEqual([
      "photo.png",
      "photo-2.png",
      "img-11111111-1111-4111-8111-111111111111.png",
    ]);
    expect([...medias]).toEqual([
      ["local:a/photo.png", "photo.png"],
      ["local:b/photo.png", "photo-2.png"],
      [K1, "img-11111111-1111-4111-8111-111111111111.png"],
    ]);
    expect(fichier.notes[0]).not.toHaveProperty("scheduling");
  });

  it("writes each card's scheduling in template order, with defaults where a value is missing", () => {
    const cartes: LigneDeCarte[] = [
      {
        template_index: 1,
        state: "review",
        due: "2026-04-02T02:00:00.000Z",
        stability: 12.5,
        difficulty: 4.2,
        reps: 3,
        lapses: 1,
        elapsed_days: 9,
        scheduled_days: 12,
        last_review: "2026-03-20T10:00:00.000Z",
      },
      { template_index: 0 },
    ];
    const { fichier } = construireFichierDeDeck({
      nom: "",
      notes: [{ type: "basic_reversed", fields: { front: "a", back: "b" } }],
      cartesDe: () => cartes,
      maintenant: MAINTENANT,
    });
    expect(fichier.deck.name).toBe("Deck");
    expect(fichier.notes[0]!.scheduling).toEqual([
      {
        state: "new",
        due: MAINTENANT.toISOString(),
        stability: null,
        difficulty: null,
        reps: 0,
        lapses: 0,
        elapsedDays: 0,
        scheduledDays: 0,
        lastReview: null,
      },
      {
        state: "review",
        due: "2026-04-02T02:00:00.000Z",
        stability: 12.5,
        difficulty: 4.2,
        reps: 3,
        lapses: 1,
        elapsedDays: 9,
        scheduledDays: 12,
        lastReview: "2026-03-20T10:00:00.000Z",
      },
    ]);
  });

  it("is read back by the native reader with every image missing when alone", async () => {
    const { fichier } = construireFichierDeDeck({ nom: "Rein", notes, maintenant: MAINTENANT });
    const texte = texteDuFichier(fichier);
    expect(texte).toContain('\n  "format": "vantrel-deck"');
    const lu = await lireJsonDeDeck(texte);
    expect(lu.name).toBe("Rein");
    expect(lu.notes).toHaveLength(3);
    expect(lu.notes[0]!.tags).toEqual(["rein", "tp"]);
    expect(lu.mediaManquants).toEqual(fichier.media);
    expect(lu.media.size).toBe(0);
  });
});
