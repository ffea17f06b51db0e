import { beforeEach, describe, expect, it } from "vitest";
import { magasinDeLaFenetre } from "../../store/localDB";
import { creerBackendMemoire } from "../../store/backendMemoire";
import { writeRow } from "../../store/ecriture";
import { cheminDeLaPlace, destFolder } from "./dossierDeLaPlace";

describe("the folder of a place", () => {
  it.each([
    [{ annee: "P2 2025", semestre: "S1", matiere: "Physio", chapitre: "Cardio" }, "P2 2025/S1/Physio/Cardio"],
    [{ annee: "P2 2025", semestre: "S1", matiere: "Physio" }, "P2 2025/S1/Physio"],
    [{ semestre: "S1", matiere: "Physio" }, "S1/Physio"],
    [{ matiere: "Physio" }, "Physio"],
    [{ annee: "P2", semestre: "S1", chapitre: "Cardio" }, "Sans matière"],
    [{ annee: "a/b", semestre: ".S1", matiere: "Phy:sio", chapitre: "" }, "a-b/S1/Phy-sio/sans-nom"],
  ])("%j → %j", (noms, chemin) => {
    expect(cheminDeLaPlace(noms)).toBe(chemin);
  });
});

describe("destFolder over the tree", () => {
  beforeEach(async () => {
    await magasinDeLaFenetre().charger(creerBackendMemoire());
    await writeRow("academic_years", "a", { label: "P2 2025" });
    await writeRow("semesters", "s", { year_id: "a", label: "S1" });
    await writeRow("subjects", "m", { semester_id: "s", name: "Physio" });
    await writeRow("subjects", "m-orphelin", { semester_id: "perdu", name: "Anat" });
    await writeRow("chapters", "c", { subject_id: "m", name: "Cardio" });
    await writeRow("chapters", "c-seul", { subject_id: null, name: "Seul" });
  });

  it.each([
    ["m", "c", "P2 2025/S1/Physio/Cardio"],
    [null, "c", "P2 2025/S1/Physio/Cardio"],
    ["m", null, "P2 2025/S1/Physio"],
    ["m-orphelin", null, "Anat"],
    [null, "c-seul", "Sans matière"],
    ["disparue", null, "Sans matière"],
    [null, null, "Sans matière"],
  ])("subject %j, chapter %j → %j", (matiere, chapitre, chemin) => {
    expect(destFolder(matiere, chapitre)).toBe(chemin);
  });
});
