// English for the annotation workshop. Entries join as those screens are written.

export const atelier: Record<string, string> = {};
