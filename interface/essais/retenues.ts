// Requests to the real host held back, to make a change come at a chosen
// step of a longer task: the request waits before it reaches the host (or,
// with `reponse`, once the host answered, before its caller gets the answer)
// until the test lets it go. One spy on `fetch` serves every hold of a test;
// `vi.restoreAllMocks()` removes it.
import { vi } from "vitest";

export interface Retenue {
  // Resolves once the request is held.
  arrivee: Promise<void>;
  liberer(): void;
}

interface Regle {
  cmd: string;
  filtre: (corps: string) => boolean;
  reponse: boolean;
  prise: boolean;
  atteinte: () => void;
  liberation: Promise<void>;
}

let regles: Regle[] = [];

// Holds the first request of `cmd` whose body passes `filtre`.
export function retenir(
  cmd: string,
  options: { filtre?: (corps: string) => boolean; reponse?: boolean } = {},
): Retenue {
  if (!vi.isMockFunction(globalThis.fetch)) {
    regles = [];
    const envoyer = globalThis.fetch;
    vi.spyOn(globalThis, "fetch").mockImplementation(async (adresse, init) => {
      const corps = typeof init?.body === "string" ? init.body : "";
      const regle = regles.find((r) => !r.prise && corps.includes(`"cmd":"${r.cmd}"`) && r.filtre(corps));
      if (!regle) return envoyer(adresse, init);
      regle.prise = true;
      if (!regle.reponse) {
        regle.atteinte();
        await regle.liberation;
        return envoyer(adresse, init);
      }
      const reponse = await envoyer(adresse, init);
      regle.atteinte();
      await regle.liberation;
      return reponse;
    });
  }
  let atteinte!: () => void;
  const arrivee = new Promise<void>((r) => (atteinte = r));
  let liberer!: () => void;
  const liberation = new Promise<void>((r) => (liberer = r));
  regles.push({
    cmd,
    filtre: options.filtre ?? (() => true),
    reponse: options.reponse ?? false,
    prise: false,
    atteinte,
    liberation,
  });
  return { arrivee, liberer };
}
