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
import type { BaseLien, TransportJournal } from "../../interface/link/contrats";
import { DeviceLink } from "../../interface/link/lienAppareil";
import type { Ligne, WriteOp } from "../../interface/link/operations";
import { textesDePaquets } from "../../interface/link/paquets";
import { transportDuCoffre } from "../../interface/link/transportHote";
import { deposer, journalEnMemoire, puts } from "./operationsSynthetiques";

const CATALOGUE = catalogueDuMagasin();

const ms = (debut: number) => performance.now() - debut;
const f = (n: number) => `${n.toFixed(0).padStart(6)} ms`;
const rapport = (a: number, b: number) => `${(a / b).toFixed(2)}×`;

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
