import { mkdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { expect, test } from "../hote";

// The page's own calls through the loopback bridge, with the token it took
// from its address.
test("la page écrit un fichier, le relit par plages et le liste", async ({ page, hote }) => {
  const coffre = join(hote.maison, "Orbilane");
  mkdirSync(coffre, { recursive: true });
  await page.goto(hote.adresse);
  const resultat = await page.evaluate(async (coffre) => {
    const jeton = localStorage.getItem("orbilane.jeton") ?? "";
    const appeler = async (cmd: string, args: Record<string, unknown>) => {
      const r = await fetch("/__invoke", {
        method: "POST",
        headers: { "Content-Type": "application/json", "X-Orbilane-Jeton": jeton },
        body: JSON.stringify({ cmd, args }),
      });
      return (await r.json()) as { ok?: unknown; err?: string };
    };
    await appeler("vault_open", { root: coffre });
    const octets = new Uint8Array(200_000).map((_, i) => i % 251);
    const ecrit = await fetch("/__ecrire?rel=" + encodeURIComponent("Cours/L1/poly é.bin"), {
      method: "POST",
      headers: { "X-Orbilane-Jeton": jeton },
      body: octets,
    }).then((r) => r.json() as Promise<{ ok?: string; err?: string }>);
    const adresse = (await appeler("adresse_fichier", { chemin: ecrit.ok })).ok as string;
    const plage = await fetch(adresse, { headers: { Range: "bytes=1000-1009" } });
    const morceau = [...new Uint8Array(await plage.arrayBuffer())];
    const liste = (await appeler("vault_list", { rel: "Cours/L1" })).ok;
    const petit = await appeler("vault_write", { rel: "Cours/L1/petit.txt", bytes: [104, 105] });
    return { ecrit, statut: plage.status, contentRange: plage.headers.get("content-range"), morceau, liste, petit };
  }, coffre);
  expect(resultat.ecrit.ok).toBe(join(coffre, "Cours", "L1", "poly é.bin"));
  expect(resultat.statut).toBe(206);
  expect(resultat.contentRange).toBe("bytes 1000-1009/200000");
  expect(resultat.morceau).toEqual(Array.from({ length: 10 }, (_, i) => (1000 + i) % 251));
  expect(resultat.liste).toEqual([{ name: "poly é.bin", isDir: false }]);
  expect(readFileSync(join(coffre, "Cours", "L1", "petit.txt"), "utf8")).toBe("hi");
  expect(readFileSync(join(coffre, "Cours", "L1", "poly é.bin")).length).toBe(200_000);
});

test("deux pages échangent un message du pont, jamais renvoyé à l'émettrice", async ({ browser, hote }) => {
  const contexte = await browser.newContext();
  const [a, b] = [await contexte.newPage(), await contexte.newPage()];
  for (const page of [a, b]) {
    await page.goto(hote.adresse);
    await page.evaluate(async () => {
      const jeton = localStorage.getItem("orbilane.jeton") ?? "";
      const socket = new WebSocket(`ws://${location.host}/__events?jeton=${jeton}`);
      const recus: string[] = [];
      (window as unknown as { recus: string[]; socket: WebSocket }).recus = recus;
      (window as unknown as { recus: string[]; socket: WebSocket }).socket = socket;
      socket.addEventListener("message", (e) => recus.push(String(e.data)));
      await new Promise((ok) => socket.addEventListener("open", ok));
    });
  }
  await a.evaluate(() =>
    (window as unknown as { socket: WebSocket }).socket.send(
      JSON.stringify({ nom: "orbilane:pont", charge: { de: "a" } }),
    ),
  );
  await expect
    .poll(() => b.evaluate(() => (window as unknown as { recus: string[] }).recus))
    .toEqual([JSON.stringify({ nom: "orbilane:pont", charge: { de: "a" } })]);
  // A round trip from b proves a is listening; a never saw its own message.
  await b.evaluate(() => (window as unknown as { socket: WebSocket }).socket.send("retour"));
  await expect.poll(() => a.evaluate(() => (window as unknown as { recus: string[] }).recus)).toEqual(["retour"]);
  await contexte.close();
});
