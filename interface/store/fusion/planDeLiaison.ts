// The link plan: when a device that has data of its own joins a vault in
// iCloud, which of its rows are the same as rows already there (and take
// their ids), which are new, and which are too ambiguous to decide.
// Pure: both data sets come in whole, the plan comes out.

import { CATALOGUE_PAR_RANG, type Row, type Valeur } from "../catalogue";
import { TABLES_ARBO, estVivante, libelleDe, texteDe, type TableArbo } from "./arborescence";
import { choisirParmi, comparerNoms, genreDeTable, type Choix, type Niveau } from "./comparaison";
import { cleDeContenu } from "./cleDeContenu";
import { normaliserNom } from "./normalisation";
import { ligneReecrite } from "./reecriture";

// Every table's rows, plus the meta values, of one device or of iCloud.
export interface JeuDeDonnees {
  tables: Readonly<Record<string, readonly Row[] | undefined>>;
  meta?: Readonly<Record<string, Valeur>>;
}

export interface Rapprochement {
  table: string;
  localId: string;
  distantId: string;
  niveau: Niveau;
  libelleLocal: string;
  libelleDistant: string;
  chemin: string;
}
export interface Ambigu {
  table: string;
  localId: string;
  libelle: string;
  chemin: string;
  candidats: string[];
}
export interface Ajout {
  table: string;
  libelle: string;
  chemin: string;
}
export interface PlanDeLiaison {
  rapprochements: Rapprochement[];
  ambigus: Ambigu[];
  ajouts: Ajout[];
  cartes: { reunies: number; ajoutees: number; revisions: number };
  remap: Map<string, string>;
  contenuLocal: Set<string>;
  docsReunis: { localId: string; titre: string }[];
  decksReunis: string[];
}

export const SEPARATEUR_CHEMIN = " › ";
const ORDRE_ARBO: readonly TableArbo[] = [
  "academic_years",
  "semesters",
  "subjects",
  "chapters",
  "doc_groups",
];

// Live rows only, each with a text id; whatever else the set holds is left.
export function lignesVivantes(jeu: JeuDeDonnees, table: string): Row[] {
  const lignes = Object.hasOwn(jeu.tables, table) ? jeu.tables[table] : undefined;
  if (!Array.isArray(lignes)) return [];
  return lignes
    .filter(
      (ligne): ligne is Row =>
        typeof ligne === "object" && ligne !== null && texteDe(ligne.id) !== "" && estVivante(ligne),
    )
    .map((ligne) => (typeof ligne.id === "string" ? ligne : { ...ligne, id: String(ligne.id) }));
}

const texte = (valeur: unknown) => (typeof valeur === "string" ? valeur : "");

function instantDe(valeur: unknown): number {
  return typeof valeur === "string" ? Date.parse(valeur) : Number.NaN;
}

class Appariement {
  readonly plan: PlanDeLiaison = {
    rapprochements: [],
    ambigus: [],
    ajouts: [],
    cartes: { reunies: 0, ajoutees: 0, revisions: 0 },
    remap: new Map(),
    contenuLocal: new Set(),
    docsReunis: [],
    decksReunis: [],
  };
  // Remote rows already matched, per table: each is matched once.
  private readonly utilises = new Set<string>();
  // Display path of each local node, its own label last (the counterpart's
  // label once matched).
  readonly chemins = new Map<string, string[]>();

  constructor(readonly apart: ReadonlySet<string>) {}

  cheminDe(id: string): string[] {
    return this.chemins.get(id) ?? [];
  }

  libre(table: string, lignes: readonly Row[]): Row[] {
    return lignes.filter((ligne) => !this.utilises.has(`${table}\n${ligne.id}`));
  }

  retenirJumelle(table: string, local: Row, distant: Row): void {
    this.plan.remap.set(local.id, distant.id);
    this.utilises.add(`${table}\n${distant.id}`);
  }

  apparier(table: string, local: Row, distant: Row, niveau: Niveau, chemin: string[]): void {
    this.retenirJumelle(table, local, distant);
    this.plan.rapprochements.push({
      table,
      localId: local.id,
      distantId: distant.id,
      niveau,
      libelleLocal: libelleDe(table, local),
      libelleDistant: libelleDe(table, distant),
      chemin: chemin.join(SEPARATEUR_CHEMIN),
    });
  }

  ajouter(table: string, libelle: string, chemin: string[]): void {
    this.plan.ajouts.push({ table, libelle, chemin: chemin.join(SEPARATEUR_CHEMIN) });
  }

  ambigu(table: string, local: Row, libelle: string, chemin: string[], candidats: string[]): void {
    this.plan.ambigus.push({
      table,
      localId: local.id,
      libelle,
      chemin: chemin.join(SEPARATEUR_CHEMIN),
      candidats,
    });
  }
}

interface RegleParNom {
  table: string;
  candidats(local: Row): Row[];
  cheminParent(local: Row): string[];
  // The node's own path entry once matched or added, for its children.
  retenir?(local: Row, libelle: string, cheminParent: string[]): void;
  apparie?(local: Row, distant: Row): void;
}

// Two passes: sure matches first, so that a merely similar row cannot take
// the counterpart of a row that has an equal one.
function apparierParNom(a: Appariement, locales: readonly Row[], regle: RegleParNom): void {
  const { table } = regle;
  const genre = genreDeTable(table);
  const choix = (local: Row): Choix<Row> =>
    choisirParmi(genre, libelleDe(table, local), a.libre(table, regle.candidats(local)), (d) =>
      libelleDe(table, d),
    );
  const apparier = (local: Row, distant: Row, niveau: Niveau) => {
    const parent = regle.cheminParent(local);
    a.apparier(table, local, distant, niveau, parent);
    regle.retenir?.(local, libelleDe(table, distant), parent);
    regle.apparie?.(local, distant);
  };
  const restes: Row[] = [];
  for (const local of locales) {
    const premier = a.apart.has(local.id) ? null : choix(local);
    if (premier && "un" in premier && premier.niveau === "egal") apparier(local, premier.un, "egal");
    else restes.push(local);
  }
  for (const local of restes) {
    const second = a.apart.has(local.id) ? null : choix(local);
    if (second && "un" in second) {
      apparier(local, second.un, second.niveau);
      continue;
    }
    const libelle = libelleDe(table, local);
    const parent = regle.cheminParent(local);
    if (second)
      a.ambigu(
        table,
        local,
        libelle,
        parent,
        second.ambigus.map((d) => libelleDe(table, d)),
      );
    a.ajouter(table, libelle, parent);
    regle.retenir?.(local, libelle, parent);
  }
}

function apparierArbre(a: Appariement, local: JeuDeDonnees, distant: JeuDeDonnees): void {
  for (const table of ORDRE_ARBO) {
    const colonneParent = TABLES_ARBO[table].parent;
    const distantes = lignesVivantes(distant, table);
    apparierParNom(a, lignesVivantes(local, table), {
      table,
      candidats(ligne) {
        if (colonneParent === null) return distantes;
        const parent = a.plan.remap.get(texteDe(ligne[colonneParent]));
        return parent === undefined ? [] : distantes.filter((d) => texteDe(d[colonneParent]) === parent);
      },
      cheminParent: (ligne) => (colonneParent === null ? [] : a.cheminDe(texteDe(ligne[colonneParent]))),
      retenir: (ligne, libelle, parent) => void a.chemins.set(ligne.id, [...parent, libelle]),
    });
  }
}

// A document's place: its group, else its chapter, else its subject.
function cheminDuRangement(a: Appariement, ligne: Row, colonnes: readonly string[]): string[] {
  for (const colonne of colonnes) {
    const id = texteDe(ligne[colonne]);
    if (id !== "") return a.cheminDe(id);
  }
  return [];
}

function apparierDocuments(a: Appariement, local: JeuDeDonnees, distant: JeuDeDonnees): void {
  const distants = lignesVivantes(distant, "documents");
  for (const doc of lignesVivantes(local, "documents")) {
    const titre = texte(doc.title);
    const chemin = cheminDuRangement(a, doc, ["group_id", "chapter_id", "subject_id"]);
    const taille = doc.size_bytes;
    if (a.apart.has(doc.id) || typeof taille !== "number" || !Number.isFinite(taille)) {
      a.ajouter("documents", titre, chemin);
      continue;
    }
    const fichier = normaliserNom(texte(doc.original_filename));
    const candidats = a
      .libre("documents", distants)
      .filter(
        (d) =>
          d.size_bytes === taille &&
          (comparerNoms(titre, texte(d.title)) === "egal" ||
            (fichier !== "" && fichier === normaliserNom(texte(d.original_filename)))),
      );
    if (candidats.length === 1) {
      a.apparier("documents", doc, candidats[0]!, "egal", chemin);
      a.plan.docsReunis.push({ localId: doc.id, titre });
      continue;
    }
    if (candidats.length > 1)
      a.ambigu(
        "documents",
        doc,
        titre,
        chemin,
        candidats.map((d) => texte(d.title)),
      );
    a.ajouter("documents", titre, chemin);
  }
}

function apparierDecks(a: Appariement, local: JeuDeDonnees, distant: JeuDeDonnees): void {
  const distants = lignesVivantes(distant, "decks");
  const lieu = (deck: Row) => texteDe(deck.chapter_id) || texteDe(deck.subject_id);
  apparierParNom(a, lignesVivantes(local, "decks"), {
    table: "decks",
    candidats(deck) {
      const ici = lieu(deck);
      const lieuLocal = a.plan.remap.get(ici) ?? ici;
      return distants.filter((d) => {
        const laBas = lieu(d);
        return lieuLocal === "" || laBas === "" || laBas === lieuLocal;
      });
    },
    cheminParent: (deck) => cheminDuRangement(a, deck, ["chapter_id", "subject_id"]),
    apparie: (deck) => void a.plan.decksReunis.push(deck.id),
  });
}

function apparierNotesEtCartes(a: Appariement, local: JeuDeDonnees, distant: JeuDeDonnees): void {
  const notesParCle = new Map<string, Row[]>();
  for (const note of lignesVivantes(distant, "notes")) {
    const cle = `${texteDe(note.deck_id)}\n${cleDeContenu(note.type, note.fields)}`;
    notesParCle.set(cle, [...(notesParCle.get(cle) ?? []), note]);
  }
  for (const note of lignesVivantes(local, "notes")) {
    const deck = a.plan.remap.get(texteDe(note.deck_id));
    if (deck === undefined) continue;
    const jumelle = a
      .libre("notes", notesParCle.get(`${deck}\n${cleDeContenu(note.type, note.fields)}`) ?? [])
      .at(0);
    if (jumelle) a.retenirJumelle("notes", note, jumelle);
  }

  const cartesParNote = new Map<string, Row[]>();
  for (const carte of lignesVivantes(distant, "cards")) {
    const cle = `${texteDe(carte.note_id)}\n${texteDe(carte.template_index)}`;
    cartesParNote.set(cle, [...(cartesParNote.get(cle) ?? []), carte]);
  }
  const dernierPassage = (carte: Row) => instantDe(carte.last_review ?? carte.updated_at);
  for (const carte of lignesVivantes(local, "cards")) {
    const note = a.plan.remap.get(texteDe(carte.note_id));
    const jumelle =
      note === undefined
        ? undefined
        : a.libre("cards", cartesParNote.get(`${note}\n${texteDe(carte.template_index)}`) ?? []).at(0);
    if (!jumelle) {
      a.plan.cartes.ajoutees += 1;
      continue;
    }
    a.retenirJumelle("cards", carte, jumelle);
    a.plan.cartes.reunies += 1;
    if (dernierPassage(carte) > dernierPassage(jumelle)) a.plan.contenuLocal.add(jumelle.id);
  }
}

// Natural keys of the other tables, computed on a row whose references
// were already remapped; null when the row has none.
const norm = (valeur: unknown) => normaliserNom(texte(valeur));
const cle = (...parties: unknown[]) => parties.map((p) => (typeof p === "string" ? p : texteDe(p))).join("|");
const CLES_NATURELLES: Readonly<Record<string, (ligne: Row) => string | null>> = {
  study_config: (l) => (texteDe(l.deck_id) === "" ? null : texteDe(l.deck_id)),
  deck_deadlines: (l) => cle(l.deck_id, l.due_on, l.cible_kind, l.cible_id),
  exams: (l) => cle(l.subject_id, norm(l.title), l.exam_date),
  event_types: (l) => (norm(l.name) === "" ? null : norm(l.name)),
  calendar_events: (l) => cle(norm(l.title), l.starts_at),
  qcm_series: (l) => cle(l.subject_id, l.chapter_id, norm(l.title)),
  qcm_questions: (l) => cle(l.series_id, norm(l.prompt)),
  j_suivis: (l) => cle(l.cible_kind, l.cible_id),
  j_passages: (l) => cle(l.suivi_id, l.rank),
  j_reglages: () => "j_reglages",
  revision_windows: (l) => cle(l.dow, l.day, l.start_min, l.end_min),
  study_plan_items: (l) => cle(l.day, l.start_min, norm(l.title), l.kind),
  doc_passes: (l) => cle(l.document_id, l.rank),
  review_logs: (l) => cle(l.card_id, l.reviewed_at),
};

function apparierParCle(a: Appariement, local: JeuDeDonnees, distant: JeuDeDonnees): void {
  for (const { table } of CATALOGUE_PAR_RANG) {
    if (!Object.hasOwn(CLES_NATURELLES, table)) continue;
    const cleDe = CLES_NATURELLES[table]!;
    const distants = new Map<string, Row[]>();
    for (const ligne of lignesVivantes(distant, table)) {
      const c = cleDe(ligne);
      if (c !== null) distants.set(c, [...(distants.get(c) ?? []), ligne]);
    }
    for (const ligne of lignesVivantes(local, table)) {
      const c = cleDe(ligneReecrite(ligne, a.plan.remap).ligne);
      const jumelle = c === null ? undefined : a.libre(table, distants.get(c) ?? []).at(0);
      if (!jumelle) {
        if (table === "review_logs") a.plan.cartes.revisions += 1;
        continue;
      }
      a.retenirJumelle(table, ligne, jumelle);
      if (instantDe(ligne.updated_at) > instantDe(jumelle.updated_at)) a.plan.contenuLocal.add(jumelle.id);
    }
  }
}

// `apart`: the local ids the user keeps apart (never matched).
export function planDeLiaison(
  local: JeuDeDonnees,
  distant: JeuDeDonnees,
  apart: ReadonlySet<string> = new Set(),
): PlanDeLiaison {
  const a = new Appariement(apart);
  apparierArbre(a, local, distant);
  apparierDocuments(a, local, distant);
  apparierDecks(a, local, distant);
  apparierNotesEtCartes(a, local, distant);
  apparierParCle(a, local, distant);
  return a.plan;
}
