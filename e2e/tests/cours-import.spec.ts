// A new student fills the course tree, then imports through the library's
// « Importer » dialog in Chromium against the real host: a PDF through the
// page's file input (the loopback shell has no chooser of its own), a Word
// file and an image together, then a whole course archive with a nested
// folder and macOS's "__MACOSX" files. Every file is then on disk where the
// path rule says, byte for byte, and the PDFs' page counts come back.
import { createHash } from "node:crypto";
import { existsSync, readFileSync } from "node:fs";
import { join } from "node:path";
import type { Page } from "@playwright/test";
import { PDFDocument } from "@cantoo/pdf-lib";
import { zipSync } from "fflate";
import { expect, test } from "../hote";
import {
  lignes,
  ouvrirCoffre,
  ouvrirLApplication,
  PNG_BASE64,
} from "../coffreDecks";

const sha1 = (octets: Uint8Array) =>
  createHash("sha1").update(octets).digest("hex");
const TITRE = "Importer des polys, ou un dossier de cours entier (.zip)";
const DOCX =
  "application/vnd.openxmlformats-officedocument.wordprocessingml.document";

async function pdfDePages(pages: number): Promise<Uint8Array> {
  const pdf = await PDFDocument.create();
  for (let i = 0; i < pages; i++)
    pdf.addPage([200, 200]).drawText(`page ${i + 1}`);
  return pdf.save();
}

async function creerParLInvite(
  page: Page,
  bouton: string,
  invite: string,
  nom: string,
) {
  await page.getByRole("button", { name: bouton, exact: true }).click();
  const dialogue = page.getByRole("dialog", { name: invite });
  await dialogue.getByRole("textbox").fill(nom);
  await dialogue.getByRole("button", { name: "Créer" }).click();
}

test("a new student imports handouts and a course archive into the vault", async ({
  page,
  hote,
}) => {
  test.setTimeout(90_000);
  const coffre = await ouvrirCoffre(hote);
  await page.setViewportSize({ width: 1280, height: 860 });
  await ouvrirLApplication(page, hote);
  await page
    .getByRole("navigation", { name: "Navigation" })
    .getByRole("link", { name: "Cours" })
    .click();
  await expect(page.getByRole("button", { name: "Importer" })).toBeDisabled();
  await creerParLInvite(
    page,
    "Année",
    "Nouvelle année (ex. DFGSM2 2025-2026)",
    "L2 2026",
  );
  await page
    .getByRole("article", { name: "L2 2026" })
    .getByRole("link")
    .click();
  await creerParLInvite(page, "Semestre", "Nouveau semestre (ex. S1)", "S1");
  await page.getByRole("article", { name: "S1" }).getByRole("link").click();
  await page.getByRole("button", { name: "Matière", exact: true }).click();
  await page
    .getByPlaceholder("Nom de la matière (ex. Anatomie)")
    .fill("Physio");
  await page.getByRole("button", { name: "Créer" }).click();
  await page
    .getByRole("article", { name: "Physio" })
    .getByRole("link", { name: "Physio" })
    .click();
  await creerParLInvite(page, "Groupe", "Nouveau groupe", "Cardio");
  await expect(page.getByRole("article", { name: "Cardio" })).toBeVisible();
  await page
    .getByRole("navigation", { name: "Fil d'Ariane" })
    .getByRole("link", { name: "S1" })
    .click();

  // A PDF: the chooser falls back to the page's file input.
  const ecg = await pdfDePages(3);
  await page.getByRole("button", { name: "Importer" }).click();
  const dialogue = page.getByRole("dialog", { name: TITRE });
  const choix = page.waitForEvent("filechooser");
  await dialogue.getByRole("button", { name: "Choisir des fichiers…" }).click();
  await (
    await choix
  ).setFiles({
    name: "ECG.pdf",
    mimeType: "application/pdf",
    buffer: Buffer.from(ecg),
  });
  await expect(dialogue.getByRole("combobox")).toHaveValue(
    lignes(coffre, "SELECT id FROM chapters")[0]!.id as string,
  );
  await expect(dialogue.getByRole("textbox", { name: "Titre" })).toHaveValue(
    "ECG",
  );
  await dialogue.getByRole("button", { name: "Importer" }).click();
  await expect(dialogue).toBeHidden();

  // A Word file and an image together.
  const docx = Uint8Array.from({ length: 5000 }, (_, i) => (i * 7) & 255);
  const png = Buffer.from(PNG_BASE64, "base64");
  await page.getByRole("button", { name: "Importer" }).click();
  await dialogue.getByLabel("Fichiers à importer").setInputFiles([
    { name: "TD.docx", mimeType: DOCX, buffer: Buffer.from(docx) },
    { name: "Schéma.png", mimeType: "image/png", buffer: png },
  ]);
  await expect(dialogue.getByText(/Où ranger ces 2 polys/)).toBeVisible();
  await dialogue.getByRole("button", { name: "Importer" }).click();
  await expect(dialogue).toBeHidden();

  // A course archive, with a nested folder and macOS's companions.
  const michaelis = await pdfDePages(1);
  const plan = await pdfDePages(2);
  const arythmies = await pdfDePages(4);
  const archive = zipSync({
    "Cours S1/Biochimie/Enzymes/Michaelis.pdf": michaelis,
    "Cours S1/Biochimie/Plan.pdf": plan,
    "Cours S1/Physio/Cardio/Rythme/Arythmies.pdf": arythmies,
    "__MACOSX/Cours S1/Biochimie/._Plan.pdf": new Uint8Array([0, 5, 22, 7]),
  });
  await page.getByRole("button", { name: "Importer" }).click();
  await dialogue.getByLabel("Fichiers à importer").setInputFiles({
    name: "Cours S1.zip",
    mimeType: "application/zip",
    buffer: Buffer.from(archive),
  });
  await expect(dialogue.getByRole("heading", { level: 4 })).toHaveText(
    "Importer le dossier « Cours S1 »",
  );
  await expect(dialogue).toContainText("3 polys dans 2 matières et 2 groupes.");
  await expect(dialogue).toContainText("1 fichier de système ignoré.");
  await expect(
    dialogue.getByRole("combobox", { name: /Dans quel semestre/ }),
  ).toHaveValue(lignes(coffre, "SELECT id FROM semesters")[0]!.id as string);
  await dialogue.getByRole("button", { name: "Importer" }).click();
  await expect(dialogue).toBeHidden();

  const racine = "Cours/L2 2026/S1";
  const attendus: [string, Uint8Array][] = [
    [`${racine}/Physio/Cardio/ECG/ECG.pdf`, ecg],
    [`${racine}/Physio/Cardio/TD/TD.docx`, docx],
    [`${racine}/Physio/Cardio/Schéma/Schéma.png`, png],
    [`${racine}/Biochimie/Enzymes/Michaelis/Michaelis.pdf`, michaelis],
    [`${racine}/Biochimie/Plan/Plan.pdf`, plan],
    [`${racine}/Physio/Cardio · Rythme/Arythmies/Arythmies.pdf`, arythmies],
  ];
  for (const [rel, octets] of attendus) {
    const chemin = join(coffre, rel);
    await expect.poll(() => existsSync(chemin), { message: rel }).toBe(true);
    expect(sha1(readFileSync(chemin)), rel).toBe(sha1(octets));
  }
  expect(
    lignes(coffre, "SELECT kind FROM documents ORDER BY kind").map(
      (l) => l.kind,
    ),
  ).toEqual(["docx", "image", "pdf", "pdf", "pdf", "pdf"]);
  await expect
    .poll(() =>
      lignes(
        coffre,
        "SELECT title, page_count FROM documents WHERE kind = 'pdf' ORDER BY title",
      ),
    )
    .toEqual([
      { title: "Arythmies", page_count: 4 },
      { title: "ECG", page_count: 3 },
      { title: "Michaelis", page_count: 1 },
      { title: "Plan", page_count: 2 },
    ]);

  // The unfiled PDF shows its page count on its subject's page.
  await page
    .getByRole("article", { name: "Biochimie" })
    .getByRole("link", { name: "Biochimie" })
    .click();
  const carte = page.getByRole("listitem", { name: "Plan" });
  await expect(carte).toContainText("2 p.");
  // Its first page drawn as the card's picture.
  const apercu = carte.locator(".apercu-document img");
  await expect(apercu).toBeVisible();
  expect(
    await apercu.evaluate((img: HTMLImageElement) => img.naturalWidth),
  ).toBeGreaterThan(100);
  // A pass declared on its first circle, with its time, lands in the vault.
  await carte.getByRole("button", { name: "Passage 1" }).click();
  const duree = page.getByRole("dialog", {
    name: /Combien de temps y as-tu passé/,
  });
  await duree.getByPlaceholder("45").fill("35");
  await duree.getByRole("button", { name: "Enregistrer" }).click();
  await expect
    .poll(() =>
      lignes(
        coffre,
        "SELECT p.rank, p.minutes FROM doc_passes p JOIN documents d ON d.id = p.document_id WHERE d.title = 'Plan'",
      ),
    )
    .toEqual([{ rank: 1, minutes: 35 }]);
  await expect(
    carte.getByRole("button", { name: "Passage 1" }),
  ).toHaveAttribute("aria-pressed", "true");
});
