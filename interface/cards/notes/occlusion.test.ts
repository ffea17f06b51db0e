import { describe, expect, it } from "vitest";
import { occlusionView } from "./occlusion";

const masques = [
  { id: "a", x: 0.1, y: 0.2, w: 0.3, h: 0.4, answer: "A", hint: "ha", g: 2 },
  { id: "b", x: 0, y: 0, w: 0.1, h: 0.1, answer: "B", g: 2 },
  { id: "c", x: 0, y: 0, w: 0.1, h: 0.1, answer: "C", hint: "hc", g: 7 },
  { x: 0, y: 0, w: 0.1, h: 0.1, answer: "D" },
];
const champs = (mode: string) => ({ imageKey: "img:fond", mode, occlusions: masques });
const resume = (vue: ReturnType<typeof occlusionView>) =>
  vue!.masques.map(
    (m) => `${m.cle}:${m.teste ? "T" : "-"}${m.ouvert ? "O" : "F"}:${m.texte}:${m.couleur ?? ""}`,
  );

describe("occlusionView", () => {
  it.each([
    ["hideAll, card 2, question", "hideAll", 2, false, [], ["a:-F::", "b:-F::", "c:TF:hc:", "#3:-F::"]],
    ["hideAll, card 2, answer", "hideAll", 2, true, [], ["a:-F::", "b:-F::", "c:TO:C:", "#3:-F::"]],
    ["hideOne draws the tested mask only", "hideOne", 0, false, [], ["a:TF:ha:"]],
    [
      "group: the first group is g 2",
      "group",
      0,
      false,
      [],
      ["a:TF:ha:#15803D", "b:TF::#15803D", "c:-F::", "#3:-F::"],
    ],
    [
      "group: g 7 takes the second colour",
      "group",
      1,
      false,
      [],
      ["a:-F::", "b:-F::", "c:TF:hc:#15803D", "#3:-F::"],
    ],
    [
      "group: an ungrouped mask has no colour",
      "group",
      2,
      false,
      [],
      ["a:-F::", "b:-F::", "c:-F::", "#3:TF::"],
    ],
    [
      "group: open masks lose their colour",
      "group",
      0,
      true,
      [],
      ["a:TO:A:", "b:TO:B:", "c:-F::", "#3:-F::"],
    ],
    [
      "a click opens any mask",
      "hideAll",
      0,
      false,
      ["b", "#3"],
      ["a:TF:ha:", "b:-O:B:", "c:-F::", "#3:-O:D:"],
    ],
  ])("%s", (_, mode, index, reponse, cliques, attendu) => {
    expect(resume(occlusionView(champs(mode), index, reponse, new Set(cliques)))).toEqual(attendu);
  });

  it("places masks in percent of the image and refuses unreadable notes", () => {
    expect(occlusionView(champs("hideAll"), 0, false, new Set())!.masques[0]).toMatchObject({
      gauche: 10,
      haut: 20,
      largeur: 30,
      hauteur: 40,
    });
    expect(occlusionView({ imageKey: "img:fond", occlusions: [] }, 0, false, new Set())).toBeNull();
  });
});
