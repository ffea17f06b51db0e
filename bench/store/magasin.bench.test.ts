// Store benchmark against the real host: loading a synthetic vault until
// "ready", against the `sqlite3` shell dumping the same tables as JSON;
// single-write latency; a bulk of 10,000 writes. Figures, not pass/fail.
// Run with bench/store/run; BENCH_TOURS loads of each vault (default 3), the
// best one kept. The machine may be shared: besides wall times, the CPU time
// of each process (this one, the host, the sqlite3 shell) is printed. Each
// round also reads the same tables as db_query's row objects (the form the
// store loaded before it used db_query_compact), to show that form's share
// under the same conditions.

import { mkdirSync, readFileSync } from "node:fs";
import { spawnSync } from "node:child_process";
import { join } from "node:path";
import { demarrerHote } from "../../interface/essais/hoteEssai";
import { setVaultRoot } from "../../interface/hote/reglagesLocaux";
import { stockageLocalNeuf } from "../../interface/essais/coffreEssai";
import { dbQuery } from "../../interface/hote/commandesHote";
import { LIGNES_PAR_LECTURE } from "../../interface/store/backendSqlite";
import { CATALOGUE, type Row } from "../../interface/store/catalogue";
import { decoderLigne } from "../../interface/store/codecs";
import { ETENDUES_SQL, selectAllSql } from "../../interface/store/instructions";
import { creerMagasin, ouvrirMagasin } from "../../interface/store/localDB";
import { genererCoffre, idSynthetique, TAILLES } from "./genererCoffre";

const ms = (debut: number) => performance.now() - debut;
const f = (n: number) => n.toFixed(0).padStart(7);

// Fields of /proc/PID/stat after the command name: utime, stime, cutime,
// cstime in clock ticks (100 per second).
function tempsCpu(pid: number | "self", enfants = false): number {
  const champs = readFileSync(`/proc/${pid}/stat`, "utf8")
    .split(") ")[1]!
    .split(" ");
  const [u, s] = enfants ? [13, 14] : [11, 12];
  return (Number(champs[u]) + Number(champs[s])) * 10;
}
const cpuIci = () => {
  const u = process.cpuUsage();
  return (u.user + u.system) / 1000;
};

function dumpSqlite3(fichier: string): { mur: number; cpu: number } {
  const sql =
    ".mode json\n" +
    CATALOGUE.map((s) => `SELECT * FROM "${s.table}";`).join("\n");
  const cpu = tempsCpu("self", true);
  const debut = performance.now();
  const r = spawnSync("sqlite3", [fichier], {
    input: sql,
    stdio: ["pipe", "ignore", "inherit"],
  });
  if (r.status !== 0) throw new Error("sqlite3 en échec");
  return { mur: ms(debut), cpu: tempsCpu("self", true) - cpu };
}

// A window starts with an empty heap: each timed load starts after a full
// collection of what the previous one left (bench/store/run exposes gc).
const collecter = (globalThis as { gc?: () => void }).gc ?? (() => {});

// Every table read as row objects, in the same rowid ranges, two reads in
// flight, decoded and put in maps.
async function chargerEnObjets(): Promise<Map<string, Row>[]> {
  const etendues = new Map(
    (
      await dbQuery<{ t: string; a: number | null; b: number | null }>(
        ETENDUES_SQL,
      )
    ).map((e) => [e.t, e]),
  );
  const lectures = CATALOGUE.flatMap((spec) => {
    const { a, b } = etendues.get(spec.table) ?? { a: null, b: null };
    if (a === null || b === null) return [];
    const parts = Math.ceil((b - a + 1) / LIGNES_PAR_LECTURE);
    const largeur = Math.ceil((b - a + 1) / parts);
    return Array.from({ length: parts }, (_, k) => ({
      spec,
      debut: a + k * largeur,
      fin: k === parts - 1 ? b : a + (k + 1) * largeur - 1,
    }));
  });
  const cartes = new Map(
    CATALOGUE.map((s) => [s.table, new Map<string, Row>()]),
  );
  let suivante = 0;
  const lecteur = async () => {
    while (suivante < lectures.length) {
      const { spec, debut, fin } = lectures[suivante++]!;
      const lignes = await dbQuery(
        `${selectAllSql(spec)} WHERE rowid BETWEEN ? AND ? ORDER BY rowid`,
        [debut, fin],
      );
      const carte = cartes.get(spec.table)!;
      for (const brute of lignes) {
        const ligne = decoderLigne(spec, brute);
        carte.set(ligne.id, ligne);
      }
    }
  };
  await Promise.all([lecteur(), lecteur()]);
  return [...cartes.values()];
}

test("store benchmark", { timeout: 3_600_000 }, async () => {
  const hote = await demarrerHote();
  try {
    const tailles = (process.env.BENCH_TAILLES ?? "moyen,grand").split(",");
    for (const nom of tailles) {
      const taille = TAILLES[nom];
      if (!taille) throw new Error(`taille inconnue ${nom}`);
      const coffre = join(hote.dossier, `coffre-${nom}`);
      mkdirSync(coffre, { recursive: true });
      stockageLocalNeuf();
      setVaultRoot(coffre);
      const vide = creerMagasin();
      await ouvrirMagasin(vide);
      const debutGeneration = performance.now();
      genererCoffre(join(coffre, "orbilane.db"), taille);
      const generation = ms(debutGeneration);

      const tours = Number(process.env.BENCH_TOURS ?? 3);
      let meilleur = { pret: Infinity, base: Infinity, objets: Infinity };
      let magasin = creerMagasin();
      for (let tour = 1; tour <= tours; tour++) {
        const base = dumpSqlite3(join(coffre, "orbilane.db"));
        magasin.fermerPont();
        magasin = creerMagasin();
        collecter();
        const cpuObjets = { node: cpuIci(), hote: tempsCpu(hote.pid) };
        const debutObjets = performance.now();
        const lignesObjets = (await chargerEnObjets()).reduce(
          (n, t) => n + t.size,
          0,
        );
        const objets = ms(debutObjets);
        const cpuObjetsFin = {
          node: cpuIci() - cpuObjets.node,
          hote: tempsCpu(hote.pid) - cpuObjets.hote,
        };
        collecter();
        const cpuNode = cpuIci();
        const cpuHote = tempsCpu(hote.pid);
        const debut = performance.now();
        const etat = await ouvrirMagasin(magasin);
        const pret = ms(debut);
        const cpu = {
          node: cpuIci() - cpuNode,
          hote: tempsCpu(hote.pid) - cpuHote,
        };
        if (etat.status !== "ready") throw new Error(JSON.stringify(etat));
        const lignes = CATALOGUE.reduce(
          (n, s) => n + magasin.localDB.tableSync(s.table).size,
          0,
        );
        console.log(
          `[${nom}] tour ${tour} : ${lignes} lignes (génération ${f(generation)} ms) | initLocalDB → ready ${f(pret)} ms (CPU ici ${f(cpu.node)} + hôte ${f(cpu.hote)} ms) | sqlite3 -json ${f(base.mur)} ms (CPU ${f(base.cpu)} ms) | rapport ${(pret / base.mur).toFixed(2)}×`,
        );
        console.log(
          `[${nom}] tour ${tour} : les mêmes tables lues en objets (db_query) ${f(objets)} ms (CPU ici ${f(cpuObjetsFin.node)} + hôte ${f(cpuObjetsFin.hote)} ms), ${lignesObjets} lignes`,
        );
        meilleur = {
          pret: Math.min(meilleur.pret, pret),
          base: Math.min(meilleur.base, base.mur),
          objets: Math.min(meilleur.objets, objets),
        };
      }
      console.log(
        `[${nom}] meilleurs de ${tours} : initLocalDB → ready ${f(meilleur.pret)} ms | sqlite3 -json ${f(meilleur.base)} ms | rapport ${(meilleur.pret / meilleur.base).toFixed(2)}× | lecture en objets (db_query) ${f(meilleur.objets)} ms`,
      );

      const n = 200;
      let debutEcritures = performance.now();
      for (let i = 0; i < n; i++) {
        magasin.localUpsert("decks", `bench-${i}`, { name: `d${i}` });
        await magasin.flushLocalWrites();
      }
      const unitaire = ms(debutEcritures) / n;
      debutEcritures = performance.now();
      await magasin.withBulkWrites(() => {
        for (let i = 0; i < 10_000; i++)
          magasin.localUpsert("cards", `masse-${i}`, {
            note_id: idSynthetique("n", 0),
            state: "new",
          });
      });
      await magasin.flushLocalWrites();
      const masse = ms(debutEcritures);
      console.log(
        `[${nom}] écriture unitaire jusqu'à SQLite ${unitaire.toFixed(2)} ms | masse de 10 000 écritures ${f(masse)} ms`,
      );
      vide.fermerPont();
      magasin.fermerPont();
    }
  } finally {
    await hote.arreter();
  }
});
