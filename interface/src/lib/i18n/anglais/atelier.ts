// English for the annotation workshop. Entries join as those screens are written.

export const atelier: Record<string, string> = {
  "pages parcourues…": "pages surveyed…",
  "pages reconnues…": "pages recognised…",
  "toile sans encodage PNG": "canvas without PNG encoding",
  "image de page vide": "empty page image",
  "page {} : numéro de page invalide": "page {}: invalid page number",
};
