// Device link benchmark: a pull that merges 100,000 operations, a write-out
// of 10,000, and a compaction of 150 files of 1,000 operations. Each runs
// twice: the engine alone (journal and base in memory), then the real path
// (the host's journal commands, the store over the host's SQLite). Each figure
// comes with a baseline measured in the same run. Figures, not pass/fail.
// Run with bench/lien/run.

import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { demarrerHote } from "../../interface/essais/hoteEssai";
import { openVault } from "../../interface/hote/commandesHote";
import { creerBackendSqlite } from "../../interface/store/backendSqlite";
import { creerMagasin } from "../../interface/store/moteur";
import { BaseEnMemoire } from "../../interface/link/baseEnMemoire";
import {
  baseDuMagasin,
  catalogueDuMagasin,
} from "../../interface/link/baseMagasin";
import type {
  BaseLien,
  JournalAppareil,
  TransportJournal,
} from "../../interface/link/contrats";
import { DeviceLink } from "../../interface/link/lienAppareil";
import {
  operationPut,
  type Ligne,
  type Operation,
  type WriteOp,
} from "../../interface/link/operations";
import { nomDePaquet, textesDePaquets } from "../../interface/link/paquets";
import { transportDuCoffre } from "../../interface/link/transportHote";

const CATALOGUE = catalogueDuMagasin();
const T0 = Date.parse("2026-01-05T08:00:00.000Z");

const ms = (debut: number) => performance.now() - debut;
const f = (n: number) => `${n.toFixed(0).padStart(6)} ms`;
const rapport = (a: number, b: number) => `${(a / b).toFixed(2)}×`;

// A card as the store holds it after a few reviews.
function carte(i: number, version: number): Ligne {
  return {
    id: `carte-${i.toString().padStart(7, "0")}`,
    note_id: `note-${Math.floor(i / 2)}`,
    template_index: i % 2,
    state: 2,
    due: new Date(T0 + 86_400_000 * (i % 90)).toISOString(),
    stability: 12.5 + (i % 17),
    difficulty: 5.25,
    elapsed_days: 3,
    scheduled_days: 9,
    reps: 4 + version,
    lapses: 0,
    last_review: new Date(T0 - 86_400_000).toISOString(),
    is_leech: false,
    suspended: false,
    created_at: new Date(T0 - 30 * 86_400_000).toISOString(),
    deleted_at: null,
    updated_at: new Date(T0 + i + version * 1_000_000).toISOString(),
  };
}

function puts(n: number, cles = n, version = 0): Operation[] {
  return Array.from({ length: n }, (_, i) => {
    const ligne = carte(i % cles, version + Math.floor(i / cles));
    return operationPut("cards", ligne, Date.parse(String(ligne.updated_at)));
  });
}

function journalEnMemoire(): TransportJournal & {
  fichiers: Map<string, Map<string, string>>;
} {
  const fichiers = new Map<string, Map<string, string>>();
  return {
    fichiers,
    async lister(): Promise<JournalAppareil[]> {
      return [...fichiers]
        .sort(([a], [b]) => (a < b ? -1 : 1))
        .map(([appareil, noms]) => ({
          appareil,
          fichiers: [...noms.keys()].sort().map((nom) => ({ nom, pret: true })),
        }));
    },
    async lire(appareil, nom) {
      const texte = fichiers.get(appareil)?.get(nom);
      if (texte === undefined) throw new Error(`absent : ${nom}`);
      return texte;
    },
    async ecrire(appareil, nom, texte) {
      if (!fichiers.has(appareil)) fichiers.set(appareil, new Map());
      fichiers.get(appareil)!.set(nom, texte);
    },
    async supprimer(appareil, noms) {
      let n = 0;
      for (const nom of noms) if (fichiers.get(appareil)?.delete(nom)) n++;
      return n;
    },
    async empreinte() {
      return "";
    },
  };
}

// Writes another device's operations into the journal as that device would.
async function deposer(
  transport: TransportJournal,
  appareil: string,
  ops: readonly Operation[],
  prefixe: string,
  opsParFichier = Infinity,
): Promise<number> {
  const tranches: Operation[][] = [];
  for (let i = 0; i < ops.length; i += Math.min(opsParFichier, ops.length))
    tranches.push(ops.slice(i, i + opsParFichier));
  let n = 0;
  for (const [k, tranche] of tranches.entries()) {
    const textes = textesDePaquets(tranche, {
      appareil,
      nom: appareil,
      ecrit: new Date(T0).toISOString(),
    });
    for (const [index, texte] of textes.entries()) {
      await transport.ecrire(
        appareil,
        nomDePaquet(`${prefixe}${String(k).padStart(4, "0")}`, index),
        texte,
      );
      n++;
    }
  }
  return n;
}

interface Chemin {
  nom: string;
  transport: TransportJournal;
  base: () => Promise<BaseLien>;
}

// The same number of rows written straight into a fresh base, without the
// journal: what a pull costs at the least once its rows must be stored.
async function stockerSeul(chemin: Chemin, n: number): Promise<number> {
  const base = await chemin.base();
  const ecritures: WriteOp[] = puts(n).map((op) => {
    const row = (op as { row: Ligne }).row;
    return {
      kind: "put",
      table: "cards",
      row: { ...row, id: `seule-${String(row.id)}` },
    };
  });
  const debut = performance.now();
  for (let i = 0; i < ecritures.length; i += 10_000)
    await base.appliquer(ecritures.slice(i, i + 10_000));
  return ms(debut);
}

function lien(
  moi: string,
  chemin: Chemin,
  base: BaseLien,
  seuilCompaction?: number,
) {
  return new DeviceLink({
    moi: { id: moi, nom: moi },
    transport: chemin.transport,
    base,
    catalogue: CATALOGUE,
    presence: false,
    ...(seuilCompaction === undefined ? {} : { seuilCompaction }),
  });
}

async function lireTout(
  transport: TransportJournal,
  appareil: string,
): Promise<string[]> {
  const journal = (await transport.lister()).find(
    (j) => j.appareil === appareil,
  );
  const textes: string[] = [];
  for (const fichier of journal?.fichiers ?? [])
    textes.push(await transport.lire(appareil, fichier.nom));
  return textes;
}

async function mesurer(chemin: Chemin): Promise<void> {
  const etiquette = `[${chemin.nom}]`;

  // Pull and merge of 100,000 operations from another device.
  const cent = puts(100_000);
  const fichiers = await deposer(
    chemin.transport,
    "B",
    cent,
    "20260105T080000000Z-tirage",
  );
  let debut = performance.now();
  const textes = await lireTout(chemin.transport, "B");
  const lecture = ms(debut);
  debut = performance.now();
  for (const texte of textes) JSON.parse(texte);
  const analyse = ms(debut);
  const stockage = await stockerSeul(chemin, 100_000);
  const a = lien("A", chemin, await chemin.base());
  debut = performance.now();
  const bilan = await a.tirer();
  const tirage = ms(debut);
  if (bilan.appliquees !== 100_000)
    throw new Error(`tirage incomplet : ${JSON.stringify(bilan)}`);
  console.log(
    `${etiquette} tirage de 100 000 opérations (${fichiers} paquets) : ${f(tirage)} (cible ≤ 1 000 ms, ${rapport(tirage, 1000)}) | ` +
      `lecture seule des paquets ${f(lecture)} + JSON.parse ${f(analyse)} + écriture seule des lignes ${f(stockage)} → ` +
      `tirage / (lecture + analyse + écriture) ${rapport(tirage, lecture + analyse + stockage)}`,
  );

  // Write-out of 10,000 operations recorded on this device.
  const c = lien("C", chemin, await chemin.base());
  const dixMille: WriteOp[] = puts(10_000).map((op) => ({
    kind: "put",
    table: "cards",
    row: (op as { row: Ligne }).row,
  }));
  debut = performance.now();
  await c.noterEcritures(dixMille);
  const enregistrement = ms(debut);
  debut = performance.now();
  const ecrites = await c.vider();
  const envoi = ms(debut);
  if (ecrites !== 10_000) throw new Error(`envoi incomplet : ${ecrites}`);
  const texteSeul = textesDePaquets(puts(10_000), {
    appareil: "C",
    nom: "C",
    ecrit: "",
  });
  debut = performance.now();
  for (const [i, texte] of texteSeul.entries())
    await chemin.transport.ecrire("D", `${i}.zst`, texte);
  const ecritureSeule = ms(debut);
  console.log(
    `${etiquette} envoi de 10 000 opérations : ${f(envoi)} (cible ≤ 200 ms, ${rapport(envoi, 200)}) | ` +
      `écriture seule du même texte ${f(ecritureSeule)} → ${rapport(envoi, ecritureSeule)} | enregistrement (tampon persisté) ${f(enregistrement)}`,
  );

  // Compaction of 150 files of 1,000 operations over 20,000 keys.
  const e = lien("E", chemin, await chemin.base(), 149);
  const propres = puts(150_000, 20_000);
  await deposer(
    chemin.transport,
    "E",
    propres,
    "20260105T090000000Z-compac",
    1_000,
  );
  debut = performance.now();
  const lus = await lireTout(chemin.transport, "E");
  for (const texte of lus) JSON.parse(texte);
  const lectureCompaction = ms(debut);
  debut = performance.now();
  const supprimes = await e.compacter();
  const compaction = ms(debut);
  const restants = (await chemin.transport.lister()).find(
    (j) => j.appareil === "E",
  )?.fichiers.length;
  if (supprimes !== 150)
    throw new Error(`compaction incomplète : ${supprimes}`);
  console.log(
    `${etiquette} compaction de 150 fichiers de 1 000 opérations (20 000 clés) : ${f(compaction)} → ${restants} fichier(s) | ` +
      `lecture + JSON.parse des 150 fichiers ${f(lectureCompaction)} → ${rapport(compaction, lectureCompaction)}`,
  );
}

test("device link benchmark", { timeout: 3_600_000 }, async () => {
  const warn = console.warn;
  console.warn = () => undefined;
  try {
    await mesurer({
      nom: "moteur seul",
      transport: journalEnMemoire(),
      base: async () => new BaseEnMemoire(CATALOGUE),
    });

    const hote = await demarrerHote();
    try {
      const coffre = join(hote.dossier, "coffre");
      mkdirSync(coffre);
      await openVault(coffre);
      await mesurer({
        nom: "hôte et SQLite",
        transport: transportDuCoffre(),
        base: async () => {
          const magasin = creerMagasin();
          await magasin.charger(creerBackendSqlite());
          return baseDuMagasin(magasin);
        },
      });
    } finally {
      await hote.arreter();
    }
  } finally {
    console.warn = warn;
  }
});
