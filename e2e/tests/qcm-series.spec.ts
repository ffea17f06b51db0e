// A new student writes a series of three questions of different formats
// under a subject, sits it with the keyboard and the mouse (a reload in the
// middle finds the ticks as they were), reads the copy, replays the misses,
// finds the copy again in the history, then exports the series, deletes it
// and imports the file back — the vault's database read along the way.
import { existsSync, readFileSync } from "node:fs";
import { join } from "node:path";
import type { Page } from "@playwright/test";
import { expect, test } from "../hote";
import { lignes, ouvrirCoffre, ouvrirLApplication } from "../coffreDecks";

const lisible = (texte: string | null) =>
  (texte ?? "").replace(/[\u00a0\u202f]/g, " ");

async function ecrireQuestion(
  page: Page,
  enonce: string,
  propositions: string[],
  justes: string[],
) {
  await page.getByRole("textbox", { name: "Énoncé" }).fill(enonce);
  for (const [i, texte] of propositions.entries())
    await page
      .getByRole("textbox", { name: `Proposition ${"ABCD"[i]}` })
      .fill(texte);
  for (const lettre of justes)
    await page.getByRole("button", { name: `Bonne réponse ${lettre}` }).click();
}

const options = (page: Page) => page.locator(".qcm-seance .qcm-option");

test("a new student writes, sits, replays, exports and imports an MCQ series", async ({
  page,
  hote,
}) => {
  const coffre = await ouvrirCoffre(hote);
  await page.setViewportSize({ width: 1280, height: 860 });
  await ouvrirLApplication(page, hote);
  await page.evaluate(
    `import("/assets/ecrans-cartes.js").then(async (m) => {
      const annee = await m.api.createYear("P2");
      const semestre = await m.api.createSemester(annee.id, "S1");
      await m.api.createSubject(semestre.id, "Cardiologie", null);
    })`,
  );
  await page
    .getByRole("navigation", { name: "Navigation" })
    .getByRole("link", { name: "QCM" })
    .click();
  await expect(page).toHaveURL(/\/qcm$/);
  await expect(page.getByText("Aucune épreuve prête.")).toBeVisible();

  await page.getByRole("button", { name: "En écrire une" }).click();
  const invite = page.getByRole("dialog", { name: "Nouvelle série de QCM" });
  await invite.getByRole("textbox").fill("Colle de cardio");
  await invite.getByRole("button", { name: "Créer" }).click();
  await expect(
    page.getByRole("region", { name: "Question 1 / 1" }),
  ).toBeVisible();
  await page.getByRole("checkbox", { name: "Réglages" }).check();
  await page
    .getByRole("combobox", { name: /^Matière/ })
    .selectOption({ label: "Cardiologie" });

  await ecrireQuestion(
    page,
    "Le souffle de l'insuffisance mitrale est",
    ["diastolique", "holosystolique", "continu", "absent"],
    ["B"],
  );
  await expect(page.locator(".qcm-format")).toHaveText("QCU");
  await page.getByRole("button", { name: "Question", exact: true }).click();
  await ecrireQuestion(
    page,
    "Signes d'insuffisance cardiaque droite",
    ["hépatalgie", "crépitants", "turgescence jugulaire", "hémoptysie"],
    ["A", "C"],
  );
  await expect(page.locator(".qcm-format")).toHaveText("QRM");
  await page.getByRole("button", { name: "Question", exact: true }).click();
  await ecrireQuestion(
    page,
    "Les deux bruits du cœur",
    ["B1", "B2", "B3", "B4"],
    ["A", "B"],
  );
  await page
    .getByRole("checkbox", { name: "Annoncer le nombre de réponses" })
    .check();
  await expect(page.locator(".qcm-format")).toHaveText("QRP");
  await page.getByRole("textbox", { name: "Énoncé" }).click();
  await expect
    .poll(() =>
      lignes(
        coffre,
        "SELECT q.prompt, q.format, s.title, sj.name AS matiere FROM qcm_questions q JOIN qcm_series s ON s.id = q.series_id JOIN subjects sj ON sj.id = s.subject_id ORDER BY q.position",
      ),
    )
    .toEqual([
      {
        prompt: "Le souffle de l'insuffisance mitrale est",
        format: null,
        title: "Colle de cardio",
        matiere: "Cardiologie",
      },
      {
        prompt: "Signes d'insuffisance cardiaque droite",
        format: null,
        title: "Colle de cardio",
        matiere: "Cardiologie",
      },
      {
        prompt: "Les deux bruits du cœur",
        format: "qrp",
        title: "Colle de cardio",
        matiere: "Cardiologie",
      },
    ]);

  // The sitting: a letter and Enter, then the mouse and a digit.
  await page.getByRole("button", { name: "Composer" }).click();
  await expect(page).toHaveURL(/\/qcm\/session$/);
  await expect(page.getByText("Q 1 / 3")).toBeVisible();
  await page.keyboard.press("b");
  await expect(options(page).nth(1)).toHaveAttribute("aria-pressed", "true");
  await page.keyboard.press("Enter");
  await expect(page.getByText("Q 2 / 3")).toBeVisible();
  await page.keyboard.press("3");
  await options(page).nth(0).click();
  await page.reload();
  await expect(page.getByText("Q 2 / 3")).toBeVisible();
  await expect(options(page).nth(0)).toHaveAttribute("aria-pressed", "true");
  await expect(options(page).nth(1)).toHaveAttribute("aria-pressed", "false");
  await expect(options(page).nth(2)).toHaveAttribute("aria-pressed", "true");
  await page.getByRole("button", { name: "Valider" }).click();
  await expect(page.getByText("Q 3 / 3")).toBeVisible();
  await expect(page.getByText("2 réponses attendues")).toBeVisible();
  await page.keyboard.press("a");
  await page.keyboard.press("Enter");

  // The copy, saved with the ticks in the order they were made.
  await expect(
    page.getByRole("button", { name: "Refaire mes 1 ratée" }),
  ).toBeVisible();
  await expect
    .poll(() =>
      lignes(
        coffre,
        "SELECT a.title, a.correct_count, a.question_count, r.selected, r.is_correct FROM qcm_answers r JOIN qcm_attempts a ON a.id = r.attempt_id ORDER BY r.position",
      ),
    )
    .toEqual([
      {
        title: "Colle de cardio",
        correct_count: 2,
        question_count: 3,
        selected: "[1]",
        is_correct: 1,
      },
      {
        title: "Colle de cardio",
        correct_count: 2,
        question_count: 3,
        selected: "[2,0]",
        is_correct: 1,
      },
      {
        title: "Colle de cardio",
        correct_count: 2,
        question_count: 3,
        selected: "[0]",
        is_correct: 0,
      },
    ]);

  // The replay of the miss.
  await page.getByRole("button", { name: "Refaire mes 1 ratée" }).click();
  await expect(page.getByText("Q 1 / 1")).toBeVisible();
  await expect(page.getByText("Les deux bruits du cœur")).toBeVisible();
  await page.keyboard.press("a");
  await page.keyboard.press("b");
  await page.keyboard.press("Enter");
  await expect(
    page.getByText(
      "Rattrapage sur tes questions ratées : il ne compte pas comme une copie de l'épreuve.",
    ),
  ).toBeVisible();
  await page.getByRole("button", { name: "Une autre épreuve" }).click();
  await expect(page).toHaveURL(/\/qcm$/);

  // The history: the series' bead opens its correction.
  await page.getByRole("tab", { name: /^Historique/ }).click();
  await expect(page).toHaveURL(/\/qcm\?onglet=historique$/);
  const groupe = page.getByRole("article", { name: "Colle de cardio" });
  await groupe.getByRole("button", { name: "67" }).click();
  await groupe.getByRole("menuitem", { name: "Revoir la correction" }).click();
  await expect(page).toHaveURL(/\/qcm\/copie\/.+$/);
  await expect(page.getByText(/^Copie rendue le /)).toBeVisible();
  await expect(page.getByText("Les deux bruits du cœur")).toBeVisible();
  await page.getByRole("button", { name: "Retour à l'historique" }).click();
  await expect(
    page.getByRole("heading", { name: "Où je chute" }),
  ).toBeVisible();
  await expect(
    page.getByRole("region", { name: "Où je chute" }).getByText("Cardiologie"),
  ).toBeVisible();

  // Export, delete, import.
  await page.getByRole("tab", { name: "Passer" }).click();
  const carte = page.getByRole("article", { name: "Colle de cardio" });
  await expect(carte).toContainText("67 % la dernière");
  await carte
    .getByRole("button", { name: "Actions sur « Colle de cardio »" })
    .click();
  await page.getByRole("menuitem", { name: "Partager l'épreuve" }).click();
  const envoi = page.getByRole("dialog", { name: "Colle de cardio.qcm.json" });
  await expect(envoi).toContainText("3 questions dans le fichier");
  expect(lisible(await envoi.textContent())).toContain(
    "posé dans QCM, au fond de ton dossier de cours",
  );
  await envoi.getByRole("button", { name: "Terminé" }).click();
  const fichier = join(coffre, "QCM", "Colle de cardio.qcm.json");
  expect(existsSync(fichier)).toBe(true);
  expect(JSON.parse(readFileSync(fichier, "utf8"))).toMatchObject({
    format: "vantrel-qcm",
    version: 1,
    epreuve: { titre: "Colle de cardio", matiere: "Cardiologie" },
  });

  await carte
    .getByRole("button", { name: "Actions sur « Colle de cardio »" })
    .click();
  await page.getByRole("menuitem", { name: "Supprimer l'épreuve" }).click();
  const confirmation = page.getByRole("alertdialog", {
    name: "Supprimer « Colle de cardio » ?",
  });
  await expect(confirmation).toContainText(
    "L'épreuve et ses questions seront supprimées définitivement.",
  );
  await confirmation.getByRole("button", { name: "Supprimer" }).click();
  await expect(carte).toBeHidden();
  await expect
    .poll(() => lignes(coffre, "SELECT COUNT(*) AS n FROM qcm_series"))
    .toEqual([{ n: 0 }]);

  await page
    .getByLabel("Ouvrir une épreuve reçue (.qcm.json)")
    .setInputFiles(fichier);
  const recue = page.getByRole("dialog", { name: "Colle de cardio ajoutée" });
  await expect(recue).toContainText("3 questions");
  expect(lisible(await recue.textContent())).toContain(
    "rangée dans Cardiologie",
  );
  await recue.getByRole("button", { name: "Terminé" }).click();
  await expect(
    page.getByRole("article", { name: "Colle de cardio" }),
  ).toContainText("3 questions");
  expect(
    lignes(
      coffre,
      "SELECT q.prompt, q.format FROM qcm_questions q ORDER BY q.position",
    ),
  ).toEqual([
    { prompt: "Le souffle de l'insuffisance mitrale est", format: null },
    { prompt: "Signes d'insuffisance cardiaque droite", format: null },
    { prompt: "Les deux bruits du cœur", format: "qrp" },
  ]);
});
