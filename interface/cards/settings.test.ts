import { describe, expect, it } from "vitest";
import {
  adoptOwnStudySettingsEcritures,
  DEFAULT_STUDY_SETTINGS,
  defaultStudySettingsEcritures,
  dropOwnStudySettingsEcritures,
  hasOwnStudySettings,
  lireReglages,
  saveStudySettingsEcritures,
  studySettingsFor,
  type StudySettings,
} from "./settings";
import type { StudyConfigRow } from "./lignes";
import { table } from "../essais/jeuDEssaiCartes";

const ligne = (champs: Partial<StudyConfigRow>): StudyConfigRow => ({ id: "r", deleted_at: null, ...champs });

describe("reading a settings row", () => {
  it.each<[string, Partial<StudyConfigRow>, Partial<StudySettings>]>([
    [
      "null caps mean no cap",
      { new_per_day: null, reviews_per_day: null },
      { nouvellesParJour: null, revisionsParJour: null },
    ],
    [
      "caps are rounded",
      { new_per_day: 12.6, reviews_per_day: 0 },
      { nouvellesParJour: 13, revisionsParJour: 0 },
    ],
    [
      "negative or non-numeric caps mean no cap",
      { new_per_day: -3, reviews_per_day: "50" },
      { nouvellesParJour: null, revisionsParJour: null },
    ],
    ["retention 0.5 acts as 0.70", { target_retention: 0.5 }, { exigence: 0.7 }],
    ["retention 0.99 acts as 0.97", { target_retention: 0.99 }, { exigence: 0.97 }],
    ["unreadable retention reads 0.90", { target_retention: "0.8" }, { exigence: 0.9 }],
    ["burying is on unless exactly false", { bury_siblings: null }, { enterrerLesSoeurs: true }],
    ["burying off", { bury_siblings: false }, { enterrerLesSoeurs: false }],
    ["leech threshold 1 acts as 2", { leech_threshold: 1 }, { seuilMaudite: 2 }],
    ["leech threshold 0 acts as 2", { leech_threshold: 0 }, { seuilMaudite: 2 }],
    ["leech threshold not a number reads 8", { leech_threshold: "x" }, { seuilMaudite: 8 }],
    ["leech threshold negative reads 8", { leech_threshold: -4 }, { seuilMaudite: 8 }],
    ["leech threshold rounded", { leech_threshold: 11.4 }, { seuilMaudite: 11 }],
    [
      "actions and order",
      { leech_action: "signaler", session_order: "redaction" },
      { actionMaudite: "signaler", ordreSeance: "redaction" },
    ],
    [
      "unknown action and order",
      { leech_action: "x", session_order: "x" },
      { actionMaudite: "suspendre", ordreSeance: "melange" },
    ],
  ])("%s", (_, colonnes, attendu) => {
    expect(lireReglages(ligne(colonnes))).toMatchObject(attendu);
  });
});

describe("effective settings", () => {
  const general = ligne({
    id: "g",
    deck_id: null,
    new_per_day: null,
    reviews_per_day: 50,
    updated_at: "2026-01-02T00:00:00.000Z",
  });
  const ancien = ligne({ id: "g0", deck_id: null, new_per_day: 5, updated_at: "2026-01-01T00:00:00.000Z" });
  const propre = ligne({ id: "d", deck_id: "D1", new_per_day: 7, target_retention: 0.85 });
  const efface = ligne({ id: "x", deck_id: "D2", new_per_day: 1, deleted_at: "2026-01-01T00:00:00.000Z" });

  it("without any row: 20 new and 200 reviews a day", () => {
    expect(studySettingsFor({ study_config: table([]) }, "D1")).toEqual(DEFAULT_STUDY_SETTINGS);
  });

  it("the newest general row wins; a deck without a row follows it", () => {
    const s = studySettingsFor({ study_config: table([ancien, general]) }, "D2");
    expect([s.nouvellesParJour, s.revisionsParJour]).toEqual([null, 50]);
  });

  it("a deck's own row replaces the general one entirely; deleted rows are ignored", () => {
    const donnees = { study_config: table([general, propre, efface]) };
    expect(studySettingsFor(donnees, "D1")).toMatchObject({
      nouvellesParJour: 7,
      revisionsParJour: null,
      exigence: 0.85,
    });
    expect(hasOwnStudySettings(donnees, "D1")).toBe(true);
    expect(hasOwnStudySettings(donnees, "D2")).toBe(false);
  });

  it("saving merges into the scope's settings and keeps the row's id", () => {
    const [e] = saveStudySettingsEcritures({ study_config: table([general]) }, null, {
      exigence: 0.8,
      seuilMaudite: undefined,
    });
    expect(e).toEqual({
      kind: "put",
      table: "study_config",
      id: "g",
      patch: {
        deck_id: null,
        new_per_day: null,
        reviews_per_day: 50,
        target_retention: 0.8,
        bury_siblings: true,
        leech_threshold: 8,
        leech_action: "suspendre",
        session_order: "melange",
      },
    });
  });

  it("saving for a deck without a row creates one from the general settings", () => {
    const [e] = saveStudySettingsEcritures({ study_config: table([general]) }, "D3", {
      nouvellesParJour: 3,
      exigence: 2,
    });
    expect(e).toMatchObject({
      kind: "put",
      table: "study_config",
      patch: { deck_id: "D3", new_per_day: 3, reviews_per_day: 50, target_retention: 0.97 },
    });
    expect(e!.kind === "put" && e!.id).not.toBe("g");
  });

  it("adopting copies the general settings once; dropping deletes every row of the deck", () => {
    expect(adoptOwnStudySettingsEcritures({ study_config: table([general]) }, "D3")[0]).toMatchObject({
      patch: { deck_id: "D3", new_per_day: null, reviews_per_day: 50 },
    });
    expect(adoptOwnStudySettingsEcritures({ study_config: table([general, propre]) }, "D1")).toEqual([]);
    const autre = ligne({ id: "d-bis", deck_id: "D1" });
    expect(dropOwnStudySettingsEcritures({ study_config: table([general, propre, autre]) }, "D1")).toEqual([
      { kind: "delete", table: "study_config", id: "d" },
      { kind: "delete", table: "study_config", id: "d-bis" },
    ]);
  });

  it("back to defaults writes 20, 200, 0.90, true, 8, suspendre, melange as the general row", () => {
    expect(defaultStudySettingsEcritures({ study_config: table([general]) })[0]).toMatchObject({
      id: "g",
      patch: {
        new_per_day: 20,
        reviews_per_day: 200,
        target_retention: 0.9,
        bury_siblings: true,
        leech_threshold: 8,
      },
    });
  });
});
