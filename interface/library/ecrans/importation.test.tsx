// @vitest-environment happy-dom
// @vitest-environment-options {"url": "https://tablette.essai/"}
// The library's import dialog, without the native host (bytes kept in the
// byte cache): the group files go into, remembered between imports; one
// file against several; no group at all; a course archive summed up and
// brought into a semester; a failure shown in the dialog, which stays open.
// The page's address is no loopback one: the page runs as on a tablet.

import "fake-indexeddb/auto";
import { cleanup, fireEvent, screen, waitFor, within } from "@testing-library/react";
import { zipSync, type Zippable } from "fflate";
import { describe, expect, it, vi } from "vitest";
import { vivantes } from "../../store/ecriture";
import { afficherLeCours, lisible, nomme, preparerLesEcransDuCours } from "../../essais/ecransDuCours";
import { ecrireReglage, lireReglage } from "../../hote/reglagesLocaux";
import { cacheRequetes } from "../../shell/cacheRequetes";
import { api } from "../../shell/api";

preparerLesEcransDuCours(() => vi.restoreAllMocks());

const TITRE = "Importer des polys, ou un dossier de cours entier (.zip)";
const DESTINATION = "vantrel.import.destination";

async function arbreDEssai() {
  const annee = await api.createYear("P2 2025");
  const s1 = await api.createSemester(annee.id, "S1");
  const s2 = await api.createSemester(annee.id, "S2");
  const physio = await api.createSubject(s1.id, "Physio");
  const cardio = await api.createChapter(physio.id, "Cardio");
  const pneumo = await api.createChapter(physio.id, "Pneumo");
  const anat = await api.createSubject(s2.id, "Anatomie");
  const os = await api.createChapter(anat.id, "Os");
  return { s1, s2, physio, cardio, pneumo, anat, os };
}

const fichier = (nom: string, contenu = "contenu", type = "") => new File([contenu], nom, { type });

async function ouvrirLeDialogue(chemin = "/library") {
  await afficherLeCours(chemin);
  fireEvent.click(await screen.findByRole("button", { name: "Importer" }));
  return screen.findByRole("dialog", { name: TITRE });
}

function choisir(dialogue: HTMLElement, fichiers: File[]) {
  fireEvent.change(within(dialogue).getByLabelText("Fichiers à importer"), { target: { files: fichiers } });
}

const documents = () =>
  vivantes("documents").map((d) => ({ titre: d.title, groupe: d.chapter_id, matiere: d.subject_id }));

describe("the « Importer » button", () => {
  it("waits for a semester, saying why", async () => {
    const annee = await api.createYear("P2 2025");
    await afficherLeCours("/library");
    const bouton = await screen.findByRole("button", { name: "Importer" });
    expect((bouton as HTMLButtonElement).disabled).toBe(true);
    expect(lisible(bouton.title)).toBe(
      "Crée d'abord une année et un semestre : c'est là que les cours se rangent.",
    );
    cleanup();
    await api.createSemester(annee.id, "S1");
    await afficherLeCours("/library");
    const pret = await screen.findByRole("button", { name: "Importer" });
    expect((pret as HTMLButtonElement).disabled).toBe(false);
    expect(pret.title).toBe("");
  });
});

describe("files into one group", () => {
  it.each([
    { cas: "the remembered group when it still exists", retenu: "pneumo", attendu: "pneumo" },
    { cas: "the first group when the remembered one is gone", retenu: "disparu", attendu: "cardio" },
    { cas: "the first group when none is remembered", retenu: null, attendu: "cardio" },
  ] as const)("proposes $cas, and remembers the one used", async ({ retenu, attendu }) => {
    const arbre = await arbreDEssai();
    const ids: Record<string, string> = { pneumo: arbre.pneumo.id, cardio: arbre.cardio.id, disparu: "x" };
    if (retenu) ecrireReglage(DESTINATION, ids[retenu]!);
    const dialogue = await ouvrirLeDialogue();
    choisir(dialogue, [fichier("Poumon.pdf", "%PDF", "application/pdf")]);
    const liste = await within(dialogue).findByRole("combobox", { name: nomme("Où ranger ce poly ?") });
    expect((liste as HTMLSelectElement).value).toBe(ids[attendu]);
    expect([...liste.querySelectorAll("optgroup")].map((g) => g.label)).toEqual([
      "P2 2025 · S1",
      "P2 2025 · S2",
    ]);
    expect([...liste.querySelectorAll("option")].map((o) => o.textContent)).toEqual([
      "Physio · Cardio",
      "Physio · Pneumo",
      "Anatomie · Os",
    ]);
    fireEvent.change(liste, { target: { value: arbre.os.id } });
    fireEvent.click(within(dialogue).getByRole("button", { name: "Importer" }));
    await waitFor(() => expect(screen.queryByRole("dialog", { name: TITRE })).toBeNull());
    expect(documents()).toEqual([{ titre: "Poumon", groupe: arbre.os.id, matiere: arbre.anat.id }]);
    expect(lireReglage(DESTINATION)).toBe(arbre.os.id);
  });

  it("gives one file an editable title, named after the file", async () => {
    const arbre = await arbreDEssai();
    const dialogue = await ouvrirLeDialogue();
    choisir(dialogue, [fichier("ECG normal.pdf")]);
    const titre = await within(dialogue).findByRole("textbox", { name: "Titre" });
    expect((titre as HTMLInputElement).value).toBe("ECG normal");
    fireEvent.change(titre, { target: { value: "  ECG : lecture  " } });
    expect(within(dialogue).queryByText(/Chacun garde le nom/)).toBeNull();
    expect(lisible(within(dialogue).getByText(/Sur ordinateur/).textContent)).toBe(
      "Sur ordinateur, ce choix décide du dossier réel dans le dossier Orbilane. Sur tablette, il range le poly dans tes cours : iOS n'accorde pas de dossier visible à une application.",
    );
    fireEvent.click(within(dialogue).getByRole("button", { name: "Importer" }));
    await waitFor(() => expect(documents()).toHaveLength(1));
    expect(documents()).toEqual([
      { titre: "ECG : lecture", groupe: arbre.cardio.id, matiere: arbre.physio.id },
    ]);
  });

  it("keeps several files' own names", async () => {
    const arbre = await arbreDEssai();
    const dialogue = await ouvrirLeDialogue();
    choisir(dialogue, [
      fichier("Souffles.pdf"),
      fichier("Schéma.png", "png", "image/png"),
      fichier("TD.docx"),
    ]);
    await within(dialogue).findByRole("combobox", { name: nomme("Où ranger ces 3 polys ?") });
    expect(within(dialogue).queryByRole("textbox", { name: "Titre" })).toBeNull();
    expect(
      within(dialogue).getByText(
        "Chacun garde le nom de son fichier. Un titre se change ensuite en cliquant dessus.",
      ),
    ).toBeTruthy();
    fireEvent.click(within(dialogue).getByRole("button", { name: "Importer" }));
    await waitFor(() => expect(screen.queryByRole("dialog", { name: TITRE })).toBeNull());
    expect(vivantes("documents").map((d) => [d.title, d.kind, d.chapter_id])).toEqual([
      ["Souffles", "pdf", arbre.cardio.id],
      ["Schéma", "image", arbre.cardio.id],
      ["TD", "docx", arbre.cardio.id],
    ]);
  });

  it("takes files dropped onto the dialog", async () => {
    const arbre = await arbreDEssai();
    const dialogue = await ouvrirLeDialogue();
    fireEvent.drop(dialogue.querySelector(".dialogue-import")!, {
      dataTransfer: { files: [fichier("Déposé.pdf")] },
    });
    fireEvent.click(await within(dialogue).findByRole("button", { name: "Importer" }));
    await waitFor(() =>
      expect(documents()).toEqual([{ titre: "Déposé", groupe: arbre.cardio.id, matiere: arbre.physio.id }]),
    );
  });

  it("says where to start when there is no group", async () => {
    const annee = await api.createYear("P2 2025");
    await api.createSubject((await api.createSemester(annee.id, "S1")).id, "Physio");
    const dialogue = await ouvrirLeDialogue();
    choisir(dialogue, [fichier("Poumon.pdf")]);
    expect(lisible((await within(dialogue).findByRole("status")).textContent)).toBe(
      "Aucun groupe où ranger : crée une matière puis un groupe, ou compresse ton dossier de cours et importe l'archive, qui les apportera.",
    );
    expect((within(dialogue).getByRole("button", { name: "Importer" }) as HTMLButtonElement).disabled).toBe(
      true,
    );
  });

  it("shows a failure in the dialog, which stays open with its choices", async () => {
    const arbre = await arbreDEssai();
    vi.spyOn(api, "uploadDocument").mockRejectedValueOnce("espace disque insuffisant");
    const dialogue = await ouvrirLeDialogue();
    choisir(dialogue, [fichier("Poumon.pdf")]);
    fireEvent.click(await within(dialogue).findByRole("button", { name: "Importer" }));
    expect((await within(dialogue).findByRole("alert")).textContent).toBe("espace disque insuffisant");
    expect(screen.getByRole("dialog", { name: TITRE })).toBe(dialogue);
    expect((within(dialogue).getByRole("combobox") as HTMLSelectElement).value).toBe(arbre.cardio.id);
    vi.restoreAllMocks();
    fireEvent.click(within(dialogue).getByRole("button", { name: "Importer" }));
    await waitFor(() => expect(screen.queryByRole("dialog", { name: TITRE })).toBeNull());
    expect(documents()).toHaveLength(1);
  });
});

const archive = (nom: string, fichiers: Record<string, string | undefined>) => {
  const octets = zipSync(
    Object.fromEntries(
      Object.entries(fichiers).map(([k, v]) => [k, new TextEncoder().encode(v)]),
    ) as Zippable,
  );
  return new File([octets as Uint8Array<ArrayBuffer>], nom, { type: "application/zip" });
};

describe("a course archive", () => {
  it.each([
    {
      cas: "subjects and groups, system files skipped",
      fichiers: {
        "S1/Physio/Cardio/ECG.pdf": "a",
        "S1/Physio/Cardio/Souffles.pdf": "b",
        "S1/Physio/Rein/Néphron.pdf": "c",
        "S1/Biochimie/Enzymes.pdf": "d",
        "__MACOSX/S1/Physio/._ECG.pdf": "x",
        "S1/.DS_Store": "x",
      },
      textes: [
        "Importer le dossier « Cours S1 »",
        "4 polys dans 2 matières et 2 groupes.",
        "2 fichiers de système ignorés.",
      ],
    },
    {
      cas: "one subject without groups",
      fichiers: { "Physio/ECG.pdf": "a" },
      textes: ["Importer le dossier « Cours S1 »", "1 poly dans 1 matière."],
    },
    {
      cas: "one system file and one climbing path",
      fichiers: { "Cours/Physio/Cardio/ECG.pdf": "a", "Cours/Physio/Thumbs.db": "x", "../dehors.pdf": "x" },
      textes: [
        "1 poly dans 1 matière et 1 groupe.",
        "1 fichier de système ignoré.",
        "1 fichier écarté : son chemin sortait du dossier.",
      ],
    },
  ])("sums up $cas", async ({ fichiers, textes }) => {
    await arbreDEssai();
    const dialogue = await ouvrirLeDialogue();
    choisir(dialogue, [archive("Cours S1.zip", fichiers)]);
    await within(dialogue).findByRole("combobox", { name: nomme("Dans quel semestre ?") });
    const lu = lisible(dialogue.textContent);
    for (const texte of textes) expect(lu).toContain(texte);
    expect(lu).toContain(
      "Les matières et les groupes qui existent déjà sont réutilisés : rien n'est créé en double.",
    );
    if (!textes.some((t) => t.includes("ignoré"))) expect(lu).not.toContain("ignoré");
  });

  it("goes into the remembered semester, reusing subjects and groups named alike", async () => {
    const arbre = await arbreDEssai();
    await api.createSubject(arbre.s2.id, "Physio");
    ecrireReglage("vantrel.lastSemester", arbre.s1.id);
    const dialogue = await ouvrirLeDialogue();
    choisir(dialogue, [
      archive("Cours.zip", {
        "Cours/physio /CARDIO/ECG.pdf": "a",
        "Cours/Physio/Rein/Néphron.pdf": "b",
        "Cours/Biochimie/Enzymes/Michaelis.pdf": "c",
        "Cours/Biochimie/Plan.pdf": "d",
      }),
    ]);
    const semestre = await within(dialogue).findByRole("combobox", { name: nomme("Dans quel semestre ?") });
    expect((semestre as HTMLSelectElement).value).toBe(arbre.s1.id);
    fireEvent.click(within(dialogue).getByRole("button", { name: "Importer" }));
    await waitFor(() => expect(screen.queryByRole("dialog", { name: TITRE })).toBeNull());
    const matieres = vivantes("subjects").filter((m) => m.semester_id === arbre.s1.id);
    expect(matieres.map((m) => m.name)).toEqual(["Physio", "Biochimie"]);
    const biochimie = matieres[1]!.id;
    const nomDuGroupe = (id: unknown) => vivantes("chapters").find((c) => c.id === id)?.name ?? null;
    expect(
      vivantes("chapters")
        .filter((c) => c.subject_id === arbre.physio.id)
        .map((c) => c.name),
    ).toEqual(["Cardio", "Pneumo", "Rein"]);
    expect(vivantes("documents").map((d) => [d.title, d.subject_id, nomDuGroupe(d.chapter_id)])).toEqual([
      ["ECG", arbre.physio.id, "Cardio"],
      ["Néphron", arbre.physio.id, "Rein"],
      ["Michaelis", biochimie, "Enzymes"],
      ["Plan", biochimie, null],
    ]);
  });

  it.each([
    {
      cas: "a damaged archive",
      contenu: "ceci n'est pas un zip",
      attendu: "Cette archive n'a pas pu être ouverte. Elle est peut-être abîmée.",
    },
    {
      cas: "an archive of system files only",
      contenu: null,
      attendu: "Cette archive ne contient aucun document lisible.",
    },
  ])("refuses $cas before writing anything", async ({ contenu, attendu }) => {
    await arbreDEssai();
    const avant = { m: vivantes("subjects").length, c: vivantes("chapters").length };
    const dialogue = await ouvrirLeDialogue();
    const source =
      contenu === null
        ? archive("Vide.zip", { "__MACOSX/a": "x", "Cours/.DS_Store": "x" })
        : new File([contenu], "Abîmée.zip");
    choisir(dialogue, [source]);
    expect(lisible((await within(dialogue).findByRole("alert")).textContent)).toBe(attendu);
    expect((within(dialogue).getByRole("button", { name: "Importer" }) as HTMLButtonElement).disabled).toBe(
      true,
    );
    expect({ m: vivantes("subjects").length, c: vivantes("chapters").length }).toEqual(avant);
    expect(vivantes("documents")).toEqual([]);
  });

  it("says so when the semester vanished meanwhile, and stays open", async () => {
    const arbre = await arbreDEssai();
    ecrireReglage("vantrel.lastSemester", arbre.s2.id);
    const dialogue = await ouvrirLeDialogue();
    choisir(dialogue, [archive("Cours.zip", { "Physio/ECG.pdf": "a" })]);
    await within(dialogue).findByRole("combobox", { name: nomme("Dans quel semestre ?") });
    await api.deleteSemester(arbre.s2.id);
    fireEvent.click(within(dialogue).getByRole("button", { name: "Importer" }));
    expect(lisible((await within(dialogue).findByRole("alert")).textContent)).toBe(
      "Ce semestre n'existe plus.",
    );
    expect(screen.getByRole("dialog", { name: TITRE })).toBe(dialogue);
    expect(vivantes("documents")).toEqual([]);
  });
});
