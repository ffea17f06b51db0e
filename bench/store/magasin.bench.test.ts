// Store benchmark against the real host: loading a synthetic vault until
// "ready", against the `sqlite3` shell dumping the same tables as JSON;
// single-write latency; a bulk of 10,000 writes. Figures, not pass/fail.
// Run with bench/store/run.

import { mkdirSync } from "node:fs";
import { spawnSync } from "node:child_process";
import { join } from "node:path";
import { demarrerHote } from "../../interface/tests/hoteEssai";
import {
  definirStockageLocal,
  setVaultRoot,
} from "../../interface/shell/reglagesLocaux";
import { CATALOGUE } from "../../interface/store/catalogue";
import { creerMagasin, ouvrirMagasin } from "../../interface/store/localDB";
import { genererCoffre, TAILLES } from "./genererCoffre";

const ms = (debut: number) => performance.now() - debut;
const f = (n: number) => n.toFixed(0).padStart(7);

function reglages() {
  const valeurs = new Map<string, string>();
  definirStockageLocal({
    getItem: (c) => valeurs.get(c) ?? null,
    setItem: (c, v) => void valeurs.set(c, v),
    removeItem: (c) => void valeurs.delete(c),
  });
}

function dumpSqlite3(fichier: string): number {
  const sql =
    ".mode json\n" +
    CATALOGUE.map((s) => `SELECT * FROM "${s.table}";`).join("\n");
  const debut = performance.now();
  const r = spawnSync("sqlite3", [fichier], {
    input: sql,
    stdio: ["pipe", "ignore", "inherit"],
  });
  if (r.status !== 0) throw new Error("sqlite3 en échec");
  return ms(debut);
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
      reglages();
      setVaultRoot(coffre);
      const vide = creerMagasin();
      await ouvrirMagasin(vide);
      const debutGeneration = performance.now();
      genererCoffre(join(coffre, "orbilane.db"), taille);
      const generation = ms(debutGeneration);

      const base = dumpSqlite3(join(coffre, "orbilane.db"));
      const magasin = creerMagasin();
      const debut = performance.now();
      const etat = await ouvrirMagasin(magasin);
      const pret = ms(debut);
      if (etat.status !== "ready") throw new Error(JSON.stringify(etat));
      const lignes = CATALOGUE.reduce(
        (n, s) => n + magasin.localDB.getAllSync(s.table).length,
        0,
      );
      console.log(
        `[${nom}] ${lignes} lignes (génération ${f(generation)} ms) | initLocalDB → ready ${f(pret)} ms | sqlite3 -json ${f(base)} ms | rapport ${(pret / base).toFixed(2)}×`,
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
            note_id: "n0",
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
