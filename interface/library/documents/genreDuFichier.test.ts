import { describe, expect, it } from "vitest";
import { extensionDImport, kindFromMime, mimeFromName } from "./genreDuFichier";

describe("kindFromMime", () => {
  it.each([
    ["application/pdf", "pdf"],
    ["application/vnd.openxmlformats-officedocument.wordprocessingml.document", "docx"],
    ["application/msword", "docx"],
    ["image/png", "image"],
    ["image/", "image"],
    ["text/markdown", "text"],
    ["application/zip", "other"],
    ["", "other"],
  ])("%j → %s", (mime, genre) => {
    expect(kindFromMime(mime)).toBe(genre);
  });
});

describe("mimeFromName", () => {
  it.each([
    ["poly.PDF", "application/pdf"],
    ["cours.final.docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document"],
    ["vieux.doc", "application/msword"],
    ["schéma.JPG", "image/jpeg"],
    ["schéma.jpeg", "image/jpeg"],
    ["photo.heic", "image/heic"],
    ["a.webp", "image/webp"],
    ["a.avif", "image/avif"],
    ["a.gif", "image/gif"],
    ["a.png", "image/png"],
    ["notes.md", "text/markdown"],
    ["notes.txt", "text/plain"],
    ["t.csv", "text/csv"],
    ["t.rtf", "text/rtf"],
    ["archive.pdf.zip", "application/octet-stream"],
    ["sans extension", "application/octet-stream"],
    ["toString", "application/octet-stream"],
    ["x.constructor", "application/octet-stream"],
  ])("%j → %s", (nom, mime) => {
    expect(mimeFromName(nom)).toBe(mime);
  });
});

describe("the extension of the copy in the vault", () => {
  it.each([
    ["Poly.PDF", "application/pdf", "pdf"],
    ["image.WebP", "image/webp", "webp"],
    ["page.abcde", "application/octet-stream", "abcde"],
    ["page.abcdef", "application/pdf", "pdf"],
    ["scan", "image/png", "png"],
    ["scan", "image/", "img"],
    ["scan", "image/svg+xml", "svg+xml"],
    ["scan", "", "bin"],
    ["fin.", "application/zip", "bin"],
  ])("%j (%s) → %s", (nom, mime, extension) => {
    expect(extensionDImport(nom, mime)).toBe(extension);
  });
});
