// A student who drops handouts into the vault's course folder with the file
// manager, in Chromium against the real host: the library's banner counts
// them, the folder's dialog says where each goes (and which one is a copy),
// and importing them makes documents of them, rows in the vault's database.
import { mkdirSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { expect, test } from "../hote";
import {
  allerA,
  lignes,
  ouvrirCoffre,
  ouvrirLApplication,
} from "../coffreDecks";

const octets = (taille: number, graine: number) =>
  Buffer.from(
    Uint8Array.from({ length: taille }, (_, i) => (i * 13 + graine) & 255),
  );

test("files put in the course folder outside the app are found, and imported where their folders say", async ({
  page,
  hote,
}) => {
  const coffre = await ouvrirCoffre(hote);
  const poser = (rel: string, contenu: Buffer) => {
    mkdirSync(dirname(join(coffre, rel)), { recursive: true });
    writeFileSync(join(coffre, rel), contenu);
  };
  poser("Cours/P2/S1/Physio/Cardio/ECG.pdf", octets(3000, 1));
  poser("Cours/Physio/Souffles.pdf", octets(2000, 2));
  poser("Cours/Physio/Cardio/ECG (copie).pdf", octets(10, 3));
  poser("Cours/Physio/ecg.pdf", octets(3000, 1)); // the same file as the first

  await ouvrirLApplication(page, hote);
  await allerA(page, "/library");
  const banniere = page.getByRole("status").filter({ hasText: "Cours/" });
  await expect(banniere).toContainText(
    "3 fichiers dans le dossier Cours/ ne sont pas encore dans l'app",
  );
  await banniere.getByRole("button", { name: "Voir" }).click();
  const dialogue = page.getByRole("dialog", { name: "Fichiers du dossier" });
  await expect(dialogue.getByRole("list", { name: "Ignorés" })).toContainText(
    "copie de : Cours/P2/S1/Physio/Cardio/ECG.pdf",
  );
  await expect(dialogue).toContainText("→ Physio › Cardio nouveau");
  // One of the three new files is left out.
  await dialogue.getByRole("checkbox", { name: "ECG (copie).pdf" }).uncheck();
  await dialogue.getByRole("button", { name: "Importer (2)" }).click();
  await expect(dialogue.getByRole("status")).toContainText(
    "2 documents ajoutés",
  );
  await expect
    .poll(() =>
      lignes(
        coffre,
        `SELECT d.title, s.name AS matiere, c.name AS groupe, y.label AS annee
           FROM documents d JOIN subjects s ON s.id = d.subject_id
           JOIN semesters m ON m.id = s.semester_id JOIN academic_years y ON y.id = m.year_id
           LEFT JOIN chapters c ON c.id = d.chapter_id ORDER BY d.title`,
      ),
    )
    .toEqual([
      { title: "ECG", matiere: "Physio", groupe: "Cardio", annee: "P2" },
      { title: "Souffles", matiere: "Physio", groupe: null, annee: "P2" },
    ]);
  await dialogue.getByRole("button", { name: "Voir les documents" }).click();
  await expect(dialogue).toBeHidden();
  await expect(page.getByRole("listitem", { name: "Souffles" })).toBeVisible();
  // The left-out file is still offered; the copy stays ignored.
  await page.evaluate(() => window.dispatchEvent(new Event("focus")));
  await expect(
    page.getByRole("status").filter({ hasText: "Cours/" }),
  ).toContainText(
    "1 fichier dans le dossier Cours/ n'est pas encore dans l'app",
  );
});
