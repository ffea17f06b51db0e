import { describe, expect, it } from "vitest";
import {
  ajouterTag,
  groupesAffiches,
  rectangleTrace,
  cartesDOcclusion,
  champsOcclusion,
  etiquetteDeMasque,
  champsTexte,
  champVide,
  listeAutomatique,
  numeroDeDepart,
  renumeroter,
  texteDeLigne,
  trouAutour,
} from "./champsEditeur";
import { templateIndexesFor } from "./templates";

describe("cloze tools", () => {
  it("starts at the highest hole number, or 1", () => {
    expect(numeroDeDepart("rien")).toBe(1);
    expect(numeroDeDepart("{{c1::a}} {{c3::b}} {{c2::c}}")).toBe(3);
  });

  it("finds the hole around the caret and renumbers it in place", () => {
    const texte = "Le {{c1::cœur}} et le {{c2::foie}}";
    expect(trouAutour(texte, 3)).toBeNull();
    expect(trouAutour(texte, 10)).toEqual({ debut: 3, fin: 15, n: 1 });
    expect(trouAutour(texte, 15)).toBeNull();
    expect(renumeroter(texte, 30, 5)).toBe("Le {{c1::cœur}} et le {{c5::foie}}");
    expect(renumeroter(texte, 0, 5)).toBe(texte);
  });

  it.each([
    ["-", { balise: "ul" }],
    ["•", { balise: "ul" }],
    ["12)", { balise: "ol", type: "1" }],
    ["b.", { balise: "ol", type: "a" }],
    ["C)", { balise: "ol", type: "A" }],
    ["100.", null],
    ["0.", null],
    ["ab.", null],
  ])("automatic list after %s", (debut, attendu) => {
    expect(listeAutomatique(debut)).toEqual(attendu);
  });
});

describe("fields written by the editors", () => {
  it("keeps a formula's latex, a title and imported fields when a text card is edited", () => {
    const ancien = {
      latex: "e^{i\\pi}",
      title: "Euler",
      front: "vieux",
      extra: "x",
      tags: ["a"],
      sourceNoteId: "n0",
    };
    expect(
      champsTexte(ancien, {
        champs: { front: "<b>nouveau</b>", extra: "<br>&nbsp;" },
        typein: false,
        tags: [],
        context: [
          { label: " Source ", html: "" },
          { label: "", html: "<br>" },
        ],
      }),
    ).toEqual({
      latex: "e^{i\\pi}",
      title: "Euler",
      front: "<b>nouveau</b>",
      sourceNoteId: "n0",
      context: [{ label: "Source", html: "" }],
    });
  });

  it("keeps extra, title and tags when the masks are saved", () => {
    const champs = champsOcclusion(
      { extra: "légende", title: "Cœur", tags: ["anki"], imageKey: "img:a" },
      "img:b",
      "group",
      [{ id: "m1", x: 0.1, y: 0.1, w: 0.2, h: 0.2, g: 2 }],
    );
    expect(champs).toEqual({
      extra: "légende",
      title: "Cœur",
      tags: ["anki"],
      imageKey: "img:b",
      mode: "group",
      occlusions: [{ id: "m1", x: 0.1, y: 0.1, w: 0.2, h: 0.2, answer: "", hint: "", g: 2 }],
    });
  });

  it("counts one card per mask, or per group", () => {
    const masques = [{ g: 1 }, { g: 1 }, { g: 2 }];
    expect(cartesDOcclusion("group", masques)).toBe(2);
    expect(cartesDOcclusion("hideAll", masques)).toBe(3);
  });

  // The editor's count is the number of cards the note gets when saved.
  it.each([
    { cas: "two masks without a group", masques: [{}, {}], cartes: 2 },
    { cas: "groups 2, 2, 1 and one without", masques: [{ g: 2 }, { g: 2 }, { g: 1 }, {}], cartes: 3 },
    { cas: "a group 0 and a negative one", masques: [{ g: 0 }, { g: -1 }, { g: 1 }], cartes: 3 },
    { cas: "two masks of group 1", masques: [{ g: 1 }, { g: 1 }], cartes: 1 },
  ])("in group mode, $cas make $cartes cards, before and after saving", ({ masques, cartes }) => {
    expect(cartesDOcclusion("group", masques)).toBe(cartes);
    const champs = champsOcclusion({}, "img:a", "group", masques);
    expect(templateIndexesFor("image_occlusion", champs)).toHaveLength(cartes);
  });

  it("saves no group for a mask that has none", () => {
    const champs = champsOcclusion({}, "img:a", "group", [{ id: "a" }, { id: "b", g: 0 }, { id: "c", g: 3 }]);
    expect(champs.occlusions?.map((m) => m.g)).toEqual([undefined, undefined, 3]);
    expect(champs.occlusions?.map((m) => "g" in m)).toEqual([false, false, true]);
  });

  it.each([
    { mode: "group" as const, masque: { g: 2 }, position: 0, texte: "G2", groupe: 2 },
    { mode: "group" as const, masque: {}, position: 3, texte: "4", groupe: -4 },
    { mode: "hideAll" as const, masque: { g: 2 }, position: 1, texte: "2", groupe: 2 },
  ])("labels a mask $texte in $mode mode", ({ mode, masque, position, texte, groupe }) => {
    expect(etiquetteDeMasque(mode, masque, position)).toEqual({ texte, groupe });
  });

  it.each([
    ["<br>&nbsp;", true],
    ['<img data-mkey="img:a">', false],
    ["<ul><li></li></ul>", false],
    ["<b>x</b>", false],
  ])("blank field %s → %s", (html, vide) => expect(champVide(html)).toBe(vide));

  it("shows the browser's row text", () => {
    expect(texteDeLigne("cloze", { text: "Le {{c1::cœur::organe}}&nbsp;&amp; <b>le</b>   foie" })).toBe(
      "Le cœur & le foie",
    );
    expect(texteDeLigne("basic", { front: "", back: "<i>verso</i>" })).toBe("verso");
    expect(texteDeLigne("basic", {})).toBe("—");
    expect(
      texteDeLigne("image_occlusion", { occlusions: [{ answer: "VG" }, { answer: " " }, { answer: "OD" }] }),
    ).toBe("VG · OD");
    expect(texteDeLigne("image_occlusion", { occlusions: [{}] })).toBe("Schéma — 1 zone");
  });

  it("adds tags trimmed, without trailing comma or duplicates", () => {
    expect(ajouterTag(["a"], " b, ")).toEqual(["a", "b"]);
    expect(ajouterTag(["a"], "a")).toEqual(["a"]);
    expect(ajouterTag([], " , ")).toEqual([]);
  });
});

describe("occlusion drawing", () => {
  it.each([
    ["dragged up-left", [0.5, 0.5, 0.2, 0.1], { x: 0.2, y: 0.1, w: 0.3, h: 0.4 }],
    ["clamped to the image", [-0.2, 0.9, 0.3, 1.4], { x: 0, y: 0.9, w: 0.3, h: 0.1 }],
    ["too thin", [0.1, 0.1, 0.105, 0.6], null],
  ] as const)("%s", (_, [a, b, c, d], attendu) => {
    const rect = rectangleTrace(a, b, c, d);
    if (attendu === null) expect(rect).toBeNull();
    else for (const cle of ["x", "y", "w", "h"] as const) expect(rect?.[cle]).toBeCloseTo(attendu[cle], 10);
  });

  it("lists the groups in use and the current one with their counts", () => {
    expect(groupesAffiches([{ g: 3 }, { g: 1 }, { g: 3 }, { g: 0 }], 2)).toEqual([
      { g: 1, n: 1 },
      { g: 2, n: 0 },
      { g: 3, n: 2 },
    ]);
  });

  it("counts no mask without a group in group 1", () => {
    expect(groupesAffiches([{}, {}, { g: 1 }], 1)).toEqual([{ g: 1, n: 1 }]);
  });
});
