// Files the workshop keeps next to a document, and the host's temporary
// write files: never taken for course documents.

export const SUFFIXE_PAQUET = " — notes et erreurs.zip";
export const PREFIXE_ANNOTE = "Annoté — ";
export const SUFFIXE_ANNOTE_ANCIEN = " — annoté.pdf";
// The host writes a file as "<name>.part" before renaming it into place.
const SUFFIXE_ECRITURE_EN_COURS = ".part";

export function estFichierDeTravail(rel: string): boolean {
  const chemin = rel.normalize("NFC");
  const segments = chemin.split("/");
  const nom = segments[segments.length - 1] ?? "";
  if (chemin.endsWith(SUFFIXE_PAQUET)) return true;
  if (nom.startsWith(PREFIXE_ANNOTE) && nom.toLowerCase().endsWith(".pdf")) return true;
  if (nom.endsWith(SUFFIXE_ANNOTE_ANCIEN)) return true;
  if (nom.endsWith(SUFFIXE_ECRITURE_EN_COURS)) return true;
  return segments.some((segment) => segment.startsWith("_"));
}

// The working files named after a document's stem.
export function nomsDeTravail(tige: string): string[] {
  return [`${tige}${SUFFIXE_PAQUET}`, `${PREFIXE_ANNOTE}${tige}.pdf`, `${tige}${SUFFIXE_ANNOTE_ANCIEN}`];
}
