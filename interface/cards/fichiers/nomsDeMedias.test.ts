import { describe, expect, it } from "vitest";
import { estNomDeMediaSur, nomDeMedia, nommeurDeMedias } from "./nomsDeMedias";

describe("media names", () => {
  it.each([
    ["img:0b7c3a52-5c1e-4f0d-9a43-3e1c2f6d8a11.png", "img-0b7c3a52-5c1e-4f0d-9a43-3e1c2f6d8a11.png"],
    ["local:photos/sch%C3%A9ma%20r%C3%A9nal.jpg", "schéma rénal.jpg"],
    ["local:scan", "scan.png"],
    ["local:archive.tar.gzipped", "archive.tar.gzipped.png"],
    ["a/b/../..", "sans-nom.png"],
    ["local:%E0%A4%A", "%E0%A4%A.png"],
  ])("%s → %s", (cle, nom) => {
    expect(nomDeMedia(cle)).toBe(nom);
  });

  it("gives a second image of the same name '-2', the same key always the same name", () => {
    const nommeur = nommeurDeMedias(() => 1700000000000);
    expect(nommeur.nommer("local:a/photo.png")).toBe("photo.png");
    expect(nommeur.nommer("local:b/photo.png")).toBe("photo-2.png");
    expect(nommeur.nommer("local:c/photo.png")).toBe("photo-3.png");
    expect(nommeur.nommer("local:a/photo.png")).toBe("photo.png");
    expect(nommeur.nommer("local:d/photo")).toBe("photo-4.png");
    expect([...nommeur.noms().values()]).toEqual(["photo.png", "photo-2.png", "photo-3.png", "photo-4.png"]);
  });

  it("puts the time in front past 499 names", () => {
    const nommeur = nommeurDeMedias(() => 42);
    for (let i = 1; i <= 499; i++) nommeur.nommer(`local:${i}/x.png`);
    expect(nommeur.nommer("local:500/x.png")).toBe("42-x.png");
  });

  it.each([
    ["photo.png", true],
    ["schéma rénal.jpg", true],
    ["../x.png", false],
    ["a/b.png", false],
    ["a\\b.png", false],
    [".cache", false],
    ["", false],
    [" x.png", false],
    [42, false],
  ])("%s is a safe media name: %s", (nom, sur) => {
    expect(estNomDeMediaSur(nom)).toBe(sur);
  });
});
