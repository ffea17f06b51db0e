import { beforeEach, describe, expect, it, vi } from "vitest";
import { reviewCardEcritures, undoReviewEcritures, type ReviewResult } from "./rating";
import { previewDues, type Grade } from "./scheduler";
import {
  ajouterCarte,
  ajouterReglages,
  ajouterDeck,
  ajouterNote,
  carteRevue,
  donneesVides,
  type Donnees,
} from "../essais/jeuDEssaiCartes";
import {
  d0,
  dSuivante,
  ecartFlou,
  intervalle,
  rappel,
  s0,
  sCourt,
  sOubli,
  sRappel,
} from "../essais/fsrsReference";
import type { CardRow, Ecriture } from "./lignes";

// A daylight-saving day in Paris: clocks go forward at 02:00 local.
const MAINTENANT = new Date("2026-03-29T08:00:00.000Z");
const MINUTE = 60_000;
const JOUR = 86_400_000;

beforeEach(() => {
  vi.useFakeTimers();
  vi.setSystemTime(MAINTENANT);
});

function monde(carte: Partial<CardRow>, reglages: Record<string, unknown> = {}): { d: Donnees; id: string } {
  const d = donneesVides();
  const deck = ajouterDeck(d);
  const note = ajouterNote(d, deck.id);
  if (Object.keys(reglages).length > 0) ajouterReglages(d, { deck_id: deck.id, ...reglages });
  return { d, id: ajouterCarte(d, note.id, carte).id };
}

function noterEtLire(d: Donnees, id: string, note: Grade, duree: number | null = 1234) {
  const sortie = reviewCardEcritures(d, id, note, duree, new Date());
  if (!sortie) throw new Error("carte absente");
  const [carte, journal] = sortie.ecritures as [
    Extract<Ecriture, { kind: "put" }>,
    Extract<Ecriture, { kind: "put" }>,
  ];
  return { resultat: sortie.resultat, carte: carte.patch, journal: journal.patch, journalId: journal.id };
}

const il10min = new Date(MAINTENANT.getTime() - 10 * MINUTE).toISOString();
const nouvelle: Partial<CardRow> = { state: "new", due: "2026-03-20T08:00:00.000Z" };
const dL = d0(3);
const apprentissage = (state: string): Partial<CardRow> => ({
  state,
  due: MAINTENANT.toISOString(),
  stability: 3.173,
  difficulty: dL,
  reps: 1,
  lapses: state === "relearning" ? 1 : 0,
  scheduled_days: 0,
  last_review: il10min,
});
// A review card last seen ten local days ago (across the change of time).
const revue = carteRevue(MAINTENANT.toISOString(), {
  stability: 10,
  difficulty: 5,
  last_review: "2026-03-19T08:00:00.000Z",
});
const rRevue = rappel(10, 10);
const sDur = sRappel(5, 10, rRevue, 2);
const sBien = sRappel(5, 10, rRevue, 3);
const sFacile = sRappel(5, 10, rRevue, 4);
const iDur = Math.min(intervalle(sDur, 0.9), intervalle(sBien, 0.9));
const iBien = Math.max(intervalle(sBien, 0.9), iDur + 1);

interface Cas {
  nom: string;
  carte: Partial<CardRow>;
  note: Grade;
  state: string;
  // Minutes for same-day steps; days (before fuzz) otherwise.
  minutes?: number;
  jours?: number;
  stability: number;
  difficulty: number;
  lapses: number;
  log: { state_before: string; stability: number; difficulty: number; elapsed_days: number };
}

const logNouvelle = { state_before: "new", stability: 0, difficulty: 0, elapsed_days: 0 };
const logApprentissage = (state: string) => ({
  state_before: state,
  stability: 3.173,
  difficulty: dL,
  elapsed_days: 0,
});
const logRevue = { state_before: "review", stability: 10, difficulty: 5, elapsed_days: 10 };

const CAS: Cas[] = [
  {
    nom: "new, Encore",
    carte: nouvelle,
    note: 1,
    state: "learning",
    minutes: 1,
    stability: s0(1),
    difficulty: d0(1),
    lapses: 0,
    log: logNouvelle,
  },
  {
    nom: "new, Difficile",
    carte: nouvelle,
    note: 2,
    state: "learning",
    minutes: 5,
    stability: s0(2),
    difficulty: d0(2),
    lapses: 0,
    log: logNouvelle,
  },
  {
    nom: "new, Bien",
    carte: nouvelle,
    note: 3,
    state: "learning",
    minutes: 10,
    stability: s0(3),
    difficulty: d0(3),
    lapses: 0,
    log: logNouvelle,
  },
  {
    nom: "new, Facile",
    carte: nouvelle,
    note: 4,
    state: "review",
    jours: intervalle(s0(4), 0.9),
    stability: s0(4),
    difficulty: d0(4),
    lapses: 0,
    log: logNouvelle,
  },
  ...(["learning", "relearning"] as const).flatMap((etat): Cas[] => {
    const lapses = etat === "relearning" ? 1 : 0;
    const log = logApprentissage(etat);
    return [
      {
        nom: `${etat}, Encore`,
        carte: apprentissage(etat),
        note: 1,
        state: etat,
        minutes: 5,
        stability: sCourt(3.173, 1),
        difficulty: dSuivante(dL, 1),
        lapses,
        log,
      },
      {
        nom: `${etat}, Difficile`,
        carte: apprentissage(etat),
        note: 2,
        state: etat,
        minutes: 10,
        stability: sCourt(3.173, 2),
        difficulty: dSuivante(dL, 2),
        lapses,
        log,
      },
      {
        nom: `${etat}, Bien`,
        carte: apprentissage(etat),
        note: 3,
        state: "review",
        jours: intervalle(sCourt(3.173, 3), 0.9),
        stability: sCourt(3.173, 3),
        difficulty: dSuivante(dL, 3),
        lapses,
        log,
      },
      {
        nom: `${etat}, Facile`,
        carte: apprentissage(etat),
        note: 4,
        state: "review",
        jours: Math.max(intervalle(sCourt(3.173, 4), 0.9), intervalle(sCourt(3.173, 3), 0.9) + 1),
        stability: sCourt(3.173, 4),
        difficulty: dSuivante(dL, 4),
        lapses,
        log,
      },
    ];
  }),
  {
    nom: "review, Encore",
    carte: revue,
    note: 1,
    state: "relearning",
    minutes: 5,
    stability: sOubli(5, 10, rRevue),
    difficulty: dSuivante(5, 1),
    lapses: 1,
    log: logRevue,
  },
  {
    nom: "review, Difficile",
    carte: revue,
    note: 2,
    state: "review",
    jours: iDur,
    stability: sDur,
    difficulty: dSuivante(5, 2),
    lapses: 0,
    log: logRevue,
  },
  {
    nom: "review, Bien",
    carte: revue,
    note: 3,
    state: "review",
    jours: iBien,
    stability: sBien,
    difficulty: dSuivante(5, 3),
    lapses: 0,
    log: logRevue,
  },
  {
    nom: "review, Facile",
    carte: revue,
    note: 4,
    state: "review",
    jours: Math.max(intervalle(sFacile, 0.9), iBien + 1),
    stability: sFacile,
    difficulty: dSuivante(5, 4),
    lapses: 0,
    log: logRevue,
  },
];

describe("what a rating stores", () => {
  it.each(CAS)("$nom", (cas) => {
    const { d, id } = monde(cas.carte);
    const avant = d.cards.get(id)!;
    const { resultat, carte, journal, journalId } = noterEtLire(d, id, cas.note);
    const dueMs = Date.parse(String(carte.due));

    expect(carte.state).toBe(cas.state);
    if (cas.minutes !== undefined) {
      expect(dueMs - MAINTENANT.getTime()).toBe(cas.minutes * MINUTE);
      expect(carte.scheduled_days).toBe(0);
    } else {
      const jours = (dueMs - MAINTENANT.getTime()) / JOUR;
      expect(Number.isInteger(jours)).toBe(true);
      // Fuzz may move the interval, within its window (one more day for the
      // intervals that are the maximum of two fuzzed ones).
      expect(Math.abs(jours - cas.jours!)).toBeLessThanOrEqual(Math.ceil(ecartFlou(cas.jours!)) + 1);
      expect(carte.scheduled_days).toBe(jours);
    }
    expect(carte.stability as number).toBeCloseTo(cas.stability, 5);
    expect(carte.difficulty as number).toBeCloseTo(cas.difficulty, 5);
    expect(carte).toMatchObject({
      reps: (avant.reps ?? 0) + 1,
      lapses: cas.lapses,
      last_review: MAINTENANT.toISOString(),
      elapsed_days: cas.log.elapsed_days,
      is_leech: false,
      suspended: false,
      note_id: avant.note_id,
      template_index: 0,
    });

    expect(journal).toMatchObject({
      card_id: id,
      rating: cas.note,
      state_before: cas.log.state_before,
      elapsed_days: cas.log.elapsed_days,
      scheduled_days: avant.scheduled_days,
      duration_ms: 1234,
      reviewed_at: MAINTENANT.toISOString(),
    });
    expect(journal.stability as number).toBeCloseTo(cas.log.stability, 5);
    expect(journal.difficulty as number).toBeCloseTo(cas.log.difficulty, 5);
    expect(resultat).toEqual<ReviewResult>({
      due: String(carte.due),
      state: cas.state as ReviewResult["state"],
      isLeech: false,
      misDeCote: false,
      undo: { cardId: id, before: avant, logId: journalId },
    });
  });
});

describe("leeches", () => {
  const oubliee = (lapses: number, champs: Partial<CardRow> = {}) =>
    carteRevue(MAINTENANT.toISOString(), { lapses, ...champs });

  it.each([
    ["threshold 1 acts as 2: the first lapse is not enough", { leech_threshold: 1 }, 0, false, false],
    [
      "threshold 1 acts as 2: the second lapse makes a leech, set aside",
      { leech_threshold: 1 },
      1,
      true,
      true,
    ],
    ["default threshold 8 reached", {}, 7, true, true],
    ["only flagged with signaler", { leech_threshold: 3, leech_action: "signaler" }, 2, true, false],
  ])("%s", (_, reglages, lapses, maudite, deCote) => {
    const { d, id } = monde(oubliee(lapses), reglages);
    const { resultat, carte } = noterEtLire(d, id, 1);
    expect([resultat.isLeech, resultat.misDeCote, carte.is_leech, carte.suspended]).toEqual([
      maudite,
      deCote,
      maudite,
      deCote,
    ]);
  });

  it("a card already a leech is not set aside again, and raising the threshold clears the flag", () => {
    const deja = monde(oubliee(8, { is_leech: true, suspended: false }));
    expect(noterEtLire(deja.d, deja.id, 1).resultat).toMatchObject({ isLeech: true, misDeCote: false });
    const releve = monde(oubliee(8, { is_leech: true }), { leech_threshold: 20 });
    expect(noterEtLire(releve.d, releve.id, 3).carte.is_leech).toBe(false);
  });
});

describe("the deck's retention", () => {
  it("rates with the retention of the card's deck; the general one when the note is gone", () => {
    const exigeant = monde(revue, { target_retention: 0.97 });
    const large = monde(revue, { target_retention: 0.7 });
    const joursBien = (m: { d: Donnees; id: string }) =>
      noterEtLire(m.d, m.id, 3).carte.scheduled_days as number;
    expect(joursBien(exigeant)).toBeLessThan(joursBien(large));

    const orpheline = monde(revue, { target_retention: 0.7 });
    orpheline.d.notes.clear();
    expect(Math.abs(joursBien(orpheline) - iBien)).toBeLessThanOrEqual(Math.ceil(ecartFlou(iBien)) + 1);
  });

  it("previews give the due time of each rating", () => {
    const apercu = previewDues({ id: "x", ...nouvelle }, MAINTENANT, 0.9);
    expect([apercu[1], apercu[2], apercu[3]]).toEqual(
      [1, 5, 10].map((m) => new Date(MAINTENANT.getTime() + m * MINUTE).toISOString()),
    );
    expect(Date.parse(apercu[4]) - MAINTENANT.getTime()).toBeGreaterThanOrEqual(JOUR);
  });
});

describe("missing cards and undo", () => {
  it("rating a card that no longer exists does nothing", () => {
    const { d, id } = monde(nouvelle);
    d.cards.get(id)!.deleted_at = "2026-03-01T00:00:00.000Z";
    expect(reviewCardEcritures(d, id, 3, null, MAINTENANT)).toBeNull();
    expect(reviewCardEcritures(d, "absente", 3, null, MAINTENANT)).toBeNull();
  });

  it("undo writes the card back as it was, then deletes the log", () => {
    const { d, id } = monde(revue);
    const { resultat } = noterEtLire(d, id, 1, null);
    const ecritures = undoReviewEcritures(d, resultat.undo);
    expect(ecritures[0]).toMatchObject({
      kind: "put",
      table: "cards",
      id,
      patch: { state: "review", stability: 10, lapses: 0, due: revue.due },
    });
    expect(ecritures[1]).toEqual({ kind: "delete", table: "review_logs", id: resultat.undo.logId });
  });

  it.each([null, 0, "abc"])(
    "a studied card whose stability is %s is previewed and rated as a new one, not given an invalid date",
    (stability) => {
      const carte = { ...revue, stability } as Partial<CardRow>;
      const apercu = previewDues({ id: "x", ...carte }, MAINTENANT, 0.9);
      expect(apercu[3]).toBe(new Date(MAINTENANT.getTime() + 10 * MINUTE).toISOString());
      const { d, id } = monde(carte);
      const { resultat, journal } = noterEtLire(d, id, 3);
      expect(resultat).toMatchObject({ state: "learning" });
      expect(journal).toMatchObject({ state_before: "review" });
    },
  );

  it("undo after the card was deleted only deletes the log", () => {
    const { d, id } = monde(nouvelle);
    const { resultat } = noterEtLire(d, id, 3);
    d.cards.clear();
    expect(undoReviewEcritures(d, resultat.undo)).toEqual([
      { kind: "delete", table: "review_logs", id: resultat.undo.logId },
    ]);
  });
});
