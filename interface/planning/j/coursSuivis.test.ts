import { describe, expect, it } from "vitest";
import { carteJ, groupesDuRail, ordreDesCartes } from "./coursSuivis";
import { etatDesJ, type CaseJ } from "./etatDesJ";
import type { SuiviCalcule } from "./suivisCalcules";

const AUJOURDHUI = "2026-03-10";

// A followed course named `nom`, learnt `il_y_a` days ago (null: not started).
function suivi(
  nom: string,
  subjectId: string | null,
  il_y_a: number | null,
  cible: SuiviCalcule["cible"] = "chapitre",
): SuiviCalcule {
  const passages =
    il_y_a === null
      ? []
      : [{ rang: 1, jour: `2026-03-${String(10 - il_y_a).padStart(2, "0")}`, ressenti: null }];
  return {
    id: nom,
    cible,
    cibleId: null,
    nom,
    sousTitre: "",
    subjectId,
    chapterId: null,
    couleur: subjectId === null ? null : "#e53935",
    sequence: [0, 1, 3],
    sequencePropre: false,
    passages,
    examen: null,
    etat: etatDesJ([0, 1, 3], passages, AUJOURDHUI),
    introuvable: false,
  };
}

describe("the side rail of followed courses", () => {
  it("groups by subject, named subjects first, then items, then courses without subject", () => {
    const noms = new Map([
      ["cardio", "Cardiologie"],
      ["anat", "Anatomie"],
    ]);
    const groupes = groupesDuRail(
      [
        suivi("Item 234 · Insuffisance cardiaque de l'adulte", null, 1, "item"),
        suivi("Poly perdu", null, null, "poly"),
        suivi("Valves", "cardio", 0),
        suivi("Aorte", "cardio", 2),
        suivi("Coeur", "cardio", null),
        suivi("Os", "anat", 1),
      ],
      noms,
    );
    expect(groupes.map((g) => [g.nom ?? g.cle, g.suivis.map((s) => s.nom), g.dusAujourdhui])).toEqual([
      ["Anatomie", ["Os"], 1],
      // By next day: Aorte's J1 was due 8 March, Valves' is tomorrow; not started last.
      ["Cardiologie", ["Aorte", "Valves", "Coeur"], 1],
      ["items", ["Item 234 · Insuffisance cardiaque de l'adulte"], 1],
      ["sans-matiere", ["Poly perdu"], 0],
    ]);
  });
});

describe("the J cards of a day", () => {
  const etape = (nom: string, statut: CaseJ["statut"]): CaseJ => ({
    rang: 2,
    nom,
    jour: AUJOURDHUI,
    statut,
    ressenti: null,
    retard: statut === "retard" ? 1 : 0,
    veilleExamen: false,
  });
  it("come not done first, late first, then by hour (none last), then title", () => {
    const s = suivi("Cours", "cardio", 1);
    const cartes = [
      carteJ(s, etape("J1", "fait"), AUJOURDHUI, 480),
      carteJ(s, etape("J7", "prevu"), AUJOURDHUI, null),
      carteJ(s, etape("J3", "prevu"), AUJOURDHUI, 600),
      carteJ(s, etape("J15", "retard"), AUJOURDHUI, null),
      carteJ(s, etape("J30", "prevu"), AUJOURDHUI, null),
    ];
    expect(cartes.sort(ordreDesCartes).map((c) => c.etape.nom)).toEqual(["J15", "J3", "J30", "J7", "J1"]);
  });

  it("read an EDN number and fall back to the J colour", () => {
    const item = carteJ(
      suivi("Item 234 · Insuffisance cardiaque de l'adulte", null, 1, "item"),
      etape("J1", "prevu"),
      AUJOURDHUI,
      null,
    );
    expect(item).toMatchObject({ numeroEdn: 234, couleur: "#8e24aa" });
  });
});
