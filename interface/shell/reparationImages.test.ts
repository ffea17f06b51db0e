import { describe, expect, it } from "vitest";
import { reparerLesChamps, reparerLesClesDuTexte } from "./reparationImages";

const UUID = "0b7c3a52-5c1e-4f0d-9a43-3e1c2f6d8a11";

describe("image-key repair of one text", () => {
  it.each([
    {
      cas: "an address under _Images",
      avant: `<p>a</p><img src="/Users/lea/Orbilane/_Images/${UUID}.png" alt="x">`,
      apres: `<p>a</p><img data-mkey="img:${UUID}.png" alt="x">`,
    },
    {
      cas: "an encoded address, single quotes, self-closing",
      avant: `<img class='c' src='asset://localhost/%2FUsers%2Fl%C3%A9a%2F_Images%2F${UUID}.jpg'/>`,
      apres: `<img data-mkey="img:${UUID}.jpg" class='c' />`,
    },
    {
      cas: "a Windows-style path",
      avant: `<IMG SRC="C:\\cours\\_Images\\${UUID}.webp">`,
      apres: `<img data-mkey="img:${UUID}.webp">`,
    },
    {
      cas: "an alt text with a closing angle bracket",
      avant: `<img alt="a > b" src="x/_Images/${UUID}.png">`,
      apres: `<img data-mkey="img:${UUID}.png" alt="a > b">`,
    },
  ])("repairs $cas", ({ avant, apres }) => {
    expect(reparerLesClesDuTexte(avant)).toBe(apres);
  });

  it.each([
    {
      cas: "an image that has its key",
      html: `<img data-mkey="img:${UUID}.png" src="x/_Images/${UUID}.png">`,
    },
    { cas: "a folder merely named like it", html: `<img src="x/_Images2/${UUID}.png">` },
    { cas: "_Images not followed by a file", html: `<img src="x/_Images/">` },
    { cas: "a deeper path", html: `<img src="x/_Images/sous/${UUID}.png">` },
    { cas: "_Images in the text only", html: `<p>le dossier _Images/a.png</p><img src="a.png">` },
    { cas: "no image", html: `<p>rien</p>` },
  ])("leaves $cas", ({ html }) => {
    expect(reparerLesClesDuTexte(html)).toBeNull();
  });

  it("repairs every text field of a note and says when nothing changed", () => {
    expect(reparerLesChamps({ front: `<img src="_Images/${UUID}.png">`, back: "dos", score: 3 })).toEqual({
      front: `<img data-mkey="img:${UUID}.png">`,
      back: "dos",
      score: 3,
    });
    expect(reparerLesChamps({ front: "rien" })).toBeNull();
    expect(reparerLesChamps(null)).toBeNull();
  });
});
