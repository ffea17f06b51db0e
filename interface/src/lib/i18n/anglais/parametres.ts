// English for the settings dialog and the folder panel. Entries join as those screens are written.

export const parametres: Record<string, string> = {};
