// Images inside note fields, going out to a deck file (media keys become
// "media/<name>" paths) and coming back from one (paths found in the file
// become new media keys). Only `img` tags are touched; the rest of the HTML
// is passed through as it is, and cleaned later.

interface Attribut {
  nom: string;
  brut: string;
  valeur: string | null;
}

const BALISE_IMG = /<img\b((?:"[^"]*"|'[^']*'|[^'">])*)>/gi;
const ATTRIBUT = /([^\s=/>"']+)(?:\s*=\s*("[^"]*"|'[^']*'|[^\s>"']+))?/g;

function dequoter(valeur: string): string {
  const sans = /^["']/.test(valeur) ? valeur.slice(1, -1) : valeur;
  return sans
    .replace(/&amp;/g, "&")
    .replace(/&quot;/g, '"')
    .replace(/&#39;/g, "'");
}

function lireAttributs(interieur: string): Attribut[] {
  const attributs: Attribut[] = [];
  for (const trouve of interieur.matchAll(ATTRIBUT))
    attributs.push({
      nom: trouve[1]!.toLowerCase(),
      brut: trouve[0],
      valeur: trouve[2] === undefined ? null : dequoter(trouve[2]),
    });
  return attributs;
}

const echapper = (valeur: string) => valeur.replace(/&/g, "&amp;").replace(/"/g, "&quot;");

function ecrire(attributs: readonly Attribut[], ajouts: Record<string, string> = {}): string {
  const parties = attributs.map((a) => a.brut);
  for (const [nom, valeur] of Object.entries(ajouts)) parties.push(`${nom}="${echapper(valeur)}"`);
  return parties.length === 0 ? "<img>" : `<img ${parties.join(" ")}>`;
}

// Display addresses of this device: they mean nothing in a file.
const ADRESSE_LOCALE = /^(?:asset:|file:|orbilane:|blob:|\/)/i;

export const PREFIXE_MEDIA = "media/";

// Every keyed image loses its addresses and points at its file; an unkeyed
// image that shows a file of this device loses that address.
export function imagesVersLeFichier(html: string, nommer: (cle: string) => string): string {
  if (!/<img\b/i.test(html)) return html;
  return html.replace(BALISE_IMG, (balise, interieur: string) => {
    const attributs = lireAttributs(interieur);
    const cle = attributs.find((a) => a.nom === "data-mkey")?.valeur;
    if (cle) {
      const restants = attributs.filter((a) => a.nom !== "src" && a.nom !== "data-mkey");
      return ecrire(restants, { src: PREFIXE_MEDIA + nommer(cle) });
    }
    const src = attributs.find((a) => a.nom === "src")?.valeur;
    if (src !== undefined && src !== null && ADRESSE_LOCALE.test(src))
      return ecrire(attributs.filter((a) => a.nom !== "src"));
    return balise;
  });
}

const ADRESSE_DONNEES_OU_WEB = /^(?:data:|https?:)/i;

// The URL-decoded last segment of an address.
export function dernierSegment(adresse: string): string {
  const segment = adresse.split(/[/\\]/).pop() ?? "";
  try {
    return decodeURIComponent(segment);
  } catch {
    return segment;
  }
}

// Each image whose address is neither data nor web is looked up by its last
// segment; found, it gets the key `cleDe` gives and loses its address. Keys
// written in the incoming HTML are never trusted: they go.
export function imagesDepuisLeFichier(html: string, cleDe: (nom: string) => string | undefined): string {
  if (!/<img\b/i.test(html)) return html;
  return html.replace(BALISE_IMG, (_, interieur: string) => {
    const attributs = lireAttributs(interieur).filter((a) => a.nom !== "data-mkey");
    const src = attributs.find((a) => a.nom === "src")?.valeur;
    if (typeof src === "string" && !ADRESSE_DONNEES_OU_WEB.test(src.trim())) {
      const cle = cleDe(dernierSegment(src.trim()));
      if (cle !== undefined)
        return ecrire(
          attributs.filter((a) => a.nom !== "src"),
          { "data-mkey": cle },
        );
    }
    return ecrire(attributs);
  });
}
