import { describe, expect, it } from "vitest";
import { strToU8, zipSync, type Zippable } from "fflate";
import {
  ARCHIVE_SANS_DECK,
  ARCHIVE_TROP_GRANDE,
  C_EST_UNE_PROGRESSION,
  CHEMIN_INTERDIT,
  lireArchiveDeDeck,
  lireDeckJson,
  lireJsonDeDeck,
  PAS_UN_DECK,
} from "./lecteurNatif";

const PNG = Uint8Array.from([137, 80, 78, 71, 1, 2, 3]);
const deck = (extra: object = {}) =>
  JSON.stringify({
    format: "vantrel-deck",
    version: 1,
    deck: { name: "Rein" },
    media: ["a.png", "b.jpg", "absente.png"],
    notes: [{ type: "basic", fields: { front: '<img src="media/a.png">', back: "x" } }],
    ...extra,
  });
const zip = (entrees: Zippable) => zipSync(entrees, { level: 6 });

describe("the native reader", () => {
  it("reads an archive: the deck file at any prefix, images beside it, missing ones counted", async () => {
    const lu = await lireArchiveDeDeck(
      zip({
        "Rein/deck.json": strToU8(deck()),
        "Rein/media/a.png": PNG,
        "Rein/media/b.jpg": PNG,
        "autre/media/absente.png": PNG,
      }),
    );
    expect(lu).toMatchObject({ name: "Rein", source: "native", mediaManquants: ["absente.png"] });
    expect([...lu.media.values()].map((m) => [m.name, m.mime, m.bytes.length])).toEqual([
      ["a.png", "image/png", 7],
      ["b.jpg", "image/jpeg", 7],
    ]);
  });

  it.each([
    [
      "a version 2 file",
      () => lireJsonDeDeck(deck({ version: 2 })),
      "deck créé par une version plus récente de Orbilane (v2)",
    ],
    ["another format", () => lireJsonDeDeck(deck({ format: "autre" })), PAS_UN_DECK],
    ["no notes list", () => lireJsonDeDeck(deck({ notes: {} })), PAS_UN_DECK],
    ["not JSON", () => lireJsonDeDeck("{"), PAS_UN_DECK],
    [
      "an archive without deck file",
      () => lireArchiveDeDeck(zip({ "a.txt": strToU8("x") })),
      ARCHIVE_SANS_DECK,
    ],
    [
      "a progression archive",
      () => lireArchiveDeDeck(zip({ "progression.json": strToU8("{}") })),
      C_EST_UNE_PROGRESSION,
    ],
    [
      "an entry climbing out",
      () => lireArchiveDeDeck(zip({ "deck.json": strToU8(deck()), "../media/a.png": PNG })),
      CHEMIN_INTERDIT,
    ],
    [
      "an absolute entry",
      () => lireArchiveDeDeck(zip({ "deck.json": strToU8(deck()), "/etc/x": PNG })),
      CHEMIN_INTERDIT,
    ],
    ["an archive that is no ZIP", () => lireArchiveDeDeck(strToU8("PK pas du tout")), "archive illisible"],
  ])("refuses %s", async (_, lire, message) => {
    await expect(lire()).rejects.toThrow(message);
  });

  it("refuses an entry that declares more than the bounds", async () => {
    const octets = zip({ "deck.json": strToU8(deck()), "media/a.png": PNG });
    // Declared size of the second entry, in the central directory, made huge.
    const vue = new DataView(octets.buffer);
    let p = octets.length - 22;
    p = vue.getUint32(p + 16, true);
    p += 46 + vue.getUint16(p + 28, true) + vue.getUint16(p + 30, true) + vue.getUint16(p + 32, true);
    vue.setUint32(p + 24, 0xfffffff0, true);
    await expect(lireArchiveDeDeck(octets)).rejects.toThrow(ARCHIVE_TROP_GRANDE);
  });

  it("drops media names that could leave the media folder", () => {
    expect(
      lireDeckJson(deck({ media: ["../../orbilane.db", "a.png", "x/y.png", ".hidden", "a.png", 3] })).media,
    ).toEqual(["a.png"]);
  });

  it("names a nameless deck and reads loose notes and scheduling", () => {
    const lu = lireDeckJson(
      deck({
        deck: {},
        notes: [
          null,
          { type: "cloze", fields: { text: "x" }, tags: ["a", 2, ""], scheduling: [{ state: "review" }, 4] },
        ],
      }),
    );
    expect(lu.name).toBe("Deck importé");
    expect(lu.notes).toEqual([
      { type: "", fields: {}, tags: [], scheduling: null },
      { type: "cloze", fields: { text: "x" }, tags: ["a"], scheduling: [{ state: "review" }, {}] },
    ]);
  });
});
