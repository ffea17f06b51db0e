// Course-folder archives: which files become documents and where, and the
// archives refused whole (lying or oversized entries) before any write.
import { zipSync, type Zippable } from "fflate";
import { describe, expect, it } from "vitest";
import { lireArchiveDeCours, type LimitesDArchive } from "./archiveDeCours";
import { ArchiveIllisible, extraireEntree } from "./lecteurZip";

const texte = (t: string) => new TextEncoder().encode(t);
const zip = (fichiers: Record<string, string>) =>
  zipSync(
    Object.fromEntries(Object.entries(fichiers).map(([nom, contenu]) => [nom, texte(contenu)])) as Zippable,
  );

// Where each kept file goes: [matière, groupe, titre].
const places = (octets: Uint8Array, nom = "Mes cours.zip") =>
  lireArchiveDeCours(octets, nom).fichiers.map((f) => [f.matiere, f.groupe, f.titre]);

describe("the plan of a course archive", () => {
  it.each([
    {
      cas: "a nested folder becomes one group named by its segments",
      fichiers: {
        "Anatomie/Os/Crâne/Sutures.pdf": "a",
        "Anatomie/Os/Fémur.pdf": "b",
        "Physio/Cardio.pdf": "c",
      },
      attendu: [
        ["Anatomie", "Os · Crâne", "Sutures"],
        ["Anatomie", "Os", "Fémur"],
        ["Physio", null, "Cardio"],
      ],
      resume: { matieres: 2, groupes: 2, ignores: 0, refuses: 0 },
    },
    {
      cas: "the shared root folder is dropped; a file directly in it goes to the root's subject",
      fichiers: { "S1/Anatomie/Os/Fémur.pdf": "a", "S1/Plan.pdf": "b" },
      attendu: [
        ["Anatomie", "Os", "Fémur"],
        ["S1", null, "Plan"],
      ],
      resume: { matieres: 2, groupes: 1, ignores: 0, refuses: 0 },
    },
    {
      cas: "a file at the top goes to the archive's name",
      fichiers: { "Plan.pdf": "a", "Anatomie/Fémur.pdf": "b" },
      attendu: [
        ["Mes cours", null, "Plan"],
        ["Anatomie", null, "Fémur"],
      ],
      resume: { matieres: 2, groupes: 0, ignores: 0, refuses: 0 },
    },
    {
      cas: "system files, hidden names, empty files and folders are skipped and counted",
      fichiers: {
        "Cours/Anatomie/Os.pdf": "a",
        "__MACOSX/Cours/Anatomie/._Os.pdf": "x",
        "Cours/Anatomie/.DS_Store": "x",
        "Cours/Thumbs.db": "x",
        "Cours/.cache/a.pdf": "x",
        "Cours/Anatomie/vide.pdf": "",
        "Cours/Vide/": "",
      },
      attendu: [["Anatomie", null, "Os"]],
      resume: { matieres: 1, groupes: 0, ignores: 6, refuses: 0 },
    },
    {
      cas: "paths climbing out or starting from the top are refused and counted",
      fichiers: {
        "Anatomie/Os.pdf": "a",
        "Anatomie/../../dehors.pdf": "x",
        "../dehors.pdf": "x",
        "/etc/passwd": "x",
        "C:\\Windows\\x.pdf": "x",
      },
      attendu: [["Anatomie", null, "Os"]],
      resume: { matieres: 1, groupes: 0, ignores: 0, refuses: 4 },
    },
  ] as { cas: string; fichiers: Record<string, string>; attendu: unknown[]; resume: object }[])(
    "$cas",
    ({ fichiers, attendu, resume }) => {
      const octets = zip(fichiers);
      expect(places(octets)).toEqual(attendu);
      expect(lireArchiveDeCours(octets, "Mes cours.zip")).toMatchObject(resume);
    },
  );

  it("matches subject and group names without regard to case or spacing", () => {
    const plan = lireArchiveDeCours(zip({ "Anatomie/Os/a.pdf": "a", "anatomie/OS/b.pdf": "b" }), "x.zip");
    expect([plan.matieres, plan.groupes]).toEqual([1, 1]);
  });

  it("a name without extension falls back to « Import »", () => {
    expect(places(zip({ "Plan.pdf": "a", "Anatomie/Fémur.pdf": "b" }), ".zip")[0]).toEqual([
      "Import",
      null,
      "Plan",
    ]);
  });

  it("gives back each file's own bytes", () => {
    const contenu = "x".repeat(200_000) + "fin";
    const octets = zip({ "Anatomie/Os.pdf": contenu });
    const [fichier] = lireArchiveDeCours(octets, "a.zip").fichiers;
    expect(new TextDecoder().decode(extraireEntree(octets, fichier!.entree))).toBe(contenu);
  });
});

// The central directory's record of an entry: its declared size is at +24.
function declarer(octets: Uint8Array, nom: string, taille: number): Uint8Array {
  const copie = octets.slice();
  const vue = new DataView(copie.buffer);
  const cible = texte(nom);
  for (let p = 0; p < copie.length - 46; p++) {
    if (vue.getUint32(p, true) !== 0x02014b50) continue;
    const longueur = vue.getUint16(p + 28, true);
    if (
      copie.subarray(p + 46, p + 46 + longueur).every((o, i) => o === cible[i]) &&
      longueur === cible.length
    ) {
      vue.setUint32(p + 24, taille, true);
      return copie;
    }
  }
  throw new Error(`entrée ${nom} absente`);
}

describe("hostile archives are refused whole", () => {
  const limites: LimitesDArchive = { entrees: 20, parEntree: 100_000, total: 150_000 };
  const zeros = (n: number) => "\0".repeat(n);
  it.each([
    {
      cas: "an entry larger than the cap per entry",
      octets: () => zip({ "A/petit.pdf": "a", "A/gros.pdf": zeros(120_000) }),
    },
    {
      cas: "an entry declaring 2 GiB",
      octets: () => declarer(zip({ "A/petit.pdf": "a", "A/bombe.pdf": "b" }), "A/bombe.pdf", 2 ** 31),
    },
    {
      cas: "entries whose declared sizes add up past the total cap",
      octets: () => zip({ "A/1.pdf": zeros(90_000), "A/2.pdf": zeros(90_000) }),
    },
    {
      cas: "an entry inflating past its declared size (zip bomb lying about its size)",
      octets: () => declarer(zip({ "A/bombe.pdf": zeros(5_000_000) }), "A/bombe.pdf", 1_000),
    },
    {
      cas: "an entry inflating to less than declared",
      octets: () => declarer(zip({ "A/court.pdf": "abc" }), "A/court.pdf", 50),
    },
    {
      cas: "more entries than allowed",
      octets: () => zip(Object.fromEntries(Array.from({ length: 21 }, (_, i) => [`A/${i}.pdf`, "x"]))),
    },
    { cas: "bytes that are no archive", octets: () => texte("pas une archive, juste du texte") },
    { cas: "a truncated archive", octets: () => zip({ "A/x.pdf": zeros(10_000) + "y" }).slice(0, 60) },
  ])("$cas", ({ octets }) => {
    expect(() => lireArchiveDeCours(octets(), "a.zip", limites)).toThrow(ArchiveIllisible);
  });

  it("within the caps the same archive is read", () => {
    expect(lireArchiveDeCours(zip({ "A/1.pdf": zeros(90_000) }), "a.zip", limites).fichiers).toHaveLength(1);
  });
});
