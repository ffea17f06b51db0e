// Self-test logic on plain tables: the mark, the draw, the records, the
// texts shown, the deck chooser's groups and the addresses. TZ=Europe/Paris.
import { afterEach, describe, expect, it } from "vitest";
import { fixerLangue } from "../../src/lib/i18n/langue";
import type { AnneeArbre, ResumeDeck } from "../../shell/api";
import {
  ajouterCarte,
  ajouterDeck,
  ajouterNote,
  donneesVides,
  indexDe,
  type Donnees,
} from "../../essais/jeuDEssaiCartes";
import { dateDeSeance, dureeDeSeance, noteSur20 } from "./affichage";
import { adresseDeLaSeance, adresseDuMix, parametresDeLaSeance, tailleSaisie } from "./adresses";
import {
  basculerLeDeck,
  basculerLeGroupe,
  etatDuGroupe,
  groupesDuChoix,
  selection,
  type GroupeDeDecks,
} from "./choixDesDecks";
import { selfTestGrade } from "./note";
import { selfTestEcriture, selfTestHistory, type AutoTestRow } from "./seances";
import { drawSelfTest } from "./tirage";

afterEach(() => fixerLangue(null));

// A small seeded generator, so that the shuffle is tested on a known stream.
function mulberry32(graine: number): () => number {
  let a = graine >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

describe("selfTestGrade", () => {
  it.each([
    [18, 25, 14.4, 72, "correct"],
    [0, 0, 0, 0, "séance vide"],
    [3, -2, 0, 0, "séance vide"],
    [0, 7, 0, 0, "à reprendre"],
    [9, 10, 18, 90, "excellent"],
    [89, 100, 17.8, 89, "solide"],
    [179, 200, 17.9, 90, "excellent"], // 89.5 % rounds to 90 before the threshold
    [75, 100, 15, 75, "solide"],
    [74, 100, 14.8, 74, "correct"],
    [60, 100, 12, 60, "correct"],
    [59, 100, 11.8, 59, "juste la moyenne"],
    [50, 100, 10, 50, "juste la moyenne"],
    [49, 100, 9.8, 49, "à reprendre"],
    [1, 3, 6.7, 33, "à reprendre"],
    [2, 3, 13.3, 67, "correct"],
    [5, 5, 20, 100, "excellent"],
  ])("%i known of %i → %s/20, %s %, %s", (justes, total, sur20, pourcent, mention) => {
    expect(selfTestGrade(justes, total)).toEqual({ sur20, pourcent, mention });
  });

  it.each([
    [14.4, "fr-FR", "14,4"],
    [14.4, "en-US", "14.4"],
    [14, "fr-FR", "14"],
    [6.7, "fr-FR", "6,7"],
  ])("shows %s in %s as %s", (sur20, locale, texte) => {
    expect(noteSur20(sur20, locale)).toBe(texte);
  });
});

describe("drawSelfTest", () => {
  function decksDEssai(): { d: Donnees; a: string; b: string; autre: string } {
    const d = donneesVides();
    const a = ajouterDeck(d, { name: "A", badge: " ECG ", badge_couleur: "#112233" }).id;
    const b = ajouterDeck(d, { name: "B" }).id;
    const autre = ajouterDeck(d, { name: "Autre" }).id;
    // 25 usable cards: 15 in A (a reversed note gives two), 10 in B.
    for (let i = 0; i < 13; i++) ajouterCarte(d, ajouterNote(d, a).id, { state: i % 2 ? "review" : "new" });
    const inversee = ajouterNote(d, a, { type: "basic_reversed" }).id;
    ajouterCarte(d, inversee, { template_index: 0 });
    ajouterCarte(d, inversee, { template_index: 1, due: "2099-01-01T00:00:00.000Z" });
    for (let i = 0; i < 10; i++) ajouterCarte(d, ajouterNote(d, b).id);
    // Not usable: suspended, deleted card, deleted note, other deck.
    ajouterCarte(d, ajouterNote(d, a).id, { suspended: true });
    ajouterCarte(d, ajouterNote(d, a).id, { deleted_at: "2026-01-02T00:00:00.000Z" });
    ajouterCarte(d, ajouterNote(d, b, { deleted_at: "2026-01-02T00:00:00.000Z" }).id);
    ajouterCarte(d, ajouterNote(d, autre).id);
    return { d, a, b, autre };
  }

  it.each([
    ["without", false],
    ["with", true],
  ])("draws every usable card of the chosen decks, %s the store's indexes", (_, avecIndex) => {
    const { d, a, b } = decksDEssai();
    if (avecIndex) d.index = indexDe(d);
    const tires = drawSelfTest(d, [a, b, a], 40, mulberry32(1));
    expect(tires).toHaveLength(25);
    expect(new Set(tires.map((t) => t.cardId)).size).toBe(25);
    const attendues = [...d.cards.values()]
      .filter((c) => !c.deleted_at && !c.suspended)
      .filter(
        (c) => [a, b].includes(d.notes.get(c.note_id!)!.deck_id!) && !d.notes.get(c.note_id!)!.deleted_at,
      )
      .map((c) => c.id)
      .sort();
    expect(tires.map((t) => t.cardId).sort()).toEqual(attendues);
    const deA = tires.find((t) => d.notes.get(t.noteId)!.deck_id === a)!;
    expect(deA).toMatchObject({ badge: "ECG", badgeCouleur: "#112233" });
    expect(deA).not.toHaveProperty("preview");
    const deB = tires.find((t) => d.notes.get(t.noteId)!.deck_id === b)!;
    expect(deB).not.toHaveProperty("badge");
    const verso = tires.find((t) => t.templateIndex === 1)!;
    expect(verso).toMatchObject({ noteType: "basic_reversed", fields: { front: "Q", back: "R" } });
  });

  it("keeps max(1, size) cards and draws nothing from deleted or unknown decks", () => {
    const { d, a, b, autre } = decksDEssai();
    expect(drawSelfTest(d, [a, b], 10)).toHaveLength(10);
    expect(drawSelfTest(d, [a, b], 0)).toHaveLength(1);
    expect(drawSelfTest(d, [a, b], -5)).toHaveLength(1);
    expect(drawSelfTest(d, ["inconnu"], 10)).toEqual([]);
    expect(drawSelfTest(d, [], 10)).toEqual([]);
    d.decks.get(autre)!.deleted_at = "2026-01-03T00:00:00.000Z";
    expect(drawSelfTest(d, [autre], 10)).toEqual([]);
    d.index = indexDe(d);
    expect(drawSelfTest(d, [autre], 10)).toEqual([]);
  });

  it("shuffles uniformly: every order of three cards and every card first among five", () => {
    const d = donneesVides();
    const deck = ajouterDeck(d).id;
    const ids = Array.from({ length: 5 }, () => ajouterCarte(d, ajouterNote(d, deck).id).id);
    const aleatoire = mulberry32(20260329);
    const tours = 6000;
    const premiers = new Map<string, number>();
    for (let i = 0; i < tours; i++) {
      const [premier] = drawSelfTest(d, [deck], 1, aleatoire);
      premiers.set(premier!.cardId, (premiers.get(premier!.cardId) ?? 0) + 1);
    }
    expect([...premiers.keys()].sort()).toEqual([...ids].sort());
    for (const n of premiers.values()) expect(Math.abs(n - tours / 5)).toBeLessThan(tours / 5 / 8);

    const trois = donneesVides();
    const petit = ajouterDeck(trois).id;
    for (let i = 0; i < 3; i++) ajouterCarte(trois, ajouterNote(trois, petit).id);
    const ordres = new Map<string, number>();
    for (let i = 0; i < tours; i++) {
      const ordre = drawSelfTest(trois, [petit], 3, aleatoire)
        .map((t) => t.cardId)
        .join();
      ordres.set(ordre, (ordres.get(ordre) ?? 0) + 1);
    }
    expect(ordres.size).toBe(6);
    for (const n of ordres.values()) expect(Math.abs(n - tours / 6)).toBeLessThan(tours / 6 / 8);
  });
});

describe("self-test records", () => {
  const decks = new Map([
    ["d1", { id: "d1", name: "Cœur", deleted_at: null }],
    ["d2", { id: "d2", name: "Foie", deleted_at: "2026-01-01T00:00:00.000Z" }],
    ["d3", { id: "d3", name: "Rein", deleted_at: null }],
  ]);

  it("keeps the chosen decks that exist, with their names, and the time taken", () => {
    const ecriture = selfTestEcriture(
      decks,
      {
        paquets: ["d3", "d2", "inconnu", "d1", "d3"],
        total: 25,
        justes: 18,
        debut: new Date("2026-03-29T00:55:00.000Z"),
        fin: "2026-03-29T01:07:30.000Z",
      },
      "s1",
    );
    expect(ecriture).toEqual({
      kind: "put",
      table: "autotests",
      id: "s1",
      patch: {
        decks: [
          { id: "d3", nom: "Rein" },
          { id: "d1", nom: "Cœur" },
        ],
        started_at: "2026-03-29T00:55:00.000Z",
        finished_at: "2026-03-29T01:07:30.000Z",
        total: 25,
        justes: 18,
        duration_ms: 750_000,
      },
    });
  });

  it.each([
    ["equal times", "2026-03-29T10:00:00.000Z"],
    ["an end before the start", "2026-03-29T09:59:00.000Z"],
  ])("records no duration for %s", (_, fin) => {
    const { patch } = selfTestEcriture(
      decks,
      { paquets: [], total: 0, justes: 0, debut: "2026-03-29T10:00:00.000Z", fin },
      "s",
    );
    expect(patch.duration_ms).toBeNull();
  });

  it("lists the live records newest first, with unreadable values made harmless", () => {
    const lignes: AutoTestRow[] = [
      { id: "ancien", started_at: "2026-03-01T10:00:00.000Z", total: 10, justes: 5, duration_ms: 60000 },
      {
        id: "recent",
        started_at: "2026-03-28T10:00:00.000Z",
        finished_at: "2026-03-28T10:05:00.000Z",
        decks: [{ id: "d1", nom: "Cœur" }, { nom: "sans id" }, "n'importe quoi"],
        total: 4,
        justes: 3,
        duration_ms: 300000,
      },
      { id: "oublie", started_at: "2026-03-29T10:00:00.000Z", deleted_at: "2026-03-29T11:00:00.000Z" },
      { id: "sans-date", decks: "pas une liste", total: null, duration_ms: 0 },
      { id: "negatif", started_at: "2026-03-10T10:00:00.000Z", duration_ms: -5 },
    ];
    const liste = selfTestHistory(lignes);
    expect(liste.map((s) => s.id)).toEqual(["recent", "negatif", "ancien", "sans-date"]);
    expect(liste[0]).toEqual({
      id: "recent",
      paquets: [{ id: "d1", nom: "Cœur" }],
      total: 4,
      justes: 3,
      debut: "2026-03-28T10:00:00.000Z",
      fin: "2026-03-28T10:05:00.000Z",
      dureeMs: 300000,
    });
    expect(liste.map((s) => s.dureeMs)).toEqual([300000, null, 60000, null]);
    expect(liste[3]).toMatchObject({ paquets: [], total: 0, justes: 0, debut: null });
  });
});

describe("texts of the history", () => {
  it.each([
    // The night clocks go forward in Paris: 01:30 UTC is already 03:30.
    ["fr", "fr-FR", "2026-03-29T00:30:00.000Z", "29 mars à 01:30"],
    ["fr", "fr-FR", "2026-03-29T01:30:00.000Z", "29 mars à 03:30"],
    ["fr", "fr-FR", "2026-01-05T08:04:00.000Z", "05 janv. à 09:04"],
    ["en", "en-GB", "2026-01-05T08:04:00.000Z", "05 Jan at 09:04"],
  ] as const)("%s (%s): %s reads %s", (langue, locale, moment, texte) => {
    fixerLangue(langue);
    expect(dateDeSeance(moment, locale)).toBe(texte);
  });

  it("shows no date for a missing or unreadable time", () => {
    expect(dateDeSeance(null, "fr-FR")).toBeNull();
    expect(dateDeSeance("hier", "fr-FR")).toBeNull();
  });

  it.each([
    [null, null],
    [0, null],
    [999, null],
    [1000, "moins d'une minute"],
    [59_999, "moins d'une minute"],
    [60_000, "1 min"],
    [89_999, "1 min"],
    [90_000, "2 min"],
    [754_000, "13 min"],
  ])("a duration of %s ms reads %s", (ms, texte) => {
    fixerLangue("fr");
    expect(dureeDeSeance(ms)).toBe(texte);
  });
});

describe("deck chooser", () => {
  const arbre: AnneeArbre[] = [
    {
      id: "y1",
      label: "P2",
      semesters: [
        {
          id: "s1",
          label: "S3",
          subjects: [
            { id: "m1", name: "Anatomie", color: null, chapters: [] },
            { id: "m2", name: "Physiologie", color: "#123456", chapters: [] },
            { id: "m3", name: "Histologie", color: null, chapters: [] },
            { id: "m4", name: "Biochimie", color: null, chapters: [] },
          ],
        },
      ],
    },
    {
      id: "y2",
      label: "P1",
      semesters: [
        { id: "s2", label: "S1", subjects: [{ id: "m5", name: "Chimie", color: null, chapters: [] }] },
      ],
    },
  ];
  const deck = (id: string, subjectId: string | null, total: number): ResumeDeck => ({
    id,
    name: id.toUpperCase(),
    chapterId: null,
    subjectId,
    badge: null,
    badgeCouleur: null,
    total,
    due: 0,
    fresh: 0,
  });
  // Listed in the decks' own order, which is not the tree's.
  const decks = [
    deck("libre", null, 2),
    deck("chimie", "m5", 3),
    deck("vide", "m1", 0),
    deck("os", "m1", 10),
    deck("perdu", "m-supprimee", 1),
    deck("coeur", "m4", 5),
    deck("muscles", "m1", 4),
  ];

  it("groups decks with cards by subject in tree order, the others last", () => {
    const groupes = groupesDuChoix(decks, arbre);
    expect(
      groupes.map(({ cle, titre, couleur, cartes, decks: d }) => ({
        cle,
        titre,
        couleur,
        cartes,
        decks: d.map((x) => `${x.nom}:${x.cartes}`),
      })),
    ).toEqual([
      { cle: "m1", titre: "Anatomie · P2 S3", couleur: "#3f51b5", cartes: 14, decks: ["OS:10", "MUSCLES:4"] },
      // Fourth subject of its semester, no stored colour: the palette's fourth.
      { cle: "m4", titre: "Biochimie · P2 S3", couleur: "#e67c73", cartes: 5, decks: ["COEUR:5"] },
      { cle: "m5", titre: "Chimie · P1 S1", couleur: "#3f51b5", cartes: 3, decks: ["CHIMIE:3"] },
      { cle: "", titre: null, couleur: null, cartes: 3, decks: ["LIBRE:2", "PERDU:1"] },
    ]);
    expect(groupesDuChoix([deck("vide", "m1", 0)], arbre)).toEqual([]);
  });

  it("shows a group full, partial or empty, and its box fills or clears it", () => {
    const [anatomie] = groupesDuChoix(decks, arbre) as [GroupeDeDecks];
    const vide = new Set<string>();
    expect(etatDuGroupe(anatomie, vide)).toBe("vide");
    const partiel = basculerLeDeck("muscles", vide);
    expect(etatDuGroupe(anatomie, partiel)).toBe("partiel");
    const plein = basculerLeGroupe(anatomie, partiel);
    expect([...plein].sort()).toEqual(["muscles", "os"]);
    expect(etatDuGroupe(anatomie, plein)).toBe("plein");
    expect(basculerLeGroupe(anatomie, new Set([...plein, "chimie"]))).toEqual(new Set(["chimie"]));
    expect(basculerLeDeck("muscles", plein)).toEqual(new Set(["os"]));
  });

  it("hands over the chosen decks in the chooser's order, with their cards", () => {
    const groupes = groupesDuChoix(decks, arbre);
    expect(selection(groupes, new Set(["libre", "muscles", "chimie", "vide", "ailleurs"]))).toEqual({
      ids: ["muscles", "chimie", "libre"],
      cartes: 9,
    });
  });
});

describe("addresses", () => {
  it("opens the exam mix and the self-test run with the decks and the size", () => {
    expect(adresseDuMix(["a", "b c"], 300)).toBe("/flashcards/mix?decks=a,b%20c&size=300");
    expect(adresseDeLaSeance(["a"], 40)).toBe("/flashcards/autotest/seance?decks=a&size=40");
  });

  it.each([
    ["decks=a,b&size=40", ["a", "b"], 40],
    ["decks=a,,b%20c&size=12.7", ["a", "b c"], 12],
    ["decks=a", ["a"], 50],
    ["decks=a&size=", ["a"], 50],
    ["decks=a&size=abc", ["a"], 50],
    ["decks=a&size=0", ["a"], 1],
    ["decks=a&size=-3", ["a"], 1],
    ["size=9", [], 9],
  ])("the run reads %s", (requete, deckIds, taille) => {
    expect(parametresDeLaSeance(new URLSearchParams(requete))).toEqual({ deckIds, taille });
  });

  it.each([
    ["40", 300, 40],
    ["0", 300, 1],
    ["501", 300, 500],
    ["12.9", 300, 12],
    ["", 300, 300],
    ["x", 40, 40],
  ])("a typed size %s (was %i) becomes %i", (saisie, avant, apres) => {
    expect(tailleSaisie(saisie, avant)).toBe(apres);
  });
});
