import { beforeEach, describe, expect, it } from "vitest";
import { creerBackendMemoire } from "../../store/backendMemoire";
import { writeRow } from "../../store/ecriture";
import { magasinDeLaFenetre } from "../../store/localDB";
import { cibleDuDocument, estEnPlace } from "./cibleDuDocument";
import { renommerCompagnon } from "./compagnons";

const PHYSIO = "Cours/P2/S1/Physio";

beforeEach(async () => {
  await magasinDeLaFenetre().charger(creerBackendMemoire());
  await writeRow("academic_years", "a", { label: "P2" });
  await writeRow("semesters", "s", { year_id: "a", label: "S1" });
  await writeRow("subjects", "m", { semester_id: "s", name: "Physio" });
  await writeRow("chapters", "c", { subject_id: "m", name: "Cardio" });
});

describe("where a document's file belongs", () => {
  it.each([
    ["filed", { subject_id: "m", chapter_id: "c" }, `${PHYSIO}/ECG/ECG.pdf`, `${PHYSIO}/Cardio/ECG/ECG.pdf`],
    ["chapter only", { chapter_id: "c" }, "Cours/x/x.pdf", `${PHYSIO}/Cardio/ECG/ECG.pdf`],
    ["unfiled, own folder", { subject_id: "m" }, `${PHYSIO}/ECG/ECG.pdf`, `${PHYSIO}/ECG/ECG.pdf`],
    ["unfiled, in Extra", { subject_id: "m" }, `${PHYSIO}/Extra/ECG/ECG.pdf`, `${PHYSIO}/Extra/ECG/ECG.pdf`],
    ["unfiled, numbered twin", { subject_id: "m" }, `${PHYSIO}/ECG/ECG-2.pdf`, `${PHYSIO}/ECG/ECG.pdf`],
    [
      "unfiled, loose in Extra",
      { subject_id: "m" },
      `${PHYSIO}/Extra/ECG.pdf`,
      `${PHYSIO}/Extra/ECG/ECG.pdf`,
    ],
    ["unfiled, elsewhere", { subject_id: "m" }, "Cours/Autre/ECG/ECG.pdf", `${PHYSIO}/ECG/ECG.pdf`],
    [
      "gone chapter",
      { subject_id: "m", chapter_id: "perdu" },
      `${PHYSIO}/ECG/ECG.PDF`,
      `${PHYSIO}/ECG/ECG.PDF`,
    ],
    ["no subject", {}, "Cours/P2/ECG/ECG.pdf", "Cours/Sans matière/ECG/ECG.pdf"],
  ])("%s", async (_cas, liens, rel, cible) => {
    const document = await writeRow("documents", "d", { title: "ECG", ...liens });
    expect(cibleDuDocument(document, rel)).toBe(cible);
  });

  it.each([
    ["D/X/X.pdf", "D/X/X.pdf", true],
    ["D/X/X-2.pdf", "D/X/X.pdf", true],
    ["D/X/X-1767225600000.pdf", "D/X/X.pdf", true],
    ["D/X/X-2.png", "D/X/X.pdf", false],
    ["D/X/X-b.pdf", "D/X/X.pdf", false],
    ["D/X/XY.pdf", "D/X/X.pdf", false],
    ["E/X/X-2.pdf", "D/X/X.pdf", false],
  ])("%j in place of %j: %s", (rel, cible, enPlace) => {
    expect(estEnPlace(rel, cible)).toBe(enPlace);
  });

  it.each([
    ["Annoté — ECG.pdf", "Annoté — ECG normal.pdf"],
    ["ECG — notes et erreurs.zip", "ECG normal — notes et erreurs.zip"],
    ["ECG — annoté.pdf", "ECG normal — annoté.pdf"],
    ["schéma ECG.png", "schéma ECG normal.png"],
    ["autre.png", "autre.png"],
  ])("companion %j becomes %j", (nom, attendu) => {
    expect(renommerCompagnon(nom, "ECG", "ECG normal")).toBe(attendu);
  });
});
