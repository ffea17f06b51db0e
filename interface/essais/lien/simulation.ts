// Simulated devices sharing one journal folder, driven by a seeded generator:
// local writes, deletions, re-creations and meta changes of the three kinds,
// write-outs, pulls, compactions, skewed and jumping clocks, deliveries in
// any order, duplicated packets, clean restarts and crashes at any
// persistence step. A row write is committed, with the store's note of what
// it must hand to the journal, before the engine stores its buffer: a crash
// can fall between the two, and the note hands the write over again at the
// next start, as the store does. At the end every device is brought to rest and compared
// with the oracle.

import { cleTampon } from "../../link/fenetres";
import { jsonCanonique } from "../../link/jsonCanonique";
import { DeviceLink } from "../../link/lienAppareil";
import { META_JOURNALISEES } from "../../link/metaJournalisee";
import type { Ligne, Operation, ValeurJson, WriteOp } from "../../link/operations";
import { nomDePaquet, prefixeDeNoms } from "../../link/paquets";
import { isoDe, lireInstant } from "../../link/versions";
import { Alea } from "./alea";
import { CATALOGUE_ESSAI } from "./catalogueEssai";
import { DossierJournal } from "./dossierJournal";
import { ecarts, etatDeLaBase, etatOracle } from "./oracle";
import { CLE_A_REMETTRE, aRemettre } from "../../store/ecrituresARemettre";
import { Arret, nouveauStockage, Panne, PoigneeBase, transportAvecPanne } from "./stockageSimule";

export interface Reglages {
  appareils: number;
  actions: number;
  pannes: boolean;
  fenetres: boolean;
  livraisonAleatoire: boolean;
  seuilCompaction: number;
}

interface Acquit {
  appareil: string;
  genre: "put" | "del" | "meta";
  cle: string;
  contenu: string;
  at: number;
}

const TABLES = [...CATALOGUE_ESSAI.keys()];
const IDS = ["a", "b", "c", "d"];
const CLES_META = [...META_JOURNALISEES.keys()].filter((c) =>
  ["docFiles", "suppressions", "deckArchivesVues", "postitTypes"].includes(c),
);

function sansVersion(row: Ligne): string {
  return jsonCanonique({ ...row, updated_at: null });
}

class Monde {
  temps = Date.UTC(2026, 0, 5, 8);
  readonly dossier: DossierJournal;
  readonly acquits: Acquit[] = [];
  constructor(
    readonly alea: Alea,
    readonly reglages: Reglages,
  ) {
    this.dossier = new DossierJournal(!reglages.livraisonAleatoire);
    this.dossier.alea = () => alea.suivant();
    this.dossier.probaCourse = reglages.livraisonAleatoire ? 0.05 : 0;
  }
}

interface Incarnation {
  panne: Panne;
  lien: DeviceLink;
  fenetre: DeviceLink | null;
}

class AppareilSimule {
  readonly stockage = nouveauStockage(CATALOGUE_ESSAI);
  decalage: number;
  courante!: Incarnation;
  private fenetres = 0;

  constructor(
    readonly id: string,
    private readonly monde: Monde,
  ) {
    // Coarse skews make equal times on two devices frequent.
    this.decalage = monde.alea.entre(-20, 20) * 100;
    monde.dossier.inscrire(id);
  }

  maintenant = (): number => this.monde.temps + this.decalage;

  private poignees(panne: Panne) {
    return {
      base: new PoigneeBase(this.stockage, panne, this.id.endsWith("1") || this.id.endsWith("3")),
      transport: transportAvecPanne(this.monde.dossier, this.id, panne),
    };
  }

  async demarrer(): Promise<void> {
    const panne = new Panne();
    panne.partiel = () => this.monde.alea.suivant();
    const lien = new DeviceLink({
      moi: { id: this.id, nom: `Mac ${this.id}` },
      ...this.poignees(panne),
      catalogue: CATALOGUE_ESSAI,
      maintenant: this.maintenant,
      hasard: () => this.monde.alea.suivant(),
      seuilCompaction: this.monde.reglages.seuilCompaction,
    });
    this.courante = { panne, lien, fenetre: null };
    await this.remettreLesLaissees(lien);
    await lien.reprendreLesAutresFenetres();
    await lien.publierInstantane();
    await lien.tirer();
    await lien.compacter();
  }

  ouvrirFenetre(): void {
    if (this.courante.fenetre) return;
    const { panne } = this.courante;
    this.courante.fenetre = new DeviceLink({
      moi: { id: this.id, nom: `Mac ${this.id}` },
      ...this.poignees(panne),
      catalogue: CATALOGUE_ESSAI,
      fenetre: `f${this.id}${++this.fenetres}`,
      maintenant: this.maintenant,
      hasard: () => this.monde.alea.suivant(),
    });
  }

  private lienLocal(): DeviceLink {
    const { fenetre, lien } = this.courante;
    return fenetre && this.monde.alea.piece(0.4) ? fenetre : lien;
  }

  // How many operations matching `test` the buffer stored by `lien` holds.
  private dansLeTamponStocke(lien: DeviceLink, test: (op: Operation) => boolean): number {
    const stocke = this.stockage.lireMeta(cleTampon(lien.fenetre));
    return Array.isArray(stocke) ? (stocke as unknown as Operation[]).filter(test).length : 0;
  }

  // The row writes committed with their note, whose journal entry is not
  // known to be stored.
  private laissees(): WriteOp[] {
    const stockees = this.stockage.lireMeta(CLE_A_REMETTRE);
    return Array.isArray(stockees) ? (stockees as unknown as WriteOp[]) : [];
  }

  // What a crash left between a row's commit and its journal entry goes to
  // the engine again, those writes still describing the data only.
  private async remettreLesLaissees(lien: DeviceLink): Promise<void> {
    const laissees = this.laissees();
    if (laissees.length === 0) return;
    const actuelles = laissees.flatMap((op) => {
      const remise = aRemettre(op, (t, id) => this.stockage.ligne(t, id));
      return remise ? [remise] : [];
    });
    tracer(`  ${this.id} remet ${actuelles.length} écriture(s) sur ${laissees.length}`);
    await lien.noterEcrituresStockees(actuelles);
    await this.stockage.setMetaBrut(CLE_A_REMETTRE, null);
  }

  // A row write in two steps, as the store makes it. First the row and its
  // note, one transaction: a crash there loses both, and the write was never
  // acknowledged. Once committed it is acknowledged; then the engine stores
  // its buffer, and the note is cleared, each a step a crash can interrupt.
  private async enregistrerLigne(
    lien: DeviceLink,
    op: WriteOp,
    annuler: () => void,
    acquit: Omit<Acquit, "appareil">,
  ): Promise<void> {
    const { panne } = this.courante;
    try {
      panne.etape();
    } catch (arret) {
      annuler();
      throw arret;
    }
    await this.stockage.setMetaBrut(CLE_A_REMETTRE, [...this.laissees(), op] as unknown as ValeurJson);
    this.monde.acquits.push({ appareil: this.id, ...acquit });
    tracer(`  ${this.id} acquitté ${acquit.genre} ${acquit.cle} ${acquit.contenu} at=${acquit.at}`);
    try {
      await lien.noterEcrituresStockees([op]);
    } catch (e) {
      if (panne.morte) throw new Arret();
      if (!(e instanceof Arret)) throw e;
    }
    panne.etape();
    const note = JSON.stringify(op);
    await this.stockage.setMetaBrut(
      CLE_A_REMETTRE,
      this.laissees().filter((o) => JSON.stringify(o) !== note) as unknown as ValeurJson,
    );
  }

  // A meta change the store has stored: it counts as acknowledged once the
  // engine stored it in its buffer. A crash before that loses it in both
  // places, as if the store's meta write and the buffer were one transaction.
  private async enregistrer(
    lien: DeviceLink,
    noter: () => Promise<void>,
    annuler: () => void,
    acquit: Omit<Acquit, "appareil">,
    test: (op: Operation) => boolean,
  ): Promise<void> {
    const avant = this.dansLeTamponStocke(lien, test);
    try {
      await noter();
    } catch (e) {
      if (!(e instanceof Arret)) throw e;
    }
    if (this.courante.panne.morte && this.dansLeTamponStocke(lien, test) <= avant) {
      annuler();
      throw new Arret();
    }
    this.monde.acquits.push({ appareil: this.id, ...acquit });
    tracer(`  ${this.id} acquitté ${acquit.genre} ${acquit.cle} ${acquit.contenu} at=${acquit.at}`);
    if (this.courante.panne.morte) throw new Arret();
  }

  async ecrire(): Promise<void> {
    const { alea } = this.monde;
    const table = alea.choisir(TABLES);
    const id = alea.choisir(IDS);
    const avant = this.stockage.ligne(table, id);
    const t = Math.max(this.maintenant(), (lireInstant(avant?.updated_at) ?? 0) + 1);
    const row: Ligne =
      table === "notes"
        ? {
            id,
            deck_id: alea.choisir(["d1", "d2"]),
            type: "basic",
            fields: { recto: alea.entier(3) },
            created_at: null,
          }
        : { id, note_id: alea.choisir(IDS), state: alea.choisir(["new", "review"]), suspended: alea.piece() };
    row.updated_at = isoDe(t);
    row.deleted_at = null;
    const op: WriteOp = { kind: "put", table, row };
    this.stockage.appliquerEnMemoire([op]);
    const lien = this.lienLocal();
    await this.enregistrerLigne(
      lien,
      op,
      () =>
        this.stockage.appliquerEnMemoire([
          avant ? { kind: "put", table, row: avant } : { kind: "delete", table, id },
        ]),
      { genre: "put", cle: `${table}|${id}`, contenu: sansVersion(row), at: t },
    );
  }

  async supprimer(): Promise<void> {
    const { alea } = this.monde;
    const table = alea.choisir(TABLES);
    const id = alea.choisir(IDS);
    const avant = this.stockage.ligne(table, id);
    const vu = typeof avant?.updated_at === "string" ? avant.updated_at : undefined;
    const op: WriteOp = vu === undefined ? { kind: "delete", table, id } : { kind: "delete", table, id, vu };
    this.stockage.appliquerEnMemoire([op]);
    const lien = this.lienLocal();
    await this.enregistrerLigne(
      lien,
      op,
      () => {
        if (avant) this.stockage.appliquerEnMemoire([{ kind: "put", table, row: avant }]);
      },
      { genre: "del", cle: `${table}|${id}`, contenu: "", at: lireInstant(vu) ?? 0 },
    );
  }

  async changerMeta(): Promise<void> {
    const { alea } = this.monde;
    const cle = alea.choisir(CLES_META);
    const genre = META_JOURNALISEES.get(cle)!;
    const ancien = this.stockage.lireMeta(cle);
    let nouveau: ValeurJson;
    let entree: string;
    let valeur: ValeurJson;
    if (genre === "carte") {
      const carte = { ...((ancien as Record<string, ValeurJson> | undefined) ?? {}) };
      entree = alea.choisir(["x", "y", "z"]);
      valeur = alea.piece(0.3) ? null : { v: alea.entier(4) };
      if (valeur === null) delete carte[entree];
      else carte[entree] = valeur;
      nouveau = carte;
    } else if (genre === "ensemble") {
      const membres = Array.isArray(ancien) ? ancien.map(String) : [];
      entree = alea.choisir(["m1", "m2", "m3"]);
      valeur = membres.includes(entree) ? null : true;
      nouveau = valeur ? [...membres, entree] : membres.filter((m) => m !== entree);
    } else {
      entree = "*";
      valeur = alea.piece(0.2) ? null : [{ nom: alea.choisir(["vert", "rouge", "bleu"]) }];
      nouveau = valeur;
    }
    if (
      jsonCanonique(ancien ?? null) === jsonCanonique(nouveau) ||
      (genre === "carte" && valeur === null && !(ancien && Object.hasOwn(ancien as object, entree)))
    )
      return;
    await this.stockage.setMetaBrut(cle, nouveau);
    const lien = this.lienLocal();
    const contenu = jsonCanonique(valeur);
    await this.enregistrer(
      lien,
      () => lien.noterMeta(cle, ancien, nouveau),
      () => void this.stockage.setMetaBrut(cle, ancien ?? null),
      { genre: "meta", cle: `${cle}|${entree}`, contenu, at: 0 },
      (o) => o.t === "meta" && o.cle === cle && o.entree === entree && jsonCanonique(o.valeur) === contenu,
    );
  }

  async vider(): Promise<void> {
    const { fenetre, lien } = this.courante;
    await (fenetre && this.monde.alea.piece(0.3) ? fenetre : lien).vider();
  }

  // Copies one of this device's packets under a new name, as a sync service
  // that duplicates a file would.
  dupliquer(): void {
    const { dossier, alea } = this.monde;
    const noms = dossier.noms(this.id).filter((n) => n !== "presence.zst");
    if (noms.length === 0) return;
    const nom = alea.choisir(noms);
    const texte = dossier.texte(this.id, nom)!;
    dossier.ecrire(
      this.id,
      nomDePaquet(
        prefixeDeNoms(this.maintenant(), () => alea.suivant()),
        9,
      ),
      texte,
    );
  }
}

// Filled with a line per step when set (to study one seed).
export const trace: { lignes: string[] | null } = { lignes: null };
function tracer(ligne: string): void {
  trace.lignes?.push(ligne);
}

export interface ResultatSimulation {
  graine: number;
  ecarts: string[];
  pertes: string[];
  paquetsEcrits: number;
}

async function executer(appareil: AppareilSimule, action: () => Promise<void>): Promise<void> {
  try {
    await action();
  } catch (e) {
    if (!(e instanceof Arret)) throw e;
    tracer(`  ${appareil.id} arrêt, redémarrage`);
    await appareil.demarrer();
  }
}

export async function simuler(graine: number, reglages: Reglages): Promise<ResultatSimulation> {
  const alea = new Alea(graine);
  const monde = new Monde(alea, reglages);
  const appareils = Array.from(
    { length: reglages.appareils },
    (_, i) => new AppareilSimule(`app${i}`, monde),
  );
  for (const a of appareils) await a.demarrer();

  for (let i = 0; i < reglages.actions; i++) {
    const a = alea.choisir(appareils);
    const tirage = alea.entier(100);
    tracer(`#${i} ${a.id} action ${tirage} t=${monde.temps + a.decalage}`);
    await executer(a, async () => {
      if (tirage < 22) await a.ecrire();
      else if (tirage < 32) await a.supprimer();
      else if (tirage < 46) await a.changerMeta();
      else if (tirage < 56) await a.vider();
      else if (tirage < 66) await a.courante.lien.tirer();
      else if (tirage < 78) monde.dossier.livrer(() => alea.suivant(), alea.entre(1, 8));
      else if (tirage < 84) {
        monde.temps += alea.choisir([0, 0, 100, 500, 3000]);
        // A clock that jumps: ahead, or back behind times it already gave.
        if (alea.piece(0.1)) a.decalage += alea.choisir([-3_600_000, -5000, 5000, 3_600_000]);
      } else if (tirage < 87) await a.courante.lien.compacter();
      else if (tirage < 91) {
        if (reglages.pannes) a.courante.panne.dans = alea.entre(1, 6);
      } else if (tirage < 93) {
        a.courante.panne.morte = true;
        await a.demarrer();
      } else if (tirage < 95) a.dupliquer();
      else if (tirage < 96) {
        await a.courante.lien.publierInstantane();
      } else if (reglages.fenetres) a.ouvrirFenetre();
      else monde.temps += 100;
    });
  }

  // Rest: no more crashes; every device writes out, everything arrives,
  // every device pulls, until nothing moves.
  for (const a of appareils) {
    a.courante.panne.dans = null;
    if (a.courante.panne.morte) await a.demarrer();
  }
  for (let tour = 0; tour < 3; tour++) {
    for (const a of appareils) {
      if (a.courante.fenetre) await a.courante.fenetre.vider();
      await a.courante.lien.vider();
    }
    monde.dossier.toutLivrer();
    monde.dossier.probaCourse = 0;
    for (const a of appareils) await a.courante.lien.tirer();
  }

  const journal = monde.dossier.journalDesOps;
  const attendu = etatOracle(journal.map((e) => e.op));
  const resultat: ResultatSimulation = { graine, ecarts: [], pertes: [], paquetsEcrits: journal.length };
  for (const a of appareils) {
    for (const ligne of ecarts(attendu, etatDeLaBase(a.stockage, CATALOGUE_ESSAI))) {
      resultat.ecarts.push(`${a.id} ${ligne}`);
    }
  }
  for (const acquit of monde.acquits) {
    const trouve = journal.some(({ appareil, op }) => {
      if (appareil !== acquit.appareil) return false;
      if (acquit.genre === "put")
        return (
          op.t === "put" &&
          `${op.table}|${String(op.row.id)}` === acquit.cle &&
          sansVersion(op.row) === acquit.contenu &&
          op.at >= acquit.at
        );
      if (acquit.genre === "del")
        return op.t === "del" && `${op.table}|${op.id}` === acquit.cle && op.at > acquit.at;
      return (
        op.t === "meta" &&
        `${op.cle}|${op.entree}` === acquit.cle &&
        jsonCanonique(op.valeur) === acquit.contenu
      );
    });
    if (!trouve) resultat.pertes.push(`${acquit.appareil} ${acquit.genre} ${acquit.cle} ${acquit.contenu}`);
  }
  return resultat;
}
