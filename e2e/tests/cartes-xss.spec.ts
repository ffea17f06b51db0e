// Hostile card HTML end to end: notes whose fields carry the XSS corpus are
// rendered in Chromium by the page's own card rendering module (the build's
// "assets/rendu-carte.js", served by the real host), with an image saved in
// the vault through the host and shown by its media key. Run once under the
// page's Content-Security-Policy and once without it, so that the cleaning
// alone is shown to be enough.
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { CORPUS_XSS } from "../../interface/essais/corpusXss";
import { expect, test } from "../hote";
import { ouvrirCoffre, PNG_BASE64 } from "../coffreDecks";

const DANGERS = [
  /<script/i,
  /\son[a-z]+\s*=/i,
  /javascript:/i,
  /blob:/i,
  /<(iframe|object|embed|form|meta|base|style|foreignobject|animate)\b/i,
];

interface Rendu {
  source: string;
  type: string;
  html: string;
  images: { cle: string | null; src: string | null; chargee: boolean }[];
}

for (const sansCsp of [false, true]) {
  test.describe(
    sansCsp
      ? "sans la politique de sécurité de la page"
      : "avec la politique de la page",
    () => {
      test.use({ bypassCSP: sansCsp });

      test("le corpus XSS des champs de notes ne s'exécute jamais, les images par clé s'affichent", async ({
        page,
        hote,
      }) => {
        const coffre = await ouvrirCoffre(hote);
        await page.goto(hote.adresse);
        // The page reached the host: its store opened the vault.
        await expect(
          page.getByRole("navigation", { name: "Navigation" }),
        ).toBeVisible();
        // A string, so that the test runner's module transform leaves the import alone.
        await page.evaluate(
          `import("/assets/rendu-carte.js").then((m) => { window.renduCarte = m; })`,
        );

        const { cle, rendus, alertes } = await page.evaluate(
          async ({ corpus, png }) => {
            const fenetre = window as unknown as {
              renduCarte: typeof import("../../interface/cards/notes/affichage");
              alertes: number;
            };
            fenetre.alertes = 0;
            window.alert = () => void fenetre.alertes++;
            const m = fenetre.renduCarte;
            const octets = Uint8Array.from(atob(png), (c) => c.charCodeAt(0));
            const cle = await m.enregistrerImage(
              new Blob([octets], { type: "image/png" }),
              "image/png",
            );
            const image = `<img data-mkey="${cle}" src="javascript:alert(1)" style="max-width:100%">`;
            const rendus: Rendu[] = [];
            for (const source of corpus) {
              const notes: [string, Record<string, unknown>, number][] = [
                ["basic", { front: source + image, back: image + source }, 0],
                ["basic_reversed", { front: source, back: image + source }, 1],
                [
                  "cloze",
                  {
                    text: `${image} {{c1::${source}::${source}}} {{c2::${source}}}`,
                  },
                  0,
                ],
                ["latex", { latex: `${source}${image}` }, 0],
              ];
              for (const [type, fields, index] of notes) {
                const faces = await m.facesAffichees(type, fields, index);
                for (const html of [faces.front, faces.back]) {
                  const boite = document.createElement("div");
                  boite.innerHTML = html;
                  document.body.append(boite);
                  const images = [...boite.querySelectorAll("img")];
                  await Promise.all(
                    images.map((img) => img.decode().catch(() => undefined)),
                  );
                  // Let handlers that survived, if any, run.
                  await new Promise((fini) =>
                    requestAnimationFrame(() => setTimeout(fini, 0)),
                  );
                  rendus.push({
                    source,
                    type,
                    html,
                    images: images.map((img) => ({
                      cle: img.getAttribute("data-mkey"),
                      src: img.getAttribute("src"),
                      chargee: img.complete && img.naturalWidth > 0,
                    })),
                  });
                  boite.remove();
                }
              }
            }
            return { cle, rendus, alertes: fenetre.alertes };
          },
          { corpus: [...CORPUS_XSS], png: PNG_BASE64 },
        );

        expect(alertes).toBe(0);
        // The image went through the host into the vault.
        const nom = cle.replace(/^img:/, "");
        expect(
          readFileSync(join(coffre, "_Images", nom)).toString("base64"),
        ).toBe(PNG_BASE64);

        // The host's address of the image file: the only address a card may show that it did not hold.
        const adresseDuFichier = / src="\/__fichiers\/[^"]+"/g;
        let imagesMontrees = 0;
        for (const rendu of rendus) {
          const sansNosImages = rendu.html.replace(adresseDuFichier, "");
          for (const danger of DANGERS)
            expect(
              sansNosImages,
              `${rendu.type} ← ${rendu.source}`,
            ).not.toMatch(danger);
          for (const image of rendu.images.filter((i) => i.cle === cle)) {
            expect(image).toEqual({
              cle,
              src: expect.stringMatching(/^\/__fichiers\//),
              chargee: true,
            });
            imagesMontrees++;
          }
        }
        // Every face that held the keyed image showed it.
        expect(imagesMontrees).toBeGreaterThanOrEqual(CORPUS_XSS.length * 4);
      });
    },
  );
}
