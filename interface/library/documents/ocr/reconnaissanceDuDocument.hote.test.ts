// Slow (about ten seconds): the real engine, started under Node with the
// installed core and French data, reads a scanned page drawn by the PDF
// renderer, and its words land in the vault's meta table.
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { PDFDocument } from "@cantoo/pdf-lib";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { hoteDuFichier, nouveauCoffre } from "../../../essais/coffreEssai";
import { sqlite3 } from "../../../essais/hoteEssai";
import { moteurDemarre } from "./moteurDeReconnaissance";
import { ouvrirLePdf, texteDeLaPage, type PdfOuvert } from "./pdfDuDocument";
import { ouvrirLaReconnaissance, type AvanceeDuDocument } from "./reconnaissanceDuDocument";

const hote = hoteDuFichier();
const POLICE = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
let dossier: string;
let ouvert: PdfOuvert;

// A faint scan (grey 180 ink on grey 250 paper), as ImageMagick draws it.
function scan(nom: string, lignes: string[]): Uint8Array {
  const chemin = join(dossier, nom);
  const texte = lignes.flatMap((ligne, i) => ["-annotate", `+40+${70 + i * 60}`, ligne]);
  execFileSync("convert", [
    ...["-size", "1240x260", "xc:rgb(250,250,250)", "-font", POLICE, "-pointsize", "36"],
    ...["-fill", "rgb(180,180,180)", ...texte, chemin],
  ]);
  return new Uint8Array(readFileSync(chemin));
}

// Each page: the scan as an image, and a text layer of its own (a stamp
// for the first page, a real sentence for the second).
async function pdfScanne(): Promise<Uint8Array> {
  const pdf = await PDFDocument.create();
  const pages: [string[], string][] = [
    [["La physiologie du cœur", "et le rythme cardiaque"], "Scan 01/02"],
    [["Le rein filtre le sang"], "Texte propre de la page deux."],
  ];
  for (const [i, [lignes, couche]] of pages.entries()) {
    const image = await pdf.embedPng(scan(`p${i}.png`, lignes));
    const page = pdf.addPage([595, 125]);
    page.drawImage(image, { x: 0, y: 0, width: 595, height: 125 });
    page.drawText(couche, { x: 2, y: 2, size: 3 });
  }
  return pdf.save();
}

beforeAll(async () => {
  dossier = mkdtempSync(join(tmpdir(), "orbilane-ocr-"));
  ouvert = await ouvrirLePdf(await pdfScanne());
});
afterAll(async () => {
  await ouvert?.fermer();
  rmSync(dossier, { recursive: true, force: true });
});

describe("the whole document", () => {
  it("recognises the page whose own text is a 10-character stamp, not the one with 30, and stores its words", async () => {
    const { base } = await nouveauCoffre(hote());
    expect(await texteDeLaPage(ouvert.pdf, 1)).toBe("Scan 01/02");
    const reconnaissance = await ouvrirLaReconnaissance("doc-scanne", ouvert.pdf);
    const avancees: AvanceeDuDocument[] = [];
    const entendues: number[] = [];
    reconnaissance.ecouter((page) => entendues.push(page));

    expect(await reconnaissance.toutLeDocument((avancee) => avancees.push(avancee))).toEqual([1]);
    expect(avancees).toEqual([
      { phase: "pages parcourues…", faites: 1, total: 2 },
      { phase: "pages parcourues…", faites: 2, total: 2 },
      { phase: "pages reconnues…", faites: 0, total: 1 },
      { phase: "pages reconnues…", faites: 1, total: 1 },
    ]);
    expect(entendues).toEqual([1]);

    const stockees = Object.fromEntries(
      sqlite3(base, "SELECT k, v FROM _meta WHERE k LIKE 'ocr2:%'").map((l) => [
        l.k,
        JSON.parse(String(l.v)),
      ]),
    ) as Record<string, unknown>;
    expect(stockees["ocr2:doc-scanne"]).toEqual([1]);
    const page = stockees["ocr2:doc-scanne:1"] as {
      mots: { x: number; y: number; l: number; h: number; t: string; fin?: true }[];
      texte: string;
    };
    const [premiere = "", seconde = ""] = page.texte.split("\n");
    expect(premiere.toLowerCase()).toMatch(/physiologie.*c(œ|oe)ur/);
    expect(seconde).toMatch(/rythme cardiaque/);
    expect(page.mots.filter((mot) => mot.fin).map((mot) => mot.t)).toEqual([
      premiere.split(" ").at(-1),
      seconde.split(" ").at(-1),
    ]);
    for (const mot of page.mots) {
      expect(mot.x).toBeGreaterThanOrEqual(0);
      expect(mot.x + mot.l).toBeLessThanOrEqual(100);
      expect(mot.h).toBeGreaterThan(0);
    }
    expect(reconnaissance.pages.get(1)?.texte).toBe(page.texte);
    expect(moteurDemarre()).toBe(true);

    await reconnaissance.fermer();
    expect(moteurDemarre()).toBe(false);
  }, 60_000);
});
