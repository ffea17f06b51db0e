import { expect, test } from "../hote";

test("la page parle à l'hôte par le pont local", async ({ page, hote }) => {
  await page.goto(hote.adresse);
  // With a fresh home the host remembers no vault: the page asked it, and
  // shows the set-up screen.
  await expect(
    page.getByRole("heading", { name: "Où ranger tes cours ?" }),
  ).toBeVisible();
  // The token leaves the address bar but stays for reloads of this tab.
  expect(new URL(page.url()).hash).not.toContain("jeton");
  await page.reload();
  await expect(
    page.getByRole("heading", { name: "Où ranger tes cours ?" }),
  ).toBeVisible();
});

test("une route de l'interface charge la page unique", async ({
  page,
  hote,
}) => {
  const reponse = await page.goto(`${hote.origine}/planning`);
  expect(reponse?.status()).toBe(200);
  expect(reponse?.headers()["content-security-policy"]).toContain(
    "object-src 'none'",
  );
  // Without the token the single page still loads, and says how to reach
  // the host instead of keeping data of its own in the browser.
  await expect(
    page.getByRole("heading", { name: "Page non reliée à Orbilane" }),
  ).toBeVisible();
});

test("une page d'une autre origine ne peut pas appeler l'hôte", async ({
  page,
  hote,
}) => {
  await page.goto("about:blank");
  const jeton = new URL(hote.adresse).hash.replace("#jeton=", "");
  const resultat = await page.evaluate(
    async ({ origine, jeton }) => {
      try {
        const r = await fetch(`${origine}/__invoke`, {
          method: "POST",
          headers: {
            "Content-Type": "application/json",
            "X-Orbilane-Jeton": jeton,
          },
          body: JSON.stringify({ cmd: "db_batch", args: { stmts: [] } }),
        });
        return `statut ${r.status}`;
      } catch {
        return "refusé";
      }
    },
    { origine: hote.origine, jeton },
  );
  expect(resultat).toBe("refusé");
});
