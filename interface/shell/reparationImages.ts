// Notes written by earlier versions point at their images by address
// (".../_Images/name.png"). Images are found by key now: such a tag gets
// its `data-mkey` back and loses the address, which named another
// machine's folder anyway.

import type { Valeur } from "../store/catalogue";
import { writeRow, vivantes } from "../store/ecriture";
import { notifierChangement, withBulkWrites } from "../store/localDB";

const BALISE_IMG = /<img\b(?:[^>"']|"[^"]*"|'[^']*')*>/gi;
const ATTRIBUT = /\s([^\s"'=<>`/]+)(?:\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s"'=<>`]+)))?/g;

function nomSousImages(src: string): string | null {
  let decode = src;
  try {
    decode = decodeURIComponent(src);
  } catch {
    // Kept as written.
  }
  const trouve = /(?:^|[/\\])_Images[/\\]([^/\\?#]+)$/.exec(decode);
  return trouve?.[1] ?? null;
}

function reparerBalise(balise: string): string {
  const corps = balise.replace(/^<img/i, "").replace(/\/?>$/, "");
  let src: string | null = null;
  let aUneCle = false;
  for (const attribut of corps.matchAll(ATTRIBUT)) {
    const nom = (attribut[1] ?? "").toLowerCase();
    if (nom === "data-mkey") aUneCle = true;
    if (nom === "src" && src === null) src = attribut[2] ?? attribut[3] ?? attribut[4] ?? "";
  }
  if (aUneCle || src === null) return balise;
  const nom = nomSousImages(src);
  if (nom === null) return balise;
  const sansSrc = corps.replace(ATTRIBUT, (tout, nomAttribut: string) =>
    nomAttribut.toLowerCase() === "src" ? "" : tout,
  );
  const cle = `img:${nom}`.replace(/&/g, "&amp;").replace(/"/g, "&quot;");
  const fin = balise.endsWith("/>") ? " />" : ">";
  return `<img data-mkey="${cle}"${sansSrc.replace(/\s+$/, "")}${fin}`;
}

// The HTML with its image tags repaired, or null when nothing changed.
export function reparerLesClesDuTexte(html: string): string | null {
  if (!html.includes("_Images")) return null;
  const repare = html.replace(BALISE_IMG, reparerBalise);
  return repare === html ? null : repare;
}

export function reparerLesChamps(champs: Valeur | undefined): Record<string, Valeur> | null {
  if (typeof champs !== "object" || champs === null || Array.isArray(champs)) return null;
  // Copied only when a field changes: every note of the vault comes this way.
  let copie: Record<string, Valeur> | null = null;
  for (const nom of Object.keys(champs)) {
    const valeur = champs[nom];
    if (typeof valeur !== "string") continue;
    const repare = reparerLesClesDuTexte(valeur);
    if (repare === null) continue;
    copie ??= { ...champs };
    copie[nom] = repare;
  }
  return copie;
}

export async function reparerLesClesDImages(): Promise<number> {
  try {
    let reparees = 0;
    await withBulkWrites(async () => {
      for (const note of vivantes("notes")) {
        const champs = reparerLesChamps(note.fields);
        if (champs === null) continue;
        await writeRow("notes", String(note.id), { fields: champs });
        reparees++;
      }
    });
    if (reparees > 0) {
      console.info(`[images] ${reparees} note(s) remise(s) sur leur clé d'image`);
      notifierChangement();
    }
    return reparees;
  } catch (raison) {
    console.warn("[images] réparation impossible", raison);
    return 0;
  }
}
