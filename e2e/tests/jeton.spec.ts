// Pages of the loopback shell and its token: another tab of the program's
// address reaches the same host; a page without a token the host takes says
// how to connect and never starts a store of the browser's own.
import type { Page } from "@playwright/test";
import { expect, lancerHote, test } from "../hote";

// The browser-only store's database (the request cache may exist: it holds
// no vault data).
async function storeDuNavigateur(page: Page): Promise<boolean> {
  return page.evaluate(async () =>
    (await indexedDB.databases()).some((base) => base.name === "vantrel-local"),
  );
}

test("a second tab on the bare address reaches the same host", async ({
  context,
  page,
  hote,
}) => {
  await page.goto(hote.adresse);
  await expect(
    page.getByRole("heading", { name: "Où ranger tes cours ?" }),
  ).toBeVisible();
  const autre = await context.newPage();
  await autre.goto(hote.origine);
  // The vault chooser is the host's answer: no vault is open yet.
  await expect(
    autre.getByRole("heading", { name: "Où ranger tes cours ?" }),
  ).toBeVisible();
  expect(new URL(autre.url()).hash).not.toContain("jeton");
  expect(await storeDuNavigateur(autre)).toBe(false);
});

test.describe("a page the program did not open", () => {
  for (const { cas, suffixe } of [
    { cas: "without a token", suffixe: "/" },
    {
      cas: "with a token of an earlier run",
      suffixe: "/#jeton=0123456789abcdef",
    },
  ]) {
    test(`${cas}: says to open the printed address, starts no store of its own`, async ({
      page,
      hote,
    }) => {
      await page.goto(hote.origine + suffixe);
      await expect(
        page.getByRole("heading", { name: "Page non reliée à Orbilane" }),
      ).toBeVisible();
      await expect(page.getByText("Base locale inaccessible")).toHaveCount(0);
      expect(await storeDuNavigateur(page)).toBe(false);
      expect(
        await page.evaluate(() => localStorage.getItem("orbilane.jeton")),
      ).toBeNull();
      expect(new URL(page.url()).hash).not.toContain("jeton");

      // The printed address connects the same tab at once.
      await page.goto(hote.adresse);
      await expect(
        page.getByRole("heading", { name: "Où ranger tes cours ?" }),
      ).toBeVisible();
    });
  }
});

test("a restart keeps the address, and so the page's own settings", async ({
  page,
}) => {
  // Away from the usual ports, which a program started meanwhile could take.
  const habituel = {
    ORBILANE_PORT_ESSAI: String(50000 + (process.pid % 2000) * 3),
  };
  const premier = await lancerHote(() => habituel);
  await page.goto(premier.hote.adresse);
  await page.getByRole("button", { name: "Passer en sombre" }).click();
  await premier.arreter();

  const second = await lancerHote(() => habituel);
  try {
    expect(second.hote.origine).toBe(premier.hote.origine);
    await page.goto(second.hote.adresse);
    await expect(
      page.getByRole("heading", { name: "Où ranger tes cours ?" }),
    ).toBeVisible();
    await expect(
      page.getByRole("button", { name: "Passer en clair" }),
    ).toBeVisible();
  } finally {
    await second.arreter();
  }
});
