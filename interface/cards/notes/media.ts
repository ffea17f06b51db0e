// Media keys: card HTML names its images by key, never by path; the bytes
// live in the vault folder "_Images".

import { nouvelId } from "../lignes";

export const IMAGES_DIR = "_Images";

const EXTENSIONS: Readonly<Record<string, string>> = {
  "image/png": "png",
  "image/jpeg": "jpg",
  "image/webp": "webp",
  "image/gif": "gif",
  "image/svg+xml": "svg",
};

export function extensionPourMime(mime: string | null | undefined): string {
  return EXTENSIONS[(mime || "image/png").toLowerCase()] ?? "bin";
}

export function nouvelleCleImage(mime?: string | null): string {
  return `img:${nouvelId()}.${extensionPourMime(mime)}`;
}

export function estCleLocale(key: string): boolean {
  return key.startsWith("img:");
}

// Keys reach us from imported packages, shared archives and other devices, so
// a key only becomes a path when it is well formed: "img:" + UUID + "." +
// extension, or an older key whose cleaned-up name is a plain file name.
const CLE_IMG = /^img:([0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\.[a-z0-9]{1,8})$/i;

export function cheminImage(key: string): string | null {
  if (estCleLocale(key)) {
    const nom = CLE_IMG.exec(key)?.[1];
    return nom === undefined ? null : `${IMAGES_DIR}/${nom}`;
  }
  const nom = key.replace(/^local:/, "hors-ligne-").replace(/[^A-Za-z0-9._-]+/g, "-");
  if (nom === "" || /^\.+$/.test(nom)) return null;
  return `${IMAGES_DIR}/${nom}`;
}

// Every `data-mkey` value of an HTML text, in order of appearance.
export function clesMedia(html: string): string[] {
  if (!html.includes("data-mkey")) return [];
  const cles: string[] = [];
  for (const trouve of html.matchAll(/\bdata-mkey\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s"'=<>`]+))/gi)) {
    const cle = trouve[1] ?? trouve[2] ?? trouve[3];
    if (cle) cles.push(cle.replace(/&amp;/g, "&"));
  }
  return cles;
}

export type ResolveurImage = (key: string) => Promise<string>;

// The stored `src` is never trusted: every keyed image gets the display URL of
// its key; an image whose key cannot be resolved is left as it was.
export async function resolveCardMedia(html: string, urlImage: ResolveurImage): Promise<string> {
  if (!html.includes("data-mkey")) return html;
  const modele = document.createElement("template");
  modele.innerHTML = html;
  const images = [...modele.content.querySelectorAll("img[data-mkey]")];
  if (images.length === 0) return html;
  await Promise.all(
    images.map(async (image) => {
      const cle = image.getAttribute("data-mkey");
      if (!cle) return;
      try {
        image.setAttribute("src", await urlImage(cle));
      } catch {
        // Unresolvable: the card renders without this image.
      }
    }),
  );
  return modele.innerHTML;
}
