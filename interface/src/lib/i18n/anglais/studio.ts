// English for the card studio and its editors. Entries join as those screens are written.

export const studio: Record<string, string> = {};
