import { describe, expect, it } from "vitest";
import { zipSync } from "fflate";
import { verifierArchive, type BornesDArchive } from "./archiveBornee";

const MIO = 1024 * 1024;
const BORNES: BornesDArchive = { entrees: 5, octetsParEntree: MIO, octetsEnTout: 2 * MIO };
const zeros = (n: number) => new Uint8Array(n);

// The same archive whose headers declare another uncompressed size for
// every entry: the local headers (offset 22) and the central directory's
// (offset 24), as a crafted file would.
function mentirSurLesTailles(archive: Uint8Array, taille: number): Uint8Array {
  const copie = archive.slice();
  const vue = new DataView(copie.buffer);
  for (let i = 0; i + 4 <= copie.length; i++) {
    const signature = vue.getUint32(i, true);
    if (signature === 0x04034b50) vue.setUint32(i + 22, taille, true);
    if (signature === 0x02014b50) vue.setUint32(i + 24, taille, true);
  }
  return copie;
}

describe("an archive from outside within bounds", () => {
  it.each<[string, Uint8Array, string]>([
    ["small entries", zipSync({ "a.txt": zeros(1000), "b/c.txt": zeros(MIO) }), "dans-les-bornes"],
    ["an entry above its own bound", zipSync({ "gros.bin": zeros(MIO + 1) }), "trop-grande"],
    [
      "entries together above the total",
      zipSync({ "a.bin": zeros(MIO), "b.bin": zeros(MIO), "c.bin": zeros(10) }),
      "trop-grande",
    ],
    [
      "too many entries",
      zipSync(Object.fromEntries([...Array(6).keys()].map((k) => [`f${k}.txt`, zeros(1)]))),
      "trop-grande",
    ],
    // Forged: refused as unreadable as soon as it passes what it declared.
    [
      "an entry declaring less than it inflates to",
      mentirSurLesTailles(zipSync({ "x.bin": zeros(MIO) }), 10),
      "illisible",
    ],
    ["not an archive", new TextEncoder().encode("bonjour, je ne suis pas un zip"), "illisible"],
    ["an archive cut short", zipSync({ "a.txt": zeros(5000) }, { level: 0 }).slice(0, 60), "illisible"],
  ])("%s", (_, archive, attendu) => {
    expect(verifierArchive(archive, BORNES)).toBe(attendu);
  });
});
