// The image-key repair on a vault database, through the real host.
import { expect, it, vi } from "vitest";
import { sqlite3 } from "../essais/hoteEssai";
import { dossierDeCoffre, hoteDuFichier, ouvrirLeMagasin } from "../essais/coffreEssai";
import { reparerLesClesDImages } from "./reparationImages";
import { ecouterChangement, flushLocalWrites } from "../store/localDB";

const hote = hoteDuFichier();

it("gives old notes their image keys back, once, and leaves deleted notes alone", async () => {
  const { coffre, base } = dossierDeCoffre(hote(), "coffre");
  const ancien = JSON.stringify({ front: '<img src="/Users/lea/Vantrel/_Images/a1.png">', back: "dos" });
  sqlite3(
    base,
    `CREATE TABLE "notes" ("id" TEXT PRIMARY KEY, "type", "fields", "updated_at", "deleted_at");
     INSERT INTO "notes" VALUES ('vieille', 'basic', '${ancien}', '2024-01-01T00:00:00.000Z', NULL);
     INSERT INTO "notes" VALUES ('effacee', 'basic', '${ancien}', '2024-01-01T00:00:00.000Z', '2024-02-01T00:00:00.000Z');
     INSERT INTO "notes" VALUES ('propre', 'basic', '{"front":"<p>x</p>"}', '2024-01-01T00:00:00.000Z', NULL);`,
  );
  await ouvrirLeMagasin(coffre);

  const journal = vi.spyOn(console, "info").mockImplementation(() => {});
  let changements = 0;
  const arreter = ecouterChangement(() => changements++);
  expect(await reparerLesClesDImages()).toBe(1);
  await flushLocalWrites();
  arreter();

  const lignes = sqlite3(base, `SELECT id, fields, updated_at FROM notes ORDER BY id`);
  const champs = Object.fromEntries(lignes.map((l) => [l.id, JSON.parse(String(l.fields))]));
  expect(champs.vieille).toEqual({ front: '<img data-mkey="img:a1.png">', back: "dos" });
  expect(champs.effacee).toEqual(JSON.parse(ancien));
  expect(lignes.find((l) => l.id === "propre")?.updated_at).toBe("2024-01-01T00:00:00.000Z");
  expect(journal).toHaveBeenCalledWith("[images] 1 note(s) remise(s) sur leur clé d'image");
  expect(changements).toBeGreaterThanOrEqual(1);
  // Nothing left to repair the second time.
  expect(await reparerLesClesDImages()).toBe(0);
});
