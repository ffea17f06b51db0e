// English for decks, review sessions and deck files. Entries join as those screens are written.

export const decks: Record<string, string> = {};
