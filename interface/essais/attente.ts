// Waits, a few milliseconds at a time (two seconds at most), for what a
// store or another window does on its own time; fails the test if it never
// comes.
import { expect } from "vitest";

export async function attendreQue(condition: () => boolean): Promise<void> {
  for (let i = 0; i < 400 && !condition(); i++) await new Promise((r) => setTimeout(r, 5));
  expect(condition()).toBe(true);
}
