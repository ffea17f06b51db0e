import { describe, expect, it } from "vitest";
import { imagesDepuisLeFichier, imagesVersLeFichier } from "./imagesDesChamps";

const K1 = "img:11111111-1111-4111-8111-111111111111.png";

describe("images going out to a deck file", () => {
  const nommer = (cle: string) => (cle === K1 ? "un.png" : "autre.png");
  it.each([
    [
      "a keyed image points at its file and loses its addresses",
      `<p>x <img data-mkey="${K1}" src="asset://localhost/_Images/a.png" style="max-width:100%"></p>`,
      `<p>x <img style="max-width:100%" src="media/un.png"></p>`,
    ],
    [
      "an unkeyed image of this device loses its address",
      `<img src="/__fichier/a.png" alt="a">`,
      `<img alt="a">`,
    ],
    ["a file address goes too", `<IMG SRC='file:///home/x.png'>`, `<img>`],
    [
      "a web image is left alone",
      `<img src="https://exemple.fr/a.png">`,
      `<img src="https://exemple.fr/a.png">`,
    ],
    ["text without images is untouched", "a < b", "a < b"],
  ])("%s", (_, html, attendu) => {
    expect(imagesVersLeFichier(html, nommer)).toBe(attendu);
  });
});

describe("images coming from a deck file", () => {
  const cleDe = (nom: string) => ({ "un.png": K1, "schéma rénal.png": "img:k2.png" })[nom];
  it.each([
    [
      "a media path becomes a key",
      `<img src="media/un.png" style="max-width:100%">`,
      `<img style="max-width:100%" data-mkey="${K1}">`,
    ],
    [
      "the last segment is URL-decoded",
      `<img src="media/sch%C3%A9ma%20r%C3%A9nal.png">`,
      `<img data-mkey="img:k2.png">`,
    ],
    [
      "an image the file lacks keeps its address",
      `<img src="media/absente.png">`,
      `<img src="media/absente.png">`,
    ],
    [
      "a data image is not looked up",
      `<img src="data:image/png;base64,AAAA">`,
      `<img src="data:image/png;base64,AAAA">`,
    ],
    [
      "a key written in the file is dropped",
      `<img data-mkey="img:../../orbilane.db" src="https://x.fr/un.png">`,
      `<img src="https://x.fr/un.png">`,
    ],
    ["a key with no address is dropped", `<img data-mkey="${K1}">`, `<img>`],
  ])("%s", (_, html, attendu) => {
    expect(imagesDepuisLeFichier(html, cleDe)).toBe(attendu);
  });
});
