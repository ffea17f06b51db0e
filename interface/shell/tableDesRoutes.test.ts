import { describe, expect, it } from "vitest";
import type { ModuleId } from "./modules";
import { entreesVisibles } from "./ecrans/MiseEnPage";
import { resoudreRoute, TABLE_DES_ROUTES, type NomEcran, type Resolution } from "./tableDesRoutes";

const TOUS = new Set<NomEcran>(TABLE_DES_ROUTES.map((route) => route.ecran));

function contexte(actifs: ModuleId[], construits: ReadonlySet<NomEcran> = TOUS) {
  return { actif: (ids: readonly ModuleId[]) => ids.some((id) => actifs.includes(id)), construits };
}

function resume(resolution: Resolution): string {
  if (resolution.genre === "redirection") return `→ ${resolution.vers}`;
  if (resolution.genre === "accueil-vide") return "accueil vide";
  return resolution.route.ecran;
}

describe("resoudreRoute", () => {
  it.each<[string, ModuleId[], string]>([
    ["/", ["qcm"], "→ /qcm"],
    ["/flashcards", ["qcm"], "→ /"],
    ["/", ["flashcards", "qcm"], "Dashboard"],
    ["/", ["cours", "qcm"], "→ /library"],
    ["/", ["planning"], "→ /planning"],
    ["/", ["j"], "→ /planning"],
    ["/planning", ["j"], "Planning"],
    ["/flashcards/abc/review", ["flashcards"], "Review"],
    ["/flashcards/studio", ["flashcards"], "Studio"],
    ["/flashcards/autotest/seance", ["flashcards"], "AutoTestSeance"],
    ["/library/chapitre/c1", ["cours"], "LibraryGroupe"],
    ["/library/groupe/c1", ["cours"], "LibraryGroupe"],
    ["/library/annee/a/extra", ["cours"], "→ /"],
    ["/qcm/copie/x", ["flashcards"], "→ /"],
    ["/nimporte", ["flashcards"], "→ /"],
  ])("%s with %j on: %s", (chemin, actifs, attendu) => {
    expect(resume(resoudreRoute(chemin, contexte(actifs)))).toBe(attendu);
  });

  it("treats a screen not built yet as an absent route", () => {
    const seulementQcm = new Set<NomEcran>(["Qcm"]);
    expect(resume(resoudreRoute("/flashcards", contexte(["flashcards", "qcm"], seulementQcm)))).toBe("→ /");
    // No dashboard yet: the first built screen of the table is the home.
    expect(resume(resoudreRoute("/", contexte(["flashcards", "qcm"], seulementQcm)))).toBe("→ /qcm");
    expect(resume(resoudreRoute("/", contexte(["flashcards"], seulementQcm)))).toBe("accueil vide");
    expect(resume(resoudreRoute("/", contexte(["cours", "qcm"], new Set(["Decks", "Qcm"]))))).toBe("→ /qcm");
  });

  it("always ends on a screen, never in a loop", () => {
    const ensembles: ModuleId[][] = [
      [],
      ["cours"],
      ["flashcards"],
      ["qcm"],
      ["planning"],
      ["j"],
      ["cours", "j"],
    ];
    const chemins = ["/", ...TABLE_DES_ROUTES.map((route) => route.chemin.replace(/:\w+/g, "x"))];
    for (const construits of [TOUS, new Set<NomEcran>(["Qcm", "Planning"]), new Set<NomEcran>()]) {
      for (const actifs of ensembles) {
        for (const depart of chemins) {
          const vus = [depart];
          let resolution = resoudreRoute(depart, contexte(actifs, construits));
          while (resolution.genre === "redirection") {
            expect(vus).not.toContain(resolution.vers);
            vus.push(resolution.vers);
            resolution = resoudreRoute(resolution.vers, contexte(actifs, construits));
          }
          expect(vus.length).toBeLessThanOrEqual(3);
        }
      }
    }
  });
});

describe("navigation entries", () => {
  const cibles = (actifs: ModuleId[], construits: ReadonlySet<NomEcran> = TOUS) =>
    entreesVisibles(actifs, construits).map((entree) => entree.cible);

  it.each<[ModuleId[], string[]]>([
    [
      ["cours", "flashcards", "qcm", "planning", "j"],
      ["/", "/planning", "/library", "/flashcards", "/qcm"],
    ],
    [["qcm"], ["/qcm"]],
    [["j"], ["/planning"]],
    [
      ["cours", "flashcards"],
      ["/", "/library", "/flashcards"],
    ],
  ])("with %j on: %j", (actifs, attendu) => {
    expect(cibles(actifs)).toEqual(attendu);
  });

  it("shows only the screens that exist", () => {
    expect(cibles(["cours", "flashcards", "qcm"], new Set<NomEcran>(["Qcm", "Decks"]))).toEqual([
      "/flashcards",
      "/qcm",
    ]);
    expect(cibles(["cours", "flashcards", "qcm", "planning", "j"], new Set())).toEqual([]);
  });
});
