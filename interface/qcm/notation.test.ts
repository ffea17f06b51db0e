import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { fixerLangue } from "../src/lib/i18n/langue";
import { BAREME_CLASSIQUE, BAREME_EDN, lireBareme, type Bareme } from "./bareme";
import { bilanDeLaCopie, explicationEdn, libelleDesPoints, verdictDe } from "./copie";
import { noterReponse, scoreMaximum } from "./notation";
import { formatDe, type OptionQcm } from "./options";
import { pointsEdn } from "./pointsEdn";

// French typography puts a no-break space before ":".
const lisible = (texte: string | null) => texte?.replace(/[\u00a0\u202f]/g, " ") ?? null;

beforeEach(() => fixerLangue("fr"));
afterEach(() => fixerLangue(null));

// Options written as a string: "V" right, "F" wrong, "I" right and
// indispensable, "X" wrong and inacceptable.
function opts(motif: string): OptionQcm[] {
  return [...motif].map((c, i) => {
    const o: OptionQcm = { text: `option ${i}`, correct: c === "V" || c === "I" };
    if (c === "I") o.statut = "indispensable";
    if (c === "X") o.statut = "inacceptable";
    return o;
  });
}

const TOUT_OU_RIEN: Bareme = { ...BAREME_CLASSIQUE, qrm: "allOrNothing" };

describe("scoring one answer", () => {
  it.each([
    // Classic scale.
    { cas: "classic qcu right", b: BAREME_CLASSIQUE, o: "FVFF", qrp: false, t: [1], juste: true, delta: 1 },
    {
      cas: "classic qcu wrong",
      b: BAREME_CLASSIQUE,
      o: "FVFF",
      qrp: false,
      t: [0],
      juste: false,
      delta: -0.25,
    },
    {
      cas: "classic blank",
      b: { ...BAREME_CLASSIQUE, blank: -0.5 },
      o: "FVFF",
      qrp: false,
      t: [],
      juste: false,
      delta: -0.5,
    },
    {
      cas: "classic qrm 2 right + 1 wrong of 3 right",
      b: BAREME_CLASSIQUE,
      o: "VVVFF",
      qrp: false,
      t: [0, 1, 3],
      juste: false,
      delta: 5 / 12,
    },
    {
      cas: "the same all or nothing",
      b: TOUT_OU_RIEN,
      o: "VVVFF",
      qrp: false,
      t: [0, 1, 3],
      juste: false,
      delta: -0.25,
    },
    {
      cas: "all or nothing, all right",
      b: TOUT_OU_RIEN,
      o: "VVVFF",
      qrp: false,
      t: [2, 1, 0],
      juste: true,
      delta: 1,
    },
    {
      cas: "classic qrm partial floored at wrong",
      b: BAREME_CLASSIQUE,
      o: "VVFFF",
      qrp: false,
      t: [2, 3, 4],
      juste: false,
      delta: -0.25,
    },
    {
      cas: "classic qrm all right",
      b: BAREME_CLASSIQUE,
      o: "VVFFF",
      qrp: false,
      t: [0, 1],
      juste: true,
      delta: 1,
    },
    {
      cas: "bareme correct 0 reads 1",
      b: lireBareme({ correct: 0 }),
      o: "FVF",
      qrp: false,
      t: [1],
      juste: true,
      delta: 1,
    },
    // EDN scheme.
    { cas: "EDN qru right", b: BAREME_EDN, o: "FVFFF", qrp: false, t: [1], juste: true, delta: 1 },
    { cas: "EDN qru wrong", b: BAREME_EDN, o: "FVFFF", qrp: false, t: [2], juste: false, delta: 0 },
    {
      cas: "EDN blank never negative",
      b: { ...BAREME_EDN, blank: -1 },
      o: "FVFFF",
      qrp: false,
      t: [],
      juste: false,
      delta: 0,
    },
    { cas: "EDN qrm 0 discordance", b: BAREME_EDN, o: "VVFFF", qrp: false, t: [0, 1], juste: true, delta: 1 },
    { cas: "EDN qrm 1 discordance", b: BAREME_EDN, o: "VVFFF", qrp: false, t: [0], juste: false, delta: 0.5 },
    {
      cas: "EDN qrm 2 discordances",
      b: BAREME_EDN,
      o: "VVFFF",
      qrp: false,
      t: [0, 2],
      juste: false,
      delta: 0.2,
    },
    {
      cas: "EDN qrm 3 discordances",
      b: BAREME_EDN,
      o: "VVFFF",
      qrp: false,
      t: [0, 2, 3],
      juste: false,
      delta: 0,
    },
    {
      cas: "EDN qrm 5 discordances",
      b: BAREME_EDN,
      o: "VVFFF",
      qrp: false,
      t: [2, 3, 4],
      juste: false,
      delta: 0,
    },
    {
      cas: "EDN qrp wrong first then right",
      b: BAREME_EDN,
      o: "VVFFF",
      qrp: true,
      t: [3, 0],
      juste: false,
      delta: 0.5,
    },
    {
      cas: "EDN qrp right first then wrong",
      b: BAREME_EDN,
      o: "VVFFF",
      qrp: true,
      t: [0, 3],
      juste: false,
      delta: 0.5,
    },
    { cas: "EDN qrp both right", b: BAREME_EDN, o: "VFVFF", qrp: true, t: [2, 0], juste: true, delta: 1 },
    {
      cas: "EDN inacceptable ticked annuls",
      b: BAREME_EDN,
      o: "VVFXF",
      qrp: false,
      t: [0, 1, 3],
      juste: false,
      delta: 0,
    },
    {
      cas: "EDN indispensable forgotten annuls",
      b: BAREME_EDN,
      o: "IVFFF",
      qrp: false,
      t: [1],
      juste: false,
      delta: 0,
    },
    {
      cas: "EDN indispensable ticked, 1 discordance",
      b: BAREME_EDN,
      o: "IVFFF",
      qrp: false,
      t: [0],
      juste: false,
      delta: 0.5,
    },
  ])("$cas", ({ b, o, qrp, t, juste, delta }) => {
    const options = opts(o);
    const note = noterReponse(b, formatDe(options, qrp), options, t);
    expect(note.correct).toBe(juste);
    expect(note.delta).toBeCloseTo(delta, 10);
  });
});

describe("EDN points and their explanation on the copy", () => {
  it.each([
    { o: "VVFFF", qrp: false, t: [0, 1], d: 0, texte: "Aucune discordance." },
    {
      o: "VVFFF",
      qrp: false,
      t: [0],
      d: 1,
      texte: "1 discordance (0 : 1 pt, 1 : 0,5, 2 : 0,2, 3 et plus : 0).",
    },
    {
      o: "VVFFF",
      qrp: false,
      t: [0, 2],
      d: 2,
      texte: "2 discordances (0 : 1 pt, 1 : 0,5, 2 : 0,2, 3 et plus : 0).",
    },
    {
      o: "VVFFF",
      qrp: false,
      t: [2, 3, 4],
      d: 5,
      texte: "5 discordances (0 : 1 pt, 1 : 0,5, 2 : 0,2, 3 et plus : 0).",
    },
    {
      o: "VVFXF",
      qrp: false,
      t: [0, 1, 3],
      d: 1,
      texte: "Annulée : une proposition inacceptable est cochée.",
    },
    {
      o: "IVFFF",
      qrp: false,
      t: [1],
      d: 1,
      texte: "Annulée : une proposition indispensable n'est pas cochée.",
    },
    { o: "VVFFF", qrp: true, t: [3, 0], d: 2, texte: "1 bonne réponse sur 2 attendues." },
    { o: "VVFFF", qrp: true, t: [0, 1], d: 0, texte: "2 bonnes réponses sur 2 attendues." },
    { o: "VVVFF", qrp: true, t: [3, 4, 0], d: 4, texte: "1 bonne réponse sur 3 attendues." },
    { o: "VVFFF", qrp: true, t: [3, 4], d: 4, texte: "0 bonne réponse sur 2 attendues." },
  ])("$t on $o (qrp $qrp): $texte", ({ o, qrp, t, d, texte }) => {
    const options = opts(o);
    const format = formatDe(options, qrp);
    expect(pointsEdn(format, options, t).discordances).toBe(d);
    expect(lisible(explicationEdn(format, options, t))).toBe(texte);
  });

  it("says nothing for a single-answer question or an empty answer", () => {
    expect(explicationEdn("qcu", opts("VFF"), [1])).toBeNull();
    expect(explicationEdn("qrm", opts("VVF"), [])).toBeNull();
  });

  it("a qrp counts only as many ticks as there are right options, in tick order", () => {
    // Three ticks on a two-answer question can only come from outside the
    // sitting (a stored copy); the third never counts.
    expect(pointsEdn("qrp", opts("VVFF"), [2, 0, 1]).points).toBe(0.5);
  });
});

describe("reading a scale", () => {
  it.each([
    { brut: null, lu: BAREME_CLASSIQUE },
    { brut: "n'importe quoi", lu: BAREME_CLASSIQUE },
    { brut: { correct: 0 }, lu: { correct: 1, wrong: 0, blank: 0, qrm: "partial" } },
    {
      brut: { correct: 2, wrong: -1, blank: -0.5, qrm: "allOrNothing", mode: "edn" },
      lu: { correct: 2, wrong: -1, blank: -0.5, qrm: "allOrNothing", mode: "edn" },
    },
    {
      brut: { correct: "3", qrm: "autre", mode: "classique" },
      lu: { correct: 1, wrong: 0, blank: 0, qrm: "partial" },
    },
  ])("$brut", ({ brut, lu }) => {
    expect(lireBareme(brut)).toEqual(lu);
  });
});

describe("a sitting's maximum and summary", () => {
  it("a sitting the timer ended after 3 of 10 questions is out of 3 × correct", () => {
    expect(scoreMaximum({ ...BAREME_CLASSIQUE, correct: 2 }, 3)).toBe(6);
  });

  it("counts right, partial, wrong and skipped answers, and the mark out of 20 under EDN", () => {
    const reponses = [
      { cochees: [0], correct: true, delta: 1 },
      { cochees: [0, 2], correct: false, delta: 0.5 },
      { cochees: [1], correct: false, delta: 0 },
      { cochees: [], correct: false, delta: 0 },
    ];
    expect(bilanDeLaCopie(reponses, 4, true)).toEqual({
      score: 1.5,
      justes: 1,
      partielles: 1,
      fausses: 1,
      passees: 1,
      reussite: 25,
      surVingt: 7.5,
    });
    expect(bilanDeLaCopie(reponses, 4, false)).toMatchObject({ partielles: 0, fausses: 2, surVingt: null });
    expect(reponses.map((r) => verdictDe(r, true))).toEqual(["juste", "partielle", "fausse", "passee"]);
    expect(verdictDe(undefined, true)).toBe("non-traitee");
  });

  it.each([
    { delta: 5 / 12, texte: "+0.42 pt" },
    { delta: -0.25, texte: "−0.25 pt" },
    { delta: 0, texte: "+0.00 pt" },
    { delta: 2, texte: "+2.00 pts" },
    { delta: -2.5, texte: "−2.50 pts" },
  ])("points $delta read $texte", ({ delta, texte }) => {
    expect(libelleDesPoints(delta)).toBe(texte);
  });
});
