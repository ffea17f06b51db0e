// @vitest-environment happy-dom
import { describe, expect, it } from "vitest";
import { resolveCardMedia } from "./media";

const CLE = "img:0b7c3a52-5c1e-4f0d-9a43-3e1c2f6d8a11.png";
const urlImage = async (cle: string) => {
  if (cle === CLE) return "blob:orbilane/1";
  throw new Error(`image absente de ce dossier Orbilane : ${cle}`);
};

describe("resolveCardMedia", () => {
  it("recomputes every keyed src and leaves unresolvable images as they were", async () => {
    const html = `<p>x</p><img data-mkey="${CLE}" src="https://old/a.png"><img data-mkey="img:inconnue" src="https://old/b.png"><img src="c.png">`;
    expect(await resolveCardMedia(html, urlImage)).toBe(
      `<p>x</p><img data-mkey="${CLE}" src="blob:orbilane/1"><img data-mkey="img:inconnue" src="https://old/b.png"><img src="c.png">`,
    );
  });

  it("returns HTML without keys untouched", async () => {
    expect(await resolveCardMedia("<p>sans image</p >", urlImage)).toBe("<p>sans image</p >");
  });
});
