// The file names a deck file gives its images: readable names taken from the
// media keys, unique within one file, the same key always the same name.

import { safeName } from "../../hote/nomsDeFichiers";

const EXTENSION = /\.[A-Za-z0-9]{2,5}$/;
const ESSAIS_MAX = 499;

function decoder(segment: string): string {
  try {
    return decodeURIComponent(segment);
  } catch {
    return segment;
  }
}

export function nomDeMedia(cle: string): string {
  const segment = cle.split("/").pop() ?? "";
  const nom = safeName(decoder(segment).replace(/^local:/, ""));
  return EXTENSION.test(nom) ? nom : `${nom}.png`;
}

function avecSuffixe(nom: string, n: number): string {
  const extension = EXTENSION.exec(nom)?.[0] ?? "";
  return `${nom.slice(0, nom.length - extension.length)}-${n}${extension}`;
}

// One file's names: `nommer` answers the name of a key, giving a taken name
// "-2", "-3"… before its extension.
export function nommeurDeMedias(maintenant: () => number = Date.now) {
  const parCle = new Map<string, string>();
  const pris = new Set<string>();
  return {
    nommer(cle: string): string {
      const connu = parCle.get(cle);
      if (connu !== undefined) return connu;
      const base = nomDeMedia(cle);
      let nom = base;
      for (let n = 2; pris.has(nom) && n <= ESSAIS_MAX; n++) nom = avecSuffixe(base, n);
      if (pris.has(nom)) nom = `${maintenant()}-${base}`;
      pris.add(nom);
      parCle.set(cle, nom);
      return nom;
    },
    noms: (): ReadonlyMap<string, string> => parCle,
  };
}

// A name read from outside may only ever designate a file of the deck's own
// "media" folder.
export function estNomDeMediaSur(nom: unknown): nom is string {
  return (
    typeof nom === "string" &&
    nom !== "" &&
    nom.length <= 255 &&
    !/[/\\\u0000]/.test(nom) &&
    !nom.startsWith(".") &&
    nom === nom.trim()
  );
}
