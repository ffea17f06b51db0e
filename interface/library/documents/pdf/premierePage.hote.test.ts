// The first page drawn for real by the PDF renderer outside a page (its
// canvas for Node), from the real host's file route, by ranges.
import { randomBytes } from "node:crypto";
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import { PDFDocument, rgb } from "@cantoo/pdf-lib";
import { afterEach, describe, expect, it, vi } from "vitest";
import { hoteDuFichier } from "../../../essais/coffreEssai";
import { adresseFichier } from "../../../hote/commandesHote";
import { dessinerPremierePage } from "./premierePage";

const hote = hoteDuFichier();
afterEach(() => vi.restoreAllMocks());

// Width and height from the JPEG's start-of-frame segment.
function tailleJpeg(octets: Uint8Array): [number, number] {
  for (let i = 2; i < octets.length;) {
    const marqueur = octets[i + 1] ?? 0;
    const longueur = ((octets[i + 2] ?? 0) << 8) | (octets[i + 3] ?? 0);
    if (marqueur >= 0xc0 && marqueur <= 0xc2)
      return [
        ((octets[i + 7] ?? 0) << 8) | (octets[i + 8] ?? 0),
        ((octets[i + 5] ?? 0) << 8) | (octets[i + 6] ?? 0),
      ];
    i += 2 + longueur;
  }
  throw new Error("pas de JPEG");
}

describe("drawing a PDF's first page", () => {
  it("answers a JPEG of the page at the given width, fetched by chunks of 64 KiB without the whole file", async () => {
    const pdf = await PDFDocument.create();
    pdf.addPage([400, 600]).drawRectangle({ x: 0, y: 0, width: 200, height: 600, color: rgb(0, 0, 0) });
    // A large attachment the first page does not need.
    await pdf.attach(randomBytes(1_500_000), "annexe.bin", { mimeType: "application/octet-stream" });
    const octets = await pdf.save({ useObjectStreams: false });
    const chemin = join(hote().home, "long.pdf");
    writeFileSync(chemin, octets);
    const adresse = new URL(await adresseFichier(chemin), new URL(hote().adresse).origin).href;

    const plages: string[] = [];
    const fetchReel = globalThis.fetch;
    vi.spyOn(globalThis, "fetch").mockImplementation((entree, options) => {
      const plage = new Headers(options?.headers).get("Range");
      if (plage) plages.push(plage);
      return fetchReel(entree, options);
    });
    const image = await dessinerPremierePage(adresse, 560);
    expect(image).toMatch(/^data:image\/jpeg;base64,/);
    const jpeg = Uint8Array.from(Buffer.from(image.split(",")[1] ?? "", "base64"));
    expect(tailleJpeg(jpeg)).toEqual([560, 840]);

    const longueurs = plages.map((p) => {
      const [debut, fin] = (/bytes=(\d+)-(\d+)/.exec(p) ?? []).slice(1).map(Number);
      return (fin ?? 0) - (debut ?? 0) + 1;
    });
    expect(longueurs.length).toBeGreaterThan(0);
    expect(Math.max(...longueurs)).toBeLessThanOrEqual(65_536);
    expect(longueurs.reduce((a, b) => a + b, 0)).toBeLessThan(octets.length);
  });
});
