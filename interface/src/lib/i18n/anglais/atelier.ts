// English for the annotation workshop. Entries join as those screens are written.

export const atelier: Record<string, string> = {
  "pages parcourues…": "pages surveyed…",
  "pages reconnues…": "pages recognised…",
};
