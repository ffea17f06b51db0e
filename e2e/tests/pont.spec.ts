import { expect, test } from "../hote";

test("la page reçoit la réponse de l'hôte par le pont local", async ({ page, hote }) => {
  await page.goto(hote.adresse);
  const reponse = page.getByTestId("reponse-hote");
  await expect(reponse).toHaveAttribute("data-etat", "reponse");
  await expect(reponse).toContainText("Réponse de l'hôte : ");
  await expect(page.getByText("Transport : local")).toBeVisible();
  // The token leaves the address bar but stays for reloads of this tab.
  expect(new URL(page.url()).hash).not.toContain("jeton");
  await page.reload();
  await expect(page.getByTestId("reponse-hote")).toHaveAttribute("data-etat", "reponse");
});

test("une route de l'interface charge la page unique", async ({ page, hote }) => {
  const reponse = await page.goto(`${hote.origine}/planning`);
  expect(reponse?.status()).toBe(200);
  expect(reponse?.headers()["content-security-policy"]).toContain("object-src 'none'");
  await expect(page.locator("#root")).toBeAttached();
  // Without the token the page has no host to talk to.
  await expect(page.getByTestId("reponse-hote")).toContainText("hôte indisponible");
});

test("une page d'une autre origine ne peut pas appeler l'hôte", async ({ page, hote }) => {
  await page.goto("about:blank");
  const jeton = new URL(hote.adresse).hash.replace("#jeton=", "");
  const resultat = await page.evaluate(
    async ({ origine, jeton }) => {
      try {
        const r = await fetch(`${origine}/__invoke`, {
          method: "POST",
          headers: { "Content-Type": "application/json", "X-Orbilane-Jeton": jeton },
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
