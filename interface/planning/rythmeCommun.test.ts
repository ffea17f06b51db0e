import { afterEach, describe, expect, it } from "vitest";
import { fixerLangue } from "../src/lib/i18n/langue";
import {
  etatDuRythme,
  retentionForSequence,
  rhythmChangeMessage,
  sequenceForRetention,
} from "./rythmeCommun";
import { lireSequenceTapee, normaliserSequence, sequenceEcrite } from "./sequencesJ";

describe("J sequences", () => {
  it.each<[string, unknown, number[]]>([
    ["unsorted decimals", [7.9, 1, 3], [0, 1, 3, 7]],
    ["not a list", "J1 J3", [0, 1, 3, 7, 15, 30]],
    ["too short", [0], [0, 1, 3, 7, 15, 30]],
    [
      "more than twelve entries",
      Array.from({ length: 20 }, (_, i) => i + 1),
      [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11],
    ],
  ])("reads %s", (_cas, valeur, attendu) => expect(normaliserSequence(valeur)).toEqual(attendu));

  it("takes every run of digits of a typed sequence", () =>
    expect(lireSequenceTapee("J0 J2 J2 J400 J5")).toEqual([0, 2, 5]));

  it("writes a sequence with its J", () => expect(sequenceEcrite([0, 4, 18])).toBe("J0 J4 J18"));
});

describe("the rhythm shared by cards and courses", () => {
  afterEach(() => fixerLangue(null));

  it.each<[string, number[], number]>([
    ["the flashcards' own spacing", [0, 4, 18, 62, 187], 0.9],
    ["the classic sequence, tighter than any chain", [0, 1, 3, 7, 15, 30], 0.97],
    ["the light sequence", [0, 1, 7, 30], 0.95],
  ])("matches %s to its retention", (_cas, sequence, retention) =>
    expect(retentionForSequence(sequence)).toBe(retention),
  );

  it.each<[number, number[]]>([
    [0.9, [0, 4, 18, 62, 187]],
    [0.97, [0, 1, 3, 6, 11, 19, 32]],
    [0.7, [0, 20, 200]],
  ])("reads %d as a J sequence", (retention, sequence) =>
    expect(sequenceForRetention(retention)).toEqual(sequence),
  );

  it("is aligned when the sequence's retention is the general one", () => {
    expect(etatDuRythme([0, 4, 18, 62, 187], 0.9, 0, 0).accordes).toBe(true);
    expect(etatDuRythme([0, 1, 3, 7, 15, 30], 0.9, 0, 0).accordes).toBe(false);
  });

  it.each<[string, ReturnType<typeof etatDuRythme>, { sequence: number[]; exigence: number }, string]>([
    [
      "cards follow the classic courses",
      etatDuRythme([0, 1, 3, 7, 15, 30], 0.9, 2, 3),
      { sequence: [0, 1, 3, 7, 15, 30], exigence: 0.97 },
      "Tes cours et tes cartes partagent un seul rythme : J0 J1 J3 J7 J15 J30. Tes flashcards passent de 90 % à 97 % d'exigence : plus de révisions chaque jour, moins d'oublis. Chaque carte reste ajustée à tes réponses. 2 decks ont leurs propres réglages et ne changent pas.",
    ],
    [
      "courses follow looser cards",
      etatDuRythme([0, 1, 3, 7, 15, 30], 0.9, 0, 1),
      { sequence: [0, 20, 200], exigence: 0.7 },
      "Tes cours et tes cartes partagent un seul rythme : J0 J20 J200. 1 cours suivi en méthode des J change de séquence : leurs J à venir se déplacent, les J déjà faits restent. Tes flashcards passent de 90 % à 70 % d'exigence : moins de révisions, plus espacées. Chaque carte reste ajustée à tes réponses.",
    ],
    [
      "nothing but the rhythm when neither moves",
      etatDuRythme([0, 4, 18, 62, 187], 0.9, 4, 5),
      { sequence: [0, 4, 18, 62, 187], exigence: 0.902 },
      "Tes cours et tes cartes partagent un seul rythme : J0 J4 J18 J62 J187.",
    ],
  ])("explains a change: %s", (_cas, avant, apres, texte) => {
    fixerLangue("fr");
    expect(rhythmChangeMessage(avant, apres).replace(/[\u00a0\u202f]/g, " ")).toBe(texte);
  });

  it("explains it in English", () => {
    fixerLangue("en");
    expect(
      rhythmChangeMessage(etatDuRythme([0, 4, 18, 62, 187], 0.9, 1, 0), {
        sequence: [0, 20, 200],
        exigence: 0.7,
      }),
    ).toBe(
      "Your courses and your cards share one rhythm: J0 J20 J200. Your flashcards go from 90% to 70% memory target: fewer reviews, further apart. Each card stays fitted to your answers. 1 deck has its own settings and does not change.",
    );
  });
});
