// Pieces of a vault path, and the stem form under which two file names are
// taken for the same document.

export const nomDuFichier = (rel: string): string => rel.slice(rel.lastIndexOf("/") + 1);

// The folder part of a rel; "" for a file at the root.
export const dossierDe = (rel: string): string => {
  const barre = rel.lastIndexOf("/");
  return barre < 0 ? "" : rel.slice(0, barre);
};

// The name without its last extension (a leading dot is not one).
export function tigeDe(nom: string): string {
  const point = nom.lastIndexOf(".");
  return point <= 0 ? nom : nom.slice(0, point);
}

// With its dot; "" without an extension.
export function extensionAvecPoint(nom: string): string {
  const point = nom.lastIndexOf(".");
  return point <= 0 ? "" : nom.slice(point);
}

// Accents, letter case, spacing and one plural "s" do not tell two stems apart.
export function normaliserTige(tige: string): string {
  return tige
    .normalize("NFD")
    .replace(/\p{M}/gu, "")
    .toLowerCase()
    .replace(/\s+/g, " ")
    .trim()
    .replace(/s$/, "");
}

// The key under which two files are the same document; none for an empty file.
export function cleDeDoublon(nom: string, taille: number): string | null {
  if (!(taille > 0)) return null;
  return `${normaliserTige(tigeDe(nom))}\u0000${taille}`;
}

const echapper = (texte: string) => texte.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");

// The stem a free name was made from: "X-2" and "X-1767225600000" were "X".
export function estTigeNumerotee(tige: string, base: string): boolean {
  return tige === base || new RegExp(`^${echapper(base)}-\\d+$`).test(tige);
}

// A document's own folder is named like its file's stem (before any number
// the free name rule added).
export function estDossierPropre(dossier: string, nom: string): boolean {
  const segment = nomDuFichier(dossier);
  return segment !== "" && estTigeNumerotee(tigeDe(nom), segment);
}
