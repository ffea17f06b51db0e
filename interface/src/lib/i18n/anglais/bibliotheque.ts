// English for the course library and documents. Entries join as those screens are written.

export const bibliotheque: Record<string, string> = {
  "chemin hors du dossier des cours": "path outside the course folder",
};
