// Windows of the same interface: a route window takes its route as its
// address; a language chosen in one window reloads the others.
import { expect, test } from "../hote";

test("a route window shows its route's address", async ({ page, hote }) => {
  const jeton = new URL(hote.adresse).hash;
  await page.goto(`${hote.origine}/?fenetre=route&chemin=${encodeURIComponent("/qcm?serie=s1")}${jeton}`);
  await expect(page.getByRole("heading", { name: "Où ranger tes cours ?" })).toBeVisible();
  expect(new URL(page.url()).pathname + new URL(page.url()).search).toBe("/qcm?serie=s1");
});

test("a route window whose path names another host is the main window", async ({ page, hote }) => {
  const jeton = new URL(hote.adresse).hash;
  for (const chemin of ["//exemple.org/x", "/\\exemple.org/x"]) {
    await page.goto(`${hote.origine}/?fenetre=route&chemin=${encodeURIComponent(chemin)}${jeton}`);
    await expect(page.getByRole("heading", { name: "Où ranger tes cours ?" })).toBeVisible();
    expect(new URL(page.url()).origin).toBe(hote.origine);
    expect(new URL(page.url()).searchParams.get("fenetre")).toBe("route");
  }
});

test("a language chosen in another window reloads this one", async ({ context, page, hote }) => {
  await page.goto(hote.adresse);
  await expect(page.getByRole("heading", { name: "Où ranger tes cours ?" })).toBeVisible();
  const autre = await context.newPage();
  await autre.goto(hote.origine);
  await autre.evaluate(() => localStorage.setItem("orbilane.langue", "en"));
  await expect(page.getByRole("heading", { name: "Where should your courses go?" })).toBeVisible();
  await expect(page.locator("html")).toHaveAttribute("lang", "en");
});
