import { describe, expect, it } from "vitest";
import { apresLeDepot, issueDuDepot, type CibleDuDepot, type DocumentsPlaces } from "./depotDesDocuments";

const d = (id: string) => ({ id });
// Two groups and two unfiled documents.
const PLACE: DocumentsPlaces<{ id: string }> = {
  parGroupe: { g1: [d("a"), d("b"), d("c")], g2: [d("x")], g3: [] },
  nonClasses: [d("n1"), d("n2")],
};

const ids = (place: DocumentsPlaces<{ id: string }>) => ({
  ...Object.fromEntries(Object.entries(place.parGroupe).map(([g, docs]) => [g, docs.map((x) => x.id)])),
  nonClasses: place.nonClasses.map((x) => x.id),
});

describe("a document let go", () => {
  it.each<[string, string, CibleDuDepot, ReturnType<typeof issueDuDepot>]>([
    ["on another group's card", "a", { groupe: "g2" }, { genre: "ranger", documentId: "a", chapterId: "g2" }],
    ["on an empty group", "x", { groupe: "g3" }, { genre: "ranger", documentId: "x", chapterId: "g3" }],
    [
      "on a document of another group",
      "a",
      { documentId: "x", groupe: "g2" },
      { genre: "ranger", documentId: "a", chapterId: "g2" },
    ],
    ["unfiled, on a group", "n2", { groupe: "g1" }, { genre: "ranger", documentId: "n2", chapterId: "g1" }],
    [
      "on a later document of its group",
      "a",
      { documentId: "c", groupe: "g1" },
      { genre: "reordonner", chapterId: "g1", ids: ["b", "c", "a"] },
    ],
    [
      "on an earlier document of its group",
      "c",
      { documentId: "a", groupe: "g1" },
      { genre: "reordonner", chapterId: "g1", ids: ["c", "a", "b"] },
    ],
    [
      "unfiled, on another unfiled one",
      "n2",
      { documentId: "n1", groupe: null },
      { genre: "reordonner", chapterId: null, ids: ["n2", "n1"] },
    ],
    ["on itself", "b", { documentId: "b", groupe: "g1" }, null],
    ["on its own group's card", "b", { groupe: "g1" }, null],
    ["filed, among the unfiled", "a", { documentId: "n1", groupe: null }, null],
    ["unknown", "zz", { groupe: "g1" }, null],
  ])("%s", (_cas, id, cible, issue) => {
    expect(issueDuDepot(PLACE, id, cible)).toEqual(issue);
  });
});

describe("what the page shows at once", () => {
  it("a moved document goes last in its new group and leaves the old one", () => {
    expect(ids(apresLeDepot(PLACE, { genre: "ranger", documentId: "a", chapterId: "g2" }))).toEqual({
      g1: ["b", "c"],
      g2: ["x", "a"],
      g3: [],
      nonClasses: ["n1", "n2"],
    });
  });

  it("a filed unfiled document leaves the unfiled list", () => {
    expect(ids(apresLeDepot(PLACE, { genre: "ranger", documentId: "n1", chapterId: "g3" }))).toMatchObject({
      g3: ["n1"],
      nonClasses: ["n2"],
    });
  });

  it("a new order keeps every document once", () => {
    const issue = issueDuDepot(PLACE, "a", { documentId: "c", groupe: "g1" })!;
    expect(ids(apresLeDepot(PLACE, issue))).toMatchObject({ g1: ["b", "c", "a"], g2: ["x"] });
  });
});
