import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { demarrerHote, type HoteEssai } from "../essais/hoteEssai";
import { connecterHoteLocal, invoke, isDesktop, JETON_REFUSE, oublierTransport, sansJeton } from "./invoke";

describe("invoke sans hôte", () => {
  it("rejette par un texte quand aucun transport n'existe", async () => {
    oublierTransport();
    expect(isDesktop()).toBe(false);
    await expect(invoke("db_query", { sql: "SELECT 1", params: [] })).rejects.toBe("hôte indisponible");
  });
});

describe("invoke par le pont local de l'hôte réel", () => {
  let hote: HoteEssai;
  beforeAll(async () => {
    hote = await demarrerHote();
    connecterHoteLocal(hote.adresse);
  });
  afterAll(async () => {
    oublierTransport();
    await hote.arreter();
  });

  it("transmet les échecs de l'hôte comme des textes simples", async () => {
    expect(isDesktop()).toBe(true);
    const cas: Array<[string, Record<string, unknown>, string]> = [
      ["db_query", { sql: "SELECT 1", params: [] }, "vault non ouvert"],
      ["db_batch", { stmts: [] }, "vault non ouvert"],
      ["inconnue", {}, "command inconnue not found"],
    ];
    for (const [cmd, args, texte] of cas) {
      const raison: unknown = await invoke(cmd, args).then(
        () => "réussi",
        (r: unknown) => r,
      );
      expect(typeof raison).toBe("string");
      expect(raison).toBe(texte);
    }
    await expect(invoke("db_query", { sql: 1, params: [] })).rejects.toMatch(/^invalid args `sql`/);
  });

  it("rejette un jeton faux sans réponse de commande", async () => {
    const faux = hote.adresse.replace(/jeton=[0-9a-f]+/, "jeton=0000");
    connecterHoteLocal(faux);
    await expect(invoke("db_batch", { stmts: [] })).rejects.toBe("jeton manquant ou faux");
    connecterHoteLocal(hote.adresse);
  });

  it("oublie un jeton refusé : les appels suivants échouent sans rien envoyer", async () => {
    connecterHoteLocal(hote.adresse.replace(/jeton=[0-9a-f]+/, "jeton=0000"));
    expect(sansJeton()).toBe(false);
    await expect(invoke("db_batch", { stmts: [] })).rejects.toBe(JETON_REFUSE);
    expect(sansJeton()).toBe(true);
    await expect(invoke("vault_current", {})).rejects.toBe(JETON_REFUSE);
    connecterHoteLocal(hote.adresse);
    await expect(invoke("vault_current", {})).resolves.toBeNull();
  });

  it("refuse une adresse sans jeton", () => {
    expect(() => connecterHoteLocal("http://127.0.0.1:1/")).toThrow("adresse sans jeton");
  });
});
