// The store's write path against SQLite itself, and the device link's pull
// through it. Figures, not pass/fail; run with bench/ecriture/run.
//
// 1. 100,000 card rows written through the interface's own path (the store
//    in memory, its write chain, the host's db_batch over the loopback
//    bridge, SQLite), as one bulk and as single writes made in one task,
//    against the same rows written by the SQLite C API in a loop
//    (build/host/bench/bench_sqlite_en_boucle: the statement the store sends
//    for one row, prepared once, bound and stepped per row, 500 rows per
//    transaction), on a connection opened as the host opens the vault's.
// 2. A pull that merges 100,000 operations of another device into the store
//    and SQLite, beside the engine alone (journal and base in memory).
//
// Each round runs every side on a fresh vault and a fresh file; the order of
// the sides alternates between rounds, and each store figure is set against
// the baseline run next to it. BENCH_TOURS rounds (default 3), BENCH_LIGNES
// rows (default 100,000; BENCH_LIGNES_UNITAIRES single writes, their time
// scaled to BENCH_LIGNES rows).

import { spawnSync } from "node:child_process";
import { mkdirSync, writeFileSync } from "node:fs";
import { join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { demarrerHote } from "../../interface/essais/hoteEssai";
import { dbQuery, openVault } from "../../interface/hote/commandesHote";
import {
  creerBackendSqlite,
  instructionsPour,
} from "../../interface/store/backendSqlite";
import {
  tableSpec,
  type Row,
  type Valeur,
} from "../../interface/store/catalogue";
import { createTableSql } from "../../interface/store/instructions";
import { creerMagasin, type Magasin } from "../../interface/store/moteur";
import { BaseEnMemoire } from "../../interface/link/baseEnMemoire";
import {
  baseDuMagasin,
  catalogueDuMagasin,
} from "../../interface/link/baseMagasin";
import type { BaseLien, TransportJournal } from "../../interface/link/contrats";
import { DeviceLink } from "../../interface/link/lienAppareil";
import { transportDuCoffre } from "../../interface/link/transportHote";
import {
  deposer,
  journalEnMemoire,
  puts,
} from "../lien/operationsSynthetiques";
import { etendue, enTexte, noterFigure } from "../tableau";

const RACINE = resolve(fileURLToPath(new URL("../..", import.meta.url)));
const BOUCLE =
  process.env.BENCH_SQLITE_BOUCLE ??
  join(RACINE, "build/host/bench/bench_sqlite_en_boucle");
const LIGNES = Number(process.env.BENCH_LIGNES ?? 100_000);
// Single writes can be fewer (one batch each makes 100,000 of them very slow):
// their time is then scaled to LIGNES rows.
const UNITAIRES = Number(process.env.BENCH_LIGNES_UNITAIRES ?? LIGNES);
const TOURS = Number(process.env.BENCH_TOURS ?? 3);
const T0 = Date.parse("2026-01-05T08:00:00.000Z");

const ms = (debut: number) => performance.now() - debut;
const collecter = (globalThis as { gc?: () => void }).gc ?? (() => {});

const idCarte = (i: number) => `carte-${i.toString().padStart(7, "0")}`;

// A card as the store writes it after a few reviews.
function champsCarte(i: number): Record<string, Valeur> {
  return {
    note_id: `note-${Math.floor(i / 2)}`,
    template_index: i % 2,
    state: "review",
    due: new Date(T0 + 86_400_000 * (i % 90)).toISOString(),
    stability: 12.5 + (i % 17),
    difficulty: 5.25,
    elapsed_days: 3,
    scheduled_days: 9,
    reps: 4,
    lapses: 0,
    last_review: new Date(T0 - 86_400_000).toISOString(),
    is_leech: false,
    suspended: false,
    created_at: new Date(T0 - 30 * 86_400_000).toISOString(),
  };
}

// The statements the store sends for these rows one at a time, for the loop.
function fichierDeReference(dossier: string): string {
  const spec = tableSpec("cards")!;
  const ops = Array.from({ length: LIGNES }, (_, i) => ({
    kind: "put" as const,
    table: "cards",
    row: {
      ...champsCarte(i),
      id: idCarte(i),
      deleted_at: null,
      updated_at: new Date(T0 + i).toISOString(),
    } as Row,
  }));
  const fichier = join(dossier, "lignes.json");
  writeFileSync(
    fichier,
    JSON.stringify({
      schema: [createTableSql(spec)],
      instructions: ops.map((op) => instructionsPour([op])[0]),
      parTransaction: 500,
    }),
  );
  return fichier;
}

let fichiersBoucle = 0;
function boucle(dossier: string, lignes: string): number {
  const base = join(dossier, `boucle-${++fichiersBoucle}.db`);
  const r = spawnSync(BOUCLE, [lignes, base], { encoding: "utf8" });
  if (r.status !== 0) throw new Error(`${BOUCLE} : ${r.stderr || r.error}`);
  return (JSON.parse(r.stdout) as { secondes: number }).secondes * 1000;
}

let coffres = 0;
async function magasinNeuf(dossier: string): Promise<Magasin> {
  const coffre = join(dossier, `coffre-${++coffres}`);
  mkdirSync(coffre);
  await openVault(coffre);
  const magasin = creerMagasin();
  await magasin.charger(creerBackendSqlite(), coffre);
  return magasin;
}

async function verifierEcrites(
  magasin: Magasin,
  attendues = LIGNES,
): Promise<void> {
  const erreur = magasin.localWriteError();
  if (erreur) throw new Error(`écriture échouée : ${erreur}`);
  const [{ n }] = (await dbQuery<{ n: number }>(
    `SELECT count(*) AS n FROM "cards"`,
  )) as [{ n: number }];
  if (n !== attendues)
    throw new Error(`${n} lignes en base, ${attendues} attendues`);
}

async function ecrireEnMasse(dossier: string): Promise<number> {
  const magasin = await magasinNeuf(dossier);
  collecter();
  const debut = performance.now();
  await magasin.withBulkWrites(() => {
    for (let i = 0; i < LIGNES; i++)
      magasin.localUpsert("cards", idCarte(i), champsCarte(i));
  });
  await magasin.flushLocalWrites();
  const duree = ms(debut);
  await verifierEcrites(magasin);
  return duree;
}

async function ecrireUneParUne(dossier: string): Promise<number> {
  const magasin = await magasinNeuf(dossier);
  collecter();
  const debut = performance.now();
  for (let i = 0; i < UNITAIRES; i++)
    magasin.localUpsert("cards", idCarte(i), champsCarte(i));
  await magasin.flushLocalWrites();
  const duree = ms(debut);
  await verifierEcrites(magasin, UNITAIRES);
  return (duree * LIGNES) / UNITAIRES;
}

const CATALOGUE_LIEN = catalogueDuMagasin();

async function tirer(
  transport: TransportJournal,
  base: BaseLien,
  prefixe: string,
): Promise<number> {
  await deposer(transport, "B", puts(LIGNES), prefixe);
  const lien = new DeviceLink({
    moi: { id: "A", nom: "A" },
    transport,
    base,
    catalogue: CATALOGUE_LIEN,
    presence: false,
  });
  collecter();
  const debut = performance.now();
  const bilan = await lien.tirer();
  const duree = ms(debut);
  if (bilan.appliquees !== LIGNES)
    throw new Error(`tirage incomplet : ${JSON.stringify(bilan)}`);
  return duree;
}

test("write path benchmark", { timeout: 3_600_000 }, async () => {
  const warn = console.warn;
  console.warn = () => undefined;
  const hote = await demarrerHote();
  try {
    const lignes = fichierDeReference(hote.dossier);
    const masse: number[] = [];
    const unitaires: number[] = [];
    const rapportsMasse: number[] = [];
    const rapportsUnitaires: number[] = [];
    const references: number[] = [];
    const tirages: number[] = [];
    const moteurs: number[] = [];
    for (let tour = 0; tour < TOURS; tour++) {
      // Each store side beside its own baseline, first or second in turn.
      const paire = async (mesure: () => Promise<number>) => {
        let reference: number;
        let duree: number;
        if (tour % 2 === 0) {
          reference = boucle(hote.dossier, lignes);
          duree = await mesure();
        } else {
          duree = await mesure();
          reference = boucle(hote.dossier, lignes);
        }
        references.push(reference);
        return { reference, duree };
      };
      const m = await paire(() => ecrireEnMasse(hote.dossier));
      masse.push(m.duree);
      rapportsMasse.push(m.reference / m.duree);
      const u = await paire(() => ecrireUneParUne(hote.dossier));
      unitaires.push(u.duree);
      rapportsUnitaires.push(u.reference / u.duree);

      const tirageMagasin = async () => {
        const magasin = await magasinNeuf(hote.dossier);
        return tirer(
          transportDuCoffre(),
          baseDuMagasin(magasin),
          `20260105T080000000Z-t${tour}`,
        );
      };
      const tirageMoteur = () =>
        tirer(
          journalEnMemoire(),
          new BaseEnMemoire(CATALOGUE_LIEN),
          `20260105T080000000Z-m${tour}`,
        );
      if (tour % 2 === 0) {
        moteurs.push(await tirageMoteur());
        tirages.push(await tirageMagasin());
      } else {
        tirages.push(await tirageMagasin());
        moteurs.push(await tirageMoteur());
      }
      console.log(
        `tour ${tour + 1} : boucle C ${references
          .slice(-2)
          .map((r) => r.toFixed(0))
          .join(" / ")} ms | ` +
          `masse ${m.duree.toFixed(0)} ms (${rapportsMasse.at(-1)!.toFixed(2)}×) | ` +
          `une par une ${u.duree.toFixed(0)} ms (${rapportsUnitaires.at(-1)!.toFixed(2)}×) | ` +
          `tirage ${tirages.at(-1)!.toFixed(0)} ms, moteur seul ${moteurs.at(-1)!.toFixed(0)} ms`,
      );
    }
    const lignesParSeconde = (durees: number[]) =>
      etendue(durees.map((d) => (LIGNES / d) * 1000));
    console.log(
      `boucle C : ${enTexte(lignesParSeconde(references), " lignes/s")} | ` +
        `masse : ${enTexte(lignesParSeconde(masse), " lignes/s")} | ` +
        `une par une : ${enTexte(lignesParSeconde(unitaires), " lignes/s")}`,
    );
    const k = (LIGNES / 1000).toFixed(0);
    noterFigure(
      `${k}k lignes par le magasin en masse / boucle de l'API C`,
      etendue(rapportsMasse),
      "×",
      "≥ 0.5×",
    );
    noterFigure(
      `${k}k écritures unitaires du magasin dans une tâche / boucle de l'API C`,
      etendue(rapportsUnitaires),
      "×",
      "≥ 0.5×",
    );
    noterFigure(
      `tirage + fusion de ${k}k opérations (magasin et SQLite)`,
      etendue(tirages),
      " ms",
      "≤ 1000 ms",
    );
    noterFigure(
      `tirage + fusion de ${k}k opérations, moteur seul (référence)`,
      etendue(moteurs),
      " ms",
      "—",
    );
  } finally {
    await hote.arreter();
    console.warn = warn;
  }
});
