// The local store engine: every table in memory, read synchronously, and
// written through to a persistence back-end on one serial write chain.

import {
  CATALOGUE,
  estTableDuCatalogue,
  tableSpec,
  type Row,
  type TableName,
  type Valeur,
} from "./catalogue";
import { enTranches, texteErreur, type AvancerLecture, type StoreBackend, type WriteOp } from "./backend";
import { ChainesParCle, ChaineSerie } from "./chaineSerie";
import { EcrituresARemettre, aRemettre, entreesLaissees, type Lot } from "./ecrituresARemettre";
import { AvanceeChargement, EtatMagasin } from "./etatMagasin";
import { IndexDesTables, type CleIndex, type EntreeOrdonnee, type Groupes } from "./indexMemoire";
import { nouvelleOrigine } from "./identifiants";
import { enPart, partDeLignes, type PartDeTable } from "./partDeTable";
import { TableEnColonnes } from "./tableEnColonnes";
import { ouvrirPont, type ContenuPont, type MessagePont, type Pont } from "./pont";
import { lireInstant, remplace, versionDe } from "./ordreDesVersions";
import { memeLigneStockee } from "./memeLigneStockee";
import { aTraduire } from "../src/lib/i18n/traduire";

export const EVENEMENT_CHANGEMENT = "orbilane:change";
// Batches above this size (a bulk, a remote batch) are announced to other
// windows as a reload of the tables they changed, not as a list.
export const SEUIL_RECHARGE = 200;
// The most operations of single writes that share one batch: a batch holds
// the host's database for its whole length.
export const OPERATIONS_PAR_GROUPE = 5_000;

// A promise it returns tells when the writes are in its stored journal:
// until then the store keeps them beside their rows, and hands them to the
// next hook installed after a stop (see ecrituresARemettre.ts).
export type ObservateurEcritures = (ops: WriteOp[]) => void | Promise<void>;
export type ObservateurMeta = (
  cle: string,
  ancienne: Valeur | undefined,
  nouvelle: Valeur | undefined,
) => void | Promise<void>;
export type EcouteurMetaDistante = (valeur: Valeur | undefined) => void;

export const MESSAGE_AUTRE_COFFRE = aTraduire(
  "Changement d'un autre appareil refusé : le coffre auquel il était destiné n'est plus ouvert.",
);
export const MESSAGE_LIGNES_NON_ECRITES = aTraduire(
  "Des lignes modifiées n'ont pas atteint la base locale : ce qui devait les suivre n'a pas été enregistré.",
);

// Remote changes bound to one vault: the one open when the access was taken.
export interface AccesDistant {
  appliquerDistant(ops: readonly WriteOp[]): Promise<void>;
  setMetaDistante(cle: string, valeur: Valeur | undefined): Promise<void>;
  modifierMetaDistante(
    cle: string,
    modifier: (actuelle: Valeur | undefined) => Valeur | undefined,
  ): Promise<Valeur | undefined>;
  getMeta(cle: string): Promise<Valeur | undefined>;
  // Resolves once memory holds the vault's whole tables (no opening under
  // way); fails when that vault is no longer open.
  pret(): Promise<void>;
}
export type { CleIndex, EntreeOrdonnee, Groupes } from "./indexMemoire";

// A table's index by `cle`: its groups, or with `ordre` its order.
export interface IndexAPreparer {
  table: string;
  cle: CleIndex;
  ordre?: true;
}

export interface LocalDB {
  get(table: string, id: string): Promise<Row | undefined>;
  getSync(table: string, id: string): Row | undefined;
  getAll(table: string): Promise<Row[]>;
  getAllSync(table: string): Row[];
  // The table itself, read-only and without a copy, for readers of large tables.
  tableSync(table: string): ReadonlyMap<string, Row>;
  // The table's rows grouped by `cle` (see indexMemoire.ts).
  indexSync(table: string, cle: CleIndex): Groupes;
  // The table's rows in the order of `cle` (see indexMemoire.ts).
  ordreSync(table: string, cle: CleIndex): readonly EntreeOrdonnee[];
  // Changes with every change of the table in memory (see indexMemoire.ts).
  versionSync(table: string): number;
  getMeta(cle: string): Promise<Valeur | undefined>;
  put(table: string, row: Row): void;
  delete(table: string, id: string): void;
  setMeta(cle: string, valeur: Valeur | undefined): Promise<void>;
}

export interface Magasin {
  readonly origine: string;
  readonly localDB: LocalDB;
  readonly etat: EtatMagasin;
  readonly avancee: AvanceeChargement;
  localUpsert(table: string, id: string, row: Record<string, Valeur | undefined>): Row;
  localDelete(table: string, id: string): void;
  withBulkWrites<T>(fn: () => T | Promise<T>): Promise<T>;
  isBulkWriting(): boolean;
  flushLocalWrites(): Promise<void>;
  // A mark of the local writes made so far, for `apresLesLignes`.
  repereDesEcritures(): number;
  // Runs `tache` once the rows written so far (an open bulk's too, when it
  // ends) are in the database; fails without running it when one written
  // since `repere` could not be written. For what must never reach the
  // database before the rows it describes. Awaiting it inside a bulk would
  // wait for that bulk's end.
  apresLesLignes<T>(repere: number, tache: () => Promise<T>): Promise<T>;
  localWriteError(): string | undefined;
  // Indexes built at the end of every load, before the store is ready: those
  // the first screens read, which would otherwise make their first reading
  // wait for them (see indexMemoire.ts).
  preparerAuChargement(index: readonly IndexAPreparer[]): void;
  notifierChangement(): void;
  ecouterChangement(rappel: () => void): () => void;
  observerLesEcritures(rappel: ObservateurEcritures | null): void;
  observerLaMeta(cles: readonly string[], rappel: ObservateurMeta | null): void;
  appliquerDistant(ops: readonly WriteOp[]): Promise<void>;
  setMetaDistante(cle: string, valeur: Valeur | undefined): Promise<void>;
  modifierMeta(
    cle: string,
    modifier: (actuelle: Valeur | undefined) => Valeur | undefined,
  ): Promise<Valeur | undefined>;
  modifierMetaDistante(
    cle: string,
    modifier: (actuelle: Valeur | undefined) => Valeur | undefined,
  ): Promise<Valeur | undefined>;
  ecouterMetaDistante(cle: string, rappel: EcouteurMetaDistante): () => void;
  // For the device link, which applies only its own vault's packets: the
  // four calls above, bound to the vault open now. The unbound ones are
  // bound to the vault open at each call.
  accesDistant(): AccesDistant;
  // Life cycle, for the opening of the store.
  backendActuel(): StoreBackend | null;
  // Runs the steps of one opening, after any opening under way; remote
  // changes that come meanwhile wait for its end.
  pendantUneOuverture<T>(etapes: () => Promise<T>): Promise<T>;
  // `coffre` names the vault whose tables are loaded (the back-end's kind
  // when not given). What other windows tell meanwhile is in memory once it
  // ends, unless a table it read holds a newer version of the row; rows this
  // window wrote while no back-end was open are in memory and written to it
  // when it is the vault they were written in.
  charger(backend: StoreBackend, coffre?: string): Promise<void>;
  abandonnerBackend(): void;
  // Drops the back-end and resolves once every write queued for it (rows and
  // meta values) has been attempted; rows written meanwhile wait for the load
  // (see `charger`).
  quitterBackend(): Promise<void>;
  brancherPont(): void;
  pontPret(): Promise<void>;
  fermerPont(): void;
}

// A change made in memory while tables were being loaded; `recue` when it
// came from another window. `pourLeCoffre`: a change of this window that no
// back-end took (made while the store reopened), with the vault it was made
// in; it is written once that vault is open again.
interface ChangementNote {
  op: WriteOp;
  recue: boolean;
  pourLeCoffre?: string | null;
}

interface Trace {
  table: string;
  lignes: Map<string, Row>;
  id: string;
  avant: Row | undefined;
  apres: Row | undefined;
}

export function creerMagasin(origine: string = nouvelleOrigine()): Magasin {
  const tables = new Map<TableName, Map<string, Row>>();
  const index = new IndexDesTables();
  const chaine = new ChaineSerie();
  const chainesMeta = new ChainesParCle();
  const etat = new EtatMagasin();
  const avancee = new AvanceeChargement();
  const cible = new EventTarget();
  const ecouteursDistants = new Map<string, Set<EcouteurMetaDistante>>();
  const notesDuJournal = new EcrituresARemettre(origine);
  let backend: StoreBackend | null = null;
  let derniereErreur: string | undefined;
  let profondeurMasse = 0;
  let tamponMasse: WriteOp[] = [];
  // Tasks waiting for the open bulk's rows (see `apresLesLignes`).
  let apresMasse: (() => void)[] = [];
  // Local writes put on the write chain so far (a bulk's as one), and the
  // number of the last one that failed.
  let ecrituresLancees = 0;
  let dernierEchec = 0;
  // The back-end the buffered operations were made for.
  let backendMasse: StoreBackend | null = null;
  // The vault whose tables memory holds (its root on the desktop); null
  // before the first load and after a failed opening. It stays while the
  // store reopens, until the new tables are in.
  let coffre: string | null = null;
  // Openings and loads under way: while there is one, memory is being
  // replaced and no back-end takes writes, so remote changes wait for it.
  let ouvertures = 0;
  let apresOuvertures: (() => void)[] = [];
  const chaineOuvertures = new ChaineSerie();
  let observateurEcritures: ObservateurEcritures | null = null;
  let observateurMeta: { cles: Set<string>; rappel: ObservateurMeta } | null = null;
  let pont: Pont | null = null;
  // Reloads asked by other windows run one after another. Each keeps the
  // memory changes made after its message came: the database it reads may
  // not hold them yet, so they are made again over the reloaded rows.
  const chaineRechargements = new ChaineSerie();
  let rechargesOuvertes: ChangementNote[][] = [];
  // The same for the opening under way, from its start: the other windows'
  // messages, and this window's own writes. Those that no back-end took are
  // made again over the loaded tables and written to the reopened vault; a
  // write made for the vault left is dropped with its tables. A window
  // writes to the database after it tells the others, so what this window
  // was told may be missing from the tables it reads. `aRelire`: tables
  // another window asked to reload once the load had begun; the load may
  // have read them before that window's rows were in.
  let suiviOuverture: { recues: ChangementNote[]; aRelire: Set<TableName> } | null = null;

  function lignesDe(table: string): Map<string, Row> {
    if (!estTableDuCatalogue(table)) throw new Error(`table locale inconnue : ${table}`);
    let lignes = tables.get(table);
    if (!lignes) {
      // The append-only table (review logs) is kept as read: see
      // tableEnColonnes.ts.
      lignes = tableSpec(table)?.appendOnly ? new TableEnColonnes() : new Map();
      tables.set(table, lignes);
    }
    return lignes;
  }

  // Once memory holds a vault's tables: the id tables of the tables kept in
  // columns are filled between other work.
  function preparerEnFond(): void {
    for (const carte of tables.values()) if (carte instanceof TableEnColonnes) carte.preparerEnFond();
  }

  function ajouterPart(carte: Map<string, Row>, part: PartDeTable): void {
    if (carte instanceof TableEnColonnes) {
      carte.ajouterPart(part);
      return;
    }
    for (let r = 0; r < part.total; r++) carte.set(part.id(r), part.ligne(r));
  }

  function envoyer(contenu: ContenuPont): void {
    pont?.envoyer(contenu);
  }

  // Sent once the write chain is idle: every list sent before it is then in
  // the database the other windows read, and every list sent after it
  // reaches them after it.
  function annoncerRecharge(ops: readonly WriteOp[]): void {
    const changees = [...new Set(ops.map((op) => op.table))];
    void chaine.auRepos().then(() => envoyer({ recharge: true, tables: changees }));
  }

  function noterPendantRechargement(ops: readonly WriteOp[], recue = false): void {
    for (const liste of rechargesOuvertes) for (const op of ops) liste.push({ op, recue });
  }

  function commencerOuverture(): void {
    ouvertures += 1;
  }

  function finirOuverture(): void {
    ouvertures -= 1;
    if (ouvertures === 0) for (const reprendre of apresOuvertures.splice(0)) reprendre();
  }

  // A remote change decided for vault `attendu` that comes during an opening
  // is not lost: it waits for the opening's end, then goes to memory and the
  // database like any other (applied to memory only, it would be replaced by
  // the loaded tables, or kept in memory alone, and a retry of its packet
  // would then be taken for one already applied). If another vault, or none,
  // is open by then, it is refused: a packet belongs to one vault's journal,
  // and a refused packet is not marked read, so it is taken again once its
  // vault is open. Callers check `doitAttendre` first: without an opening
  // nothing waits, and memory changes before their promise first yields.
  function doitAttendre(attendu: string | null): boolean {
    return ouvertures > 0 || coffre !== attendu;
  }

  async function versLeCoffre(attendu: string | null): Promise<void> {
    while (ouvertures > 0) await new Promise<void>((reprendre) => apresOuvertures.push(reprendre));
    if (coffre !== attendu) throw new Error(MESSAGE_AUTRE_COFFRE);
  }

  function notifierChangement(): void {
    cible.dispatchEvent(new Event(EVENEMENT_CHANGEMENT));
    const fenetre = (globalThis as { window?: EventTarget }).window;
    if (fenetre && typeof fenetre.dispatchEvent === "function")
      fenetre.dispatchEvent(new Event(EVENEMENT_CHANGEMENT));
  }

  // Hands the writes to the journal hook. Until the hook tells they are in
  // its stored journal, each batch that writes them keeps them beside the
  // rows (see ecrituresARemettre.ts). `laissees`: entries of an earlier run
  // that these writes hand over again.
  function journaliser(
    ops: WriteOp[],
    cible: StoreBackend | null,
    laissees: readonly string[] = [],
  ): Lot | null {
    if (!observateurEcritures) return null;
    const lot = cible ? notesDuJournal.nouveauLot(cible, laissees) : null;
    try {
      const resultat = observateurEcritures(ops);
      if (resultat instanceof Promise)
        resultat.then(
          () => lot && confirmer(lot),
          (raison) => console.error("[localDB] journal iCloud", raison),
        );
      else if (lot) confirmer(lot);
    } catch (raison) {
      console.error("[localDB] journal iCloud", raison);
    }
    return lot;
  }

  // The entries already stored are cleared on the write chain, behind the
  // batches that stored them; later batches store none.
  function confirmer(lot: Lot): void {
    lot.confirme = true;
    if (lot.entrees.length === 0) return;
    void chaine.ajouter(async () => {
      const meta = notesDuJournal.effacer(lot);
      if (meta.length === 0) return;
      try {
        await lot.backend.write([], meta);
      } catch (raison) {
        console.warn("[localDB] entrées du journal non effacées", raison);
      }
    });
  }

  // Writes an earlier run stored with their rows but never saw in the
  // journal go to the hook again, those still describing the data only.
  async function remettreLesLaissees(source: StoreBackend): Promise<void> {
    let laissees: { ids: string[]; ops: WriteOp[] };
    try {
      laissees = await entreesLaissees(source);
    } catch (raison) {
      console.warn("[localDB] entrées du journal illisibles", raison);
      return;
    }
    if (laissees.ids.length === 0 || backend !== source || !observateurEcritures) return;
    const ops = laissees.ops.flatMap((op) => {
      const remise = estTableDuCatalogue(op.table)
        ? aRemettre(op, (table, id) => lignesDe(table).get(id))
        : null;
      return remise ? [remise as WriteOp] : [];
    });
    if (ops.length > 0) journaliser(ops, source, laissees.ids);
    else confirmer(notesDuJournal.nouveauLot(source, laissees.ids));
  }

  function ecrire(ops: WriteOp[]): void {
    noterPendantRechargement(ops);
    if (profondeurMasse === 0) envoyer({ ops });
    const cibleEcriture = backend;
    if (suiviOuverture) {
      const note = cibleEcriture ? {} : { pourLeCoffre: coffre };
      for (const op of ops) suiviOuverture.recues.push({ op, recue: false, ...note });
    }
    persister(ops, cibleEcriture);
  }

  // This window's row writes put on the write chain and not yet done, by
  // row: how many, and the latest version among them. A deletion another
  // window made after seeing that version must land after them (see
  // `recevoir`).
  const enVol = new Map<string, { n: number; version: number }>();

  function marquerEnVol(ops: readonly WriteOp[]): void {
    for (const op of ops) {
      if (op.kind !== "put") continue;
      const cle = cleDe(op);
      const deja = enVol.get(cle);
      const version = versionDe(op.row);
      if (deja) {
        deja.n += 1;
        deja.version = Math.max(deja.version, version);
      } else enVol.set(cle, { n: 1, version });
    }
  }

  function finirEnVol(ops: readonly WriteOp[]): void {
    for (const op of ops) {
      if (op.kind !== "put") continue;
      const cle = cleDe(op);
      const deja = enVol.get(cle);
      if (deja && --deja.n === 0) enVol.delete(cle);
    }
  }

  // Single writes waiting on the write chain in one task, the last one on
  // it and not begun: the writes made meanwhile join it, and reach the
  // database as one batch (see `persister`).
  interface Ecriture {
    ops: WriteOp[];
    lot: Lot | null;
    numero: number;
  }
  interface Groupe {
    cible: StoreBackend;
    ecritures: Ecriture[];
    operations: number;
    // The chain's task count once it was added.
    rang: number;
  }
  let groupeOuvert: Groupe | null = null;
  let aPreparer: readonly IndexAPreparer[] = [];

  function preparerLesIndex(): void {
    for (const { table, cle, ordre } of aPreparer) {
      if (!estTableDuCatalogue(table)) continue;
      if (ordre) index.ordre(table, lignesDe(table), cle);
      else index.groupes(table, lignesDe(table), cle);
    }
  }

  // The write path of this window's own changes, once memory and the other
  // windows have them.
  function persister(ops: WriteOp[], cibleEcriture: StoreBackend | null): void {
    if (!cibleEcriture || ops.length === 0) return;
    if (profondeurMasse > 0) {
      backendMasse ??= cibleEcriture;
      tamponMasse.push(...ops);
      return;
    }
    const lot = journaliser(ops, cibleEcriture);
    const numero = ++ecrituresLancees;
    marquerEnVol(ops);
    const ecriture = { ops, lot, numero };
    // Nothing was put on the chain after the open group: writing these with
    // it keeps every write in its place.
    const groupe = groupeOuvert;
    if (
      groupe &&
      groupe.rang === chaine.taches &&
      groupe.cible === cibleEcriture &&
      groupe.operations + ops.length <= OPERATIONS_PAR_GROUPE
    ) {
      groupe.ecritures.push(ecriture);
      groupe.operations += ops.length;
      return;
    }
    const nouveau: Groupe = { cible: cibleEcriture, ecritures: [ecriture], operations: ops.length, rang: 0 };
    groupeOuvert = nouveau;
    void chaine.ajouter(() => ecrireLeGroupe(nouveau));
    nouveau.rang = chaine.taches;
  }

  // The writes of a group in one batch, each one's journal entries beside its
  // rows. A batch is all or nothing: when it fails, each write is tried
  // again alone, so a write fails, and is reported, only for its own sake,
  // as it would have alone.
  async function ecrireLeGroupe(groupe: Groupe): Promise<void> {
    if (groupeOuvert === groupe) groupeOuvert = null;
    const { cible, ecritures } = groupe;
    const metas = ecritures.map(({ lot, ops }) => (lot ? notesDuJournal.pourUnLot(lot, ops) : []));
    try {
      if (ecritures.length > 1) {
        try {
          await cible.write(
            ecritures.flatMap((e) => e.ops),
            metas.flat(),
          );
          return;
        } catch {
          // Tried again one by one below.
        }
      }
      for (const [k, { ops, numero }] of ecritures.entries()) {
        const meta = metas[k]!;
        try {
          await cible.write(ops, meta);
        } catch (raison) {
          notesDuJournal.oublier(meta);
          dernierEchec = numero;
          derniereErreur = texteErreur(raison);
          console.error("[localDB] écriture locale échouée", raison);
        }
      }
    } finally {
      for (const { ops } of ecritures) finirEnVol(ops);
    }
  }

  // The bulk buffer goes through the same chain as single writes, so the
  // database never ends older than memory and a flush covers it. Other
  // windows get a small bulk's operations at once, as single writes; after
  // a large one they reload its tables once the slices are in the database.
  function terminerMasse(): void {
    const ops = tamponMasse;
    const cibleEcriture = backendMasse;
    tamponMasse = [];
    backendMasse = null;
    const enAttente = apresMasse;
    apresMasse = [];
    if (ops.length > 0) ecrireLaMasse(ops, cibleEcriture);
    for (const lancer of enAttente) lancer();
  }

  function ecrireLaMasse(ops: WriteOp[], cibleEcriture: StoreBackend | null): void {
    const lot = journaliser(ops, cibleEcriture);
    if (ops.length <= SEUIL_RECHARGE) envoyer({ ops });
    const numero = ++ecrituresLancees;
    if (cibleEcriture) marquerEnVol(ops);
    void chaine.ajouter(async () => {
      if (!cibleEcriture) return;
      try {
        for (const tranche of enTranches(ops)) {
          const meta = lot ? notesDuJournal.pourUnLot(lot, tranche) : [];
          try {
            await cibleEcriture.write(tranche, meta);
          } catch (raison) {
            notesDuJournal.oublier(meta);
            dernierEchec = numero;
            derniereErreur = texteErreur(raison);
            console.error("[localDB] écriture en masse échouée", raison);
            break;
          }
        }
      } finally {
        finirEnVol(ops);
      }
    });
    if (ops.length > SEUIL_RECHARGE) annoncerRecharge(ops);
  }

  function cleDe(op: WriteOp): string {
    return `${op.table}\u0000${op.kind === "put" ? String(op.row.id) : String(op.id)}`;
  }

  // A remote change decided against memory that holds an open bulk's rows
  // supersedes the bulk's earlier writes of the same rows: left in the
  // buffer, they would reach the database after it, older. They leave the
  // buffer (the merge chose against them, so they need no journal either);
  // whatever the bulk writes afterwards stays, and lands after the change.
  // Returns them, to be put back if the database refuses the change.
  function retirerDeLaMasse(ops: readonly WriteOp[]): { tampon: WriteOp[]; retirees: WriteOp[] } {
    const tampon = tamponMasse;
    if (profondeurMasse === 0 || tampon.length === 0) return { tampon, retirees: [] };
    const cles = new Set(ops.map(cleDe));
    const retirees: WriteOp[] = [];
    let gardees = 0;
    for (const op of tampon) {
      if (cles.has(cleDe(op))) retirees.push(op);
      else tampon[gardees++] = op;
    }
    tampon.length = gardees;
    return { tampon, retirees };
  }

  // The bulk's writes of rows whose remote change the database refused: the
  // rows memory holds again. In front of the buffer if the bulk is still
  // open (nothing written since of those rows came before them); written
  // like single writes if it ended meanwhile.
  function remettreDansLaMasse(tampon: WriteOp[], retirees: readonly WriteOp[], refusees: Set<string>) {
    const remises = retirees.filter((op) => refusees.has(cleDe(op)));
    if (remises.length === 0) return;
    if (tampon === tamponMasse && profondeurMasse > 0) tampon.unshift(...remises);
    else ecrire([...remises]);
  }

  function appliquerEnMemoire(op: WriteOp): Trace {
    const lignes = lignesDe(op.table);
    const id = op.kind === "put" ? String(op.row.id) : String(op.id);
    const avant = lignes.get(id);
    if (op.kind === "put") {
      index.poser(op.table, lignes, id, op.row);
      return { table: op.table, lignes, id, avant, apres: op.row };
    }
    index.oter(op.table, lignes, id);
    return { table: op.table, lignes, id, avant, apres: undefined };
  }

  type Lues = Partial<Record<TableName, PartDeTable[]>>;

  // The tables (only `choisies` when given) as the back-end hands them over.
  async function lire(source: StoreBackend, choisies: readonly TableName[] | null): Promise<Lues> {
    const lues: Lues = {};
    for (const spec of CATALOGUE) {
      const table = spec.table as TableName;
      if (!choisies || choisies.includes(table)) lues[table] = [];
    }
    if (source.parcourir) {
      await source.parcourir((table, lignes) => lues[table]?.push(enPart(lignes)), choisies ?? undefined);
      return lues;
    }
    for (const [table, lignes] of Object.entries(await source.loadAll(choisies ?? undefined)))
      lues[table as TableName]?.push(partDeLignes(lignes));
    return lues;
  }

  // `choisies`: the only tables loaded (null: all of them).
  function remplir(donnees: Lues, choisies: readonly TableName[] | null): void {
    for (const [table, carte] of tables) {
      if (table in donnees || (choisies && !choisies.includes(table))) continue;
      carte.clear();
      index.remplacerTout(table, carte);
    }
    for (const [table, parts] of Object.entries(donnees) as [TableName, PartDeTable[]][]) {
      const carte = lignesDe(table);
      carte.clear();
      for (const part of parts) ajouterPart(carte, part);
      index.remplacerTout(table, carte);
    }
    preparerEnFond();
  }

  // A row's version, read the same way everywhere: a missing or unparsable
  // `updated_at` counts as 0.
  function version(valeur: Valeur | undefined): number {
    const ms = typeof valeur === "string" ? Date.parse(valeur) : NaN;
    return Number.isFinite(ms) ? ms : 0;
  }

  function chargeePlusRecente(op: WriteOp): boolean {
    const chargee = lignesDe(op.table).get(op.kind === "put" ? String(op.row.id) : String(op.id));
    if (!chargee) return false;
    if (op.kind === "put") return version(chargee.updated_at) > version(op.row.updated_at);
    // A deletion that saw no version removes whatever its statement finds.
    return op.vu !== undefined && version(chargee.updated_at) > version(op.vu);
  }

  // Makes the changes noted during a load again over the rows it read, in
  // their order: the database it read may not have held them yet. This
  // window's own are made as they were (their writes come after the read, or
  // were read). Another window's row or deletion yields to a newer version
  // of its row in the loaded table: the database then held a later write.
  function refaire(
    notes: readonly ChangementNote[],
    choisies: readonly TableName[] | null,
    coffreCharge: string | null = coffre,
  ): void {
    const aRefaire = notes.filter(
      ({ op, recue, pourLeCoffre }) =>
        estTableDuCatalogue(op.table) &&
        (!choisies || choisies.includes(op.table)) &&
        !(recue && chargeePlusRecente(op)) &&
        (pourLeCoffre === undefined || pourLeCoffre === coffreCharge),
    );
    for (const { op } of aRefaire) appliquerEnMemoire(op);
  }

  function recharger(choisies: TableName[] | null): void {
    const apres: ChangementNote[] = [];
    rechargesOuvertes.push(apres);
    void chaineRechargements.ajouter(async () => {
      try {
        const source = backend;
        if (!source) return;
        // This window's own writes made before the message go in first.
        await chaine.vider();
        if (backend !== source) return;
        await source.open();
        const lues = await lire(source, choisies);
        // An opening began meanwhile: it loads every table itself, and these
        // rows may be the vault's it left.
        if (backend !== source) return;
        remplir(lues, choisies);
        refaire(apres, choisies);
        notifierChangement();
      } catch (raison) {
        console.warn("[localDB] rechargement échoué", raison);
      } finally {
        rechargesOuvertes = rechargesOuvertes.filter((liste) => liste !== apres);
      }
    });
  }

  // Returns this window's writes that no back-end took and that belong to
  // the loaded vault, in the order they were made.
  async function chargerTables(nouveau: StoreBackend, nomDuCoffre: string): Promise<WriteOp[]> {
    await nouveau.open();
    const suivi = suiviOuverture;
    // Asked before the reads began: they read those rows anyway.
    suivi?.aRelire.clear();
    avancee.changer(0);
    try {
      await remplirDepuis(nouveau, (part) => avancee.changer(part));
    } finally {
      avancee.changer(null);
    }
    if (!suivi) return [];
    for (let choisies = [...suivi.aRelire]; choisies.length > 0; choisies = [...suivi.aRelire]) {
      suivi.aRelire.clear();
      remplir(await lire(nouveau, choisies), choisies);
    }
    refaire(suivi.recues, null, nomDuCoffre);
    return suivi.recues.filter((note) => note.pourLeCoffre === nomDuCoffre).map((note) => note.op);
  }

  async function remplirDepuis(nouveau: StoreBackend, avancer: AvancerLecture): Promise<void> {
    if (!nouveau.parcourir) {
      const donnees = await lire(nouveau, null);
      backend = nouveau;
      remplir(donnees, null);
      preparerLesIndex();
      return;
    }
    // The tables fill while the next parts are read. A load that fails
    // halfway leaves every table empty, never half of one.
    const commencees = new Set<TableName>();
    try {
      await nouveau.parcourir(
        (table, lignes) => {
          const carte = lignesDe(table);
          if (!commencees.has(table)) {
            commencees.add(table);
            carte.clear();
          }
          ajouterPart(carte, enPart(lignes));
        },
        undefined,
        avancer,
      );
    } catch (raison) {
      remplir({}, null);
      throw raison;
    }
    backend = nouveau;
    for (const spec of CATALOGUE) {
      const table = spec.table as TableName;
      const carte = lignesDe(table);
      if (!commencees.has(table)) carte.clear();
      index.remplacerTout(table, carte);
    }
    preparerEnFond();
    preparerLesIndex();
  }

  function recevoir(message: MessagePont): void {
    if ("recharge" in message) {
      const choisies = message.tables ? message.tables.filter(estTableDuCatalogue) : null;
      // During an opening a reload would read the back-end being left, or
      // none: the opening's load reads these tables again instead.
      if (suiviOuverture) {
        for (const table of choisies ?? CATALOGUE.map((spec) => spec.table as TableName))
          suiviOuverture.aRelire.add(table);
        return;
      }
      recharger(choisies);
      return;
    }
    // Another window's row is taken only when the merge's order puts it
    // after the one held here: its message may come after a newer version
    // (another device's, or this window's own). When two rows of the same
    // version meet, the window that chose is the one that knows both: it
    // writes the chosen row over the other (see instructions.ts). Its own
    // write of the other, if any, was queued before, so lands before.
    const appliquees: WriteOp[] = [];
    const aReecrire: WriteOp[] = [];
    for (const op of message.ops) {
      if (!estTableDuCatalogue(op.table)) continue;
      if (op.kind === "delete" && apresNosEcritures(op))
        aReecrire.push({ kind: "delete", table: op.table, id: op.id });
      if (op.kind === "put") {
        const tenue = lignesDe(op.table).get(String(op.row.id));
        if (!remplace(op.row, tenue)) continue;
        // The same row again (a late copy of a message, or the row as the
        // database gave it) leaves the database as it is.
        if (
          tenue &&
          versionDe(tenue) !== 0 &&
          versionDe(tenue) === versionDe(op.row) &&
          !memeLigneStockee(op.table, op.row, tenue)
        )
          aReecrire.push({ kind: "put", table: op.table, row: op.row, choisieSur: tenue });
      }
      appliquees.push(op);
    }
    for (const op of appliquees) appliquerEnMemoire(op);
    reecrire(aReecrire);
    noterPendantRechargement(appliquees, true);
    for (const op of appliquees) suiviOuverture?.recues.push({ op, recue: true });
    if (appliquees.length > 0) notifierChangement();
  }

  // A deletion by another window that saw a version of the row at least as
  // late as this window's writes of it not yet done: those writes are older
  // than the deletion, yet would land after it and bring the row back in
  // the database, so the deletion is made again behind them.
  function apresNosEcritures(op: WriteOp & { kind: "delete" }): boolean {
    const vue = lireInstant(op.vu);
    const enCours = enVol.get(cleDe(op));
    return vue !== null && enCours !== undefined && enCours.version <= vue;
  }

  // Writes another window made, made again by this one: neither told nor
  // journalled (their writer did both).
  function reecrire(ops: WriteOp[]): void {
    const cibleEcriture = backend;
    if (!cibleEcriture || ops.length === 0) return;
    void chaine.ajouter(async () => {
      try {
        await cibleEcriture.write(ops);
      } catch (raison) {
        derniereErreur = texteErreur(raison);
        console.error("[localDB] écriture locale échouée", raison);
      }
    });
  }

  async function ecrireMeta(
    source: StoreBackend,
    cle: string,
    valeur: Valeur | undefined,
    ancienneConnue?: { valeur: Valeur | undefined },
  ): Promise<void> {
    const observe = observateurMeta && observateurMeta.cles.has(cle) ? observateurMeta.rappel : null;
    const ancienne = observe
      ? ancienneConnue
        ? ancienneConnue.valeur
        : await source.getMeta(cle)
      : undefined;
    await source.setMeta(cle, valeur);
    if (!observe) return;
    try {
      await observe(cle, ancienne, valeur);
    } catch (raison) {
      console.error("[localDB] journal iCloud (méta)", raison);
    }
  }

  function prevenirDistants(cle: string, valeur: Valeur | undefined): void {
    for (const rappel of [...(ecouteursDistants.get(cle) ?? [])]) {
      try {
        rappel(valeur);
      } catch (raison) {
        console.error(`[localDB] méta distante ${cle}`, raison);
      }
    }
  }

  // A deletion is told with the version it removed, as a window's own are:
  // the other windows order their writes of the row against it.
  function avecLaVersionVue(op: WriteOp, trace: Trace): WriteOp {
    const vu = trace.avant?.updated_at;
    return op.kind === "delete" && op.vu === undefined && typeof vu === "string" ? { ...op, vu } : op;
  }

  // Each call checks `doitAttendre` before its first await: without an
  // opening under way it runs at once (see `versLeCoffre`).
  function accesAuCoffre(attendu: string | null): AccesDistant {
    return {
      // Memory takes the operations at once, in the same order as local
      // writes; the database gets them on the write chain. Whatever the
      // database refused is taken back out of memory, so a retried packet is
      // not mistaken for one already applied.
      async appliquerDistant(ops) {
        if (doitAttendre(attendu)) await versLeCoffre(attendu);
        const connues = ops.filter((op) => estTableDuCatalogue(op.table));
        const traces = connues.map(appliquerEnMemoire);
        // A row the merge chose over one of the same version may replace it
        // in the database (see instructions.ts).
        const aEcrire = connues.map((op, k): WriteOp => {
          const avant = traces[k]!.avant;
          return op.kind === "put" &&
            avant &&
            versionDe(avant) !== 0 &&
            versionDe(avant) === versionDe(op.row)
            ? { ...op, choisieSur: avant }
            : op;
        });
        const masse = retirerDeLaMasse(connues);
        noterPendantRechargement(connues);
        let ecrites = connues.length;
        let echec: { raison: unknown } | null = null;
        const cibleEcriture = backend;
        if (cibleEcriture && connues.length > 0) {
          await chaine.ajouter(async () => {
            let faites = 0;
            for (const tranche of enTranches(aEcrire)) {
              try {
                await cibleEcriture.write(tranche);
              } catch (raison) {
                echec = { raison };
                ecrites = faites;
                return;
              }
              faites += tranche.length;
            }
          });
        }
        if (echec) {
          const refusees = new Set(connues.slice(ecrites));
          for (const liste of rechargesOuvertes) {
            let gardees = 0;
            for (const note of liste) if (!refusees.has(note.op)) liste[gardees++] = note;
            liste.length = gardees;
          }
          for (const trace of traces.slice(ecrites).reverse()) {
            if (trace.lignes.get(trace.id) !== trace.apres) continue;
            if (trace.avant === undefined) index.oter(trace.table, trace.lignes, trace.id);
            else index.poser(trace.table, trace.lignes, trace.id, trace.avant);
          }
          remettreDansLaMasse(masse.tampon, masse.retirees, new Set(connues.slice(ecrites).map(cleDe)));
        }
        if (ecrites > SEUIL_RECHARGE) annoncerRecharge(connues.slice(0, ecrites));
        else if (ecrites > 0)
          envoyer({ ops: connues.slice(0, ecrites).map((op, k) => avecLaVersionVue(op, traces[k]!)) });
        notifierChangement();
        if (echec) throw (echec as { raison: unknown }).raison;
      },
      async setMetaDistante(cle, valeur) {
        if (doitAttendre(attendu)) await versLeCoffre(attendu);
        const source = backend;
        return chainesMeta.ajouter(cle, async () => {
          if (!source) return;
          await source.setMeta(cle, valeur);
          prevenirDistants(cle, valeur);
        });
      },
      async modifierMetaDistante(cle, modifier) {
        if (doitAttendre(attendu)) await versLeCoffre(attendu);
        const source = backend;
        return chainesMeta.ajouter(cle, async () => {
          if (!source) return undefined;
          const nouvelle = modifier(await source.getMeta(cle));
          await source.setMeta(cle, nouvelle);
          prevenirDistants(cle, nouvelle);
          return nouvelle;
        });
      },
      // The link reads its read marks, clocks and buffer here: read while
      // the store reopens they would come back absent, and be stored back
      // without what they held.
      async getMeta(cle) {
        if (doitAttendre(attendu)) await versLeCoffre(attendu);
        const source = backend;
        return chainesMeta.ajouter(cle, async () => (source ? source.getMeta(cle) : undefined));
      },
      async pret() {
        if (doitAttendre(attendu)) await versLeCoffre(attendu);
      },
    };
  }

  const localDB: LocalDB = {
    get: async (table, id) => lignesDe(table).get(String(id)),
    getSync: (table, id) => lignesDe(table).get(String(id)),
    getAll: async (table) => [...lignesDe(table).values()],
    getAllSync: (table) => [...lignesDe(table).values()],
    tableSync: (table) => lignesDe(table),
    indexSync: (table, cle) => index.groupes(table, lignesDe(table), cle),
    ordreSync: (table, cle) => index.ordre(table, lignesDe(table), cle),
    versionSync: (table) => index.version(table),
    getMeta: (cle) => {
      const source = backend;
      return chainesMeta.ajouter(cle, async () => (source ? source.getMeta(cle) : undefined));
    },
    put(table, row) {
      index.poser(table, lignesDe(table), String(row.id), row);
      ecrire([{ kind: "put", table, row }]);
    },
    delete(table, id) {
      const lignes = lignesDe(table);
      const cleLigne = String(id);
      const vu = lignes.get(cleLigne)?.updated_at;
      index.oter(table, lignes, cleLigne);
      const op: WriteOp =
        typeof vu === "string"
          ? { kind: "delete", table, id: cleLigne, vu }
          : { kind: "delete", table, id: cleLigne };
      ecrire([op]);
    },
    setMeta: (cle, valeur) => {
      const source = backend;
      return chainesMeta.ajouter(cle, async () => {
        if (source) await ecrireMeta(source, cle, valeur);
      });
    },
  };

  return {
    origine,
    localDB,
    etat,
    avancee,
    localUpsert(table, id, row) {
      const instant = Math.max(Date.now(), version(lignesDe(table).get(String(id))?.updated_at) + 1);
      const ligne = {
        ...row,
        id: String(id),
        deleted_at: null,
        updated_at: new Date(instant).toISOString(),
      } as Row;
      localDB.put(table, ligne);
      if (profondeurMasse === 0) notifierChangement();
      return ligne;
    },
    localDelete(table, id) {
      localDB.delete(table, id);
      if (profondeurMasse === 0) notifierChangement();
    },
    async withBulkWrites(fn) {
      profondeurMasse += 1;
      try {
        return await fn();
      } finally {
        profondeurMasse -= 1;
        if (profondeurMasse === 0) {
          terminerMasse();
        }
      }
    },
    isBulkWriting: () => profondeurMasse > 0,
    flushLocalWrites: () => chaine.vider(),
    repereDesEcritures: () => ecrituresLancees,
    apresLesLignes(repere, tache) {
      return new Promise((resoudre, rejeter) => {
        // A check on the write chain: it runs once the rows queued before it
        // were attempted. The task itself runs outside the chain.
        const lancer = () =>
          void chaine
            .ajouter(async () => {
              if (dernierEchec > repere) throw new Error(MESSAGE_LIGNES_NON_ECRITES);
            })
            .then(() => tache().then(resoudre, rejeter), rejeter);
        if (profondeurMasse > 0) apresMasse.push(lancer);
        else lancer();
      });
    },
    localWriteError: () => derniereErreur,
    preparerAuChargement(index) {
      aPreparer = [...index];
    },
    notifierChangement,
    ecouterChangement(rappel) {
      const ecouteur = () => rappel();
      cible.addEventListener(EVENEMENT_CHANGEMENT, ecouteur);
      return () => cible.removeEventListener(EVENEMENT_CHANGEMENT, ecouteur);
    },
    observerLesEcritures(rappel) {
      observateurEcritures = rappel;
      const source = backend;
      if (rappel && source) void chaine.ajouter(() => remettreLesLaissees(source));
    },
    observerLaMeta(cles, rappel) {
      observateurMeta = rappel ? { cles: new Set(cles), rappel } : null;
    },

    appliquerDistant: (ops) => accesAuCoffre(coffre).appliquerDistant(ops),
    setMetaDistante: (cle, valeur) => accesAuCoffre(coffre).setMetaDistante(cle, valeur),
    modifierMeta: (cle, modifier) => {
      const source = backend;
      return chainesMeta.ajouter(cle, async () => {
        if (!source) return undefined;
        const actuelle = await source.getMeta(cle);
        const nouvelle = modifier(actuelle);
        await ecrireMeta(source, cle, nouvelle, { valeur: actuelle });
        return nouvelle;
      });
    },
    modifierMetaDistante: (cle, modifier) => accesAuCoffre(coffre).modifierMetaDistante(cle, modifier),
    ecouterMetaDistante(cle, rappel) {
      let ecouteurs = ecouteursDistants.get(cle);
      if (!ecouteurs) {
        ecouteurs = new Set();
        ecouteursDistants.set(cle, ecouteurs);
      }
      ecouteurs.add(rappel);
      return () => void ecouteurs.delete(rappel);
    },

    accesDistant: () => accesAuCoffre(coffre),
    backendActuel: () => backend,
    pendantUneOuverture(etapes) {
      // Counted from the call, so that changes coming while an earlier
      // opening ends wait for this one too. One opening at a time: a second
      // one's vault is opened only once the first is done with its back-end.
      commencerOuverture();
      return chaineOuvertures
        .ajouter(async () => {
          suiviOuverture = { recues: [], aRelire: new Set() };
          try {
            return await etapes();
          } finally {
            suiviOuverture = null;
          }
        })
        .finally(finirOuverture);
    },
    async charger(nouveau, nomDuCoffre = nouveau.kind) {
      commencerOuverture();
      suiviOuverture ??= { recues: [], aRelire: new Set() };
      let enAttente: WriteOp[] = [];
      try {
        enAttente = await chargerTables(nouveau, nomDuCoffre);
        coffre = nomDuCoffre;
      } finally {
        // Once the tables are in, messages are taken as they come.
        suiviOuverture = null;
        finirOuverture();
      }
      // Other windows were told of them when they were made.
      persister(enAttente, backend);
    },
    abandonnerBackend() {
      backend = null;
      coffre = null;
    },
    async quitterBackend() {
      backend = null;
      // A bulk still open wrote its first rows for this back-end: they go to
      // it now. Waiting for the bulk's end instead would never finish when
      // the reopening was called from inside the bulk; the rows it writes
      // from now on go, as single writes do, to the vault open then.
      terminerMasse();
      await Promise.all([chaine.auRepos(), chainesMeta.vider()]);
    },
    brancherPont() {
      pont ??= ouvrirPont(origine, recevoir);
    },
    pontPret: () => pont?.pret ?? Promise.resolve(),
    fermerPont() {
      pont?.fermer();
      pont = null;
    },
  };
}
