import { describe, expect, it } from "vitest";
import { cartesAccordees, cartesDeLaNouvelleNote } from "./cartes";
import { cardFaces, cardTitle, expectedTypeIn } from "./faces";
import { notePreviewText } from "./apercu";
import { clozeNumbers, templateIndexesFor } from "./templates";
import { typeInDiff } from "./typein";
import { kindDisplay, noteKind, readOcclusionFields } from "./types";
import type { CardRow, Ecriture } from "../lignes";

const maintenant = new Date("2026-03-29T08:00:00.000Z");

describe("templateIndexesFor", () => {
  const masque = (g?: number) => ({ id: "m", x: 0, y: 0, w: 0.1, h: 0.1, ...(g === undefined ? {} : { g }) });
  it.each([
    ["basic", { front: "a" }, [0]],
    ["latex", {}, [0]],
    ["basic_reversed", {}, [0, 1]],
    ["cloze by rank, not number", { text: "{{c1::a}} {{c3::b}} {{c7::c}}" }, [0, 1, 2]],
    ["cloze repeated number", { text: "{{c2::a}} {{c2::b}}" }, [0]],
    ["cloze without deletion", { text: "rien" }, [0]],
    ["cloze c0 is not a hole", { text: "{{c0::a}} {{c2::b}}" }, [0]],
    ["cloze with non-string text", { text: 12 }, [0]],
    ["image_occlusion without masks", { imageKey: "img:x", occlusions: [] }, [0]],
    ["image_occlusion hideAll", { mode: "hideAll", occlusions: [masque(), masque(), masque()] }, [0, 1, 2]],
    [
      "image_occlusion unknown mode reads hideAll",
      { mode: "xyz", occlusions: [masque(1), masque(1)] },
      [0, 1],
    ],
    [
      "image_occlusion groups 2, 2, 1, none",
      { mode: "group", occlusions: [masque(2), masque(2), masque(1), masque()] },
      [0, 1, 2],
    ],
    ["unknown type", {}, []],
  ])("%s", (cas, fields, attendu) => {
    const type = cas.split(" ")[0];
    expect(templateIndexesFor(type, fields)).toEqual(attendu);
  });

  it("clozeNumbers are distinct and ascending", () => {
    expect(clozeNumbers("{{c7::a}} {{c1::b::indice}} {{c3::c}} {{c1::d}}")).toEqual([1, 3, 7]);
  });
});

describe("keeping a note's cards in step", () => {
  let n = 0;
  const carte = (noteId: string, index: number, champs: Partial<CardRow> = {}): CardRow => ({
    id: `c${++n}`,
    note_id: noteId,
    template_index: index,
    state: "review",
    reps: 4,
    deleted_at: null,
    ...champs,
  });
  const resume = (ecritures: Ecriture[]) =>
    ecritures.map((e) =>
      e.kind === "put" ? `+${String(e.patch.template_index)}` : e.kind === "delete" ? `-${e.id}` : "?",
    );

  it("removing c1 of c1–c3 deletes only the card of the removed rank; the others keep their history", () => {
    const cartes = [carte("n1", 0), carte("n1", 1), carte("n1", 2), carte("autre", 2)];
    const ecritures = cartesAccordees("n1", "cloze", { text: "{{c2::b}} {{c3::c}}" }, cartes, maintenant);
    expect(ecritures).toEqual([{ kind: "delete", table: "cards", id: cartes[2]!.id }]);
  });

  it.each([
    ["adding c5 to c1, c2 adds index 2", "{{c1::a}} {{c2::b}} {{c5::e}}", ["+2"]],
    ["renumbering c5 to c3 changes nothing", "{{c1::a}} {{c2::b}} {{c3::e}}", []],
  ])("%s", (_, text, attendu) => {
    const cartes = [carte("n2", 0), carte("n2", 1), ...(text.includes("c3") ? [carte("n2", 2)] : [])];
    expect(resume(cartesAccordees("n2", "cloze", { text }, cartes, maintenant))).toEqual(attendu);
  });

  it("removing any mask of a three-mask hideAll note deletes the card of index 2", () => {
    const cartes = [carte("n3", 0), carte("n3", 1), carte("n3", 2)];
    const fields = { imageKey: "img:x", mode: "hideAll", occlusions: [{ id: "a" }, { id: "c" }] };
    expect(cartesAccordees("n3", "image_occlusion", fields, cartes, maintenant)).toEqual([
      { kind: "delete", table: "cards", id: cartes[2]!.id },
    ]);
  });

  it("turning typein on or off, or editing a reversed note, changes no card", () => {
    const basique = [carte("n4", 0)];
    expect(
      cartesAccordees("n4", "basic", { front: "a", back: "b", typein: true }, basique, maintenant),
    ).toEqual([]);
    const inversee = [carte("n5", 0), carte("n5", 1)];
    expect(cartesAccordees("n5", "basic_reversed", { front: "x" }, inversee, maintenant)).toEqual([]);
  });

  it("deleted cards do not count, a missing index counts as 0, and new cards are full new records", () => {
    const cartes = [
      carte("n6", 0, { deleted_at: "2026-01-01T00:00:00.000Z" }),
      carte("n6", 1, { template_index: null }),
    ];
    const ecritures = cartesAccordees("n6", "basic_reversed", {}, cartes, maintenant);
    expect(ecritures).toEqual([
      {
        kind: "put",
        table: "cards",
        id: expect.stringMatching(/^[0-9a-f-]{36}$/),
        patch: {
          note_id: "n6",
          template_index: 1,
          state: "new",
          due: maintenant.toISOString(),
          stability: null,
          difficulty: null,
          elapsed_days: 0,
          scheduled_days: 0,
          reps: 0,
          lapses: 0,
          last_review: null,
          is_leech: false,
          suspended: false,
        },
      },
    ]);
  });

  it("a new note of a type without templates still gets one card of index 0", () => {
    expect(resume(cartesDeLaNouvelleNote("n7", "autre", {}, maintenant))).toEqual(["+0"]);
    expect(resume(cartesDeLaNouvelleNote("n8", "cloze", { text: "{{c1::a}}{{c4::b}}" }, maintenant))).toEqual(
      ["+0", "+1"],
    );
  });
});

describe("cardFaces", () => {
  const texte = "A {{c1::Paris::capitale}} et {{c2::Lyon}}.";
  it.each([
    [
      "cloze index 0",
      "cloze",
      { text: texte },
      0,
      'A <span class="cloze-blank active">capitale</span> et <span class="cloze-blank sibling">…</span>.',
      'A <span class="cloze-answer">Paris</span> et Lyon.',
    ],
    [
      "cloze index 1",
      "cloze",
      { text: texte },
      1,
      'A <span class="cloze-blank sibling">capitale</span> et <span class="cloze-blank active">…</span>.',
      'A Paris et <span class="cloze-answer">Lyon</span>.',
    ],
    [
      "cloze index beyond the list uses the first number",
      "cloze",
      { text: "{{c4::x}}" },
      3,
      '<span class="cloze-blank active">…</span>',
      '<span class="cloze-answer">x</span>',
    ],
    ["cloze without deletion shows the text", "cloze", { text: "rien" }, 0, "rien", "rien"],
    [
      "cloze c0 stays text",
      "cloze",
      { text: "{{c0::a}} {{c2::b}}" },
      0,
      '{{c0::a}} <span class="cloze-blank active">…</span>',
      '{{c0::a}} <span class="cloze-answer">b</span>',
    ],
    ["reversed index 0", "basic_reversed", { front: "F", back: "B" }, 0, "F", "B"],
    ["reversed index 1", "basic_reversed", { front: "F", back: "B" }, 1, "B", "F"],
    ["latex falls back to its source", "latex", { latex: "$x$", back: "B" }, 0, "$x$", "B"],
    ["occlusion faces are empty", "image_occlusion", { imageKey: "img:x" }, 0, "", ""],
    ["basic with missing back", "basic", { front: "F" }, 0, "F", ""],
  ])("%s", (_, type, fields, index, front, back) => {
    expect(cardFaces(type, fields, index)).toEqual({ front, back });
  });

  it("names cards for the deck browser", () => {
    expect(cardTitle("cloze", { text: "{{c2::a}} {{c9::b}}" }, 1)).toBe("Trou 9");
    expect(cardTitle("basic_reversed", {}, 0)).toBe("Recto → verso");
    expect(cardTitle("basic_reversed", {}, 1)).toBe("Verso → recto");
    expect(cardTitle("basic", {}, 0)).toBe("La carte");
  });

  it("the expected type-in answer is the back's text", () => {
    expect(expectedTypeIn("basic", { back: " <b>Na</b>&lt;Cl ", typein: true })).toBe("Na<Cl");
    expect(expectedTypeIn("basic", { back: "x" })).toBeUndefined();
  });
});

describe("typeInDiff", () => {
  it.each([
    [
      "abc",
      "axc",
      '<span class="d-ok">a</span><span class="d-bad">x</span><span class="d-miss">b</span><span class="d-ok">c</span>',
    ],
    [
      "ab",
      "abzz",
      '<span class="d-ok">a</span><span class="d-ok">b</span><span class="d-bad">z</span><span class="d-bad">z</span>',
    ],
    ["a<b", "", '<span class="d-miss">a</span><span class="d-miss">&lt;</span><span class="d-miss">b</span>'],
    ["é😀", "😀", '<span class="d-miss">é</span><span class="d-ok">😀</span>'],
  ])("%s against %s", (attendue, tapee, html) => {
    expect(typeInDiff(attendue, tapee)).toBe(html);
  });
});

describe("notePreviewText", () => {
  it.each([
    [{ front: "<p>Quelle&nbsp;<b>capitale</b> ?</p>" }, "Quelle capitale ?"],
    [{ front: "  <br> ", text: "La {{c1::Seine::fleuve}} coule" }, "La Seine coule"],
    [{ latex: "\\int x", back: "b" }, "\\int x"],
    [{ front: "x".repeat(200) }, "x".repeat(140)],
    [{ imageKey: "img:a" }, "(carte sans texte)"],
    [null, "(carte sans texte)"],
  ])("%j", (fields, attendu) => {
    expect(notePreviewText({ fields })).toBe(attendu);
  });
});

describe("note kinds and occlusion fields", () => {
  it("shows basic notes with typein as their own kind, and unknown kinds as Carte", () => {
    expect(noteKind("basic", { typein: true })).toBe("basic_typein");
    expect(kindDisplay(noteKind("basic", { typein: true }))).toEqual({
      label: "Saisie",
      couleur: "var(--carte-4)",
    });
    expect(kindDisplay("autre")).toEqual({ label: "Carte", couleur: "var(--carte-2)" });
  });

  it.each([
    [{ imageKey: "", occlusions: [{}] }, null],
    [{ imageKey: "img:a", occlusions: [] }, null],
    [
      { imageKey: "img:a", occlusions: [{ id: "1" }], mode: "bad", extra: 3 },
      { imageKey: "img:a", mode: "hideAll", occlusions: [{ id: "1" }] },
    ],
    [
      { imageKey: "img:a", occlusions: [{ id: "1" }], mode: "group", extra: "e" },
      { imageKey: "img:a", mode: "group", occlusions: [{ id: "1" }], extra: "e" },
    ],
  ])("readOcclusionFields(%j)", (fields, attendu) => {
    expect(readOcclusionFields(fields)).toEqual(attendu);
  });
});
