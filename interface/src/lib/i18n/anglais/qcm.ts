// English for the MCQ series, sittings and copies. Entries join as those screens are written.

export const qcm: Record<string, string> = {};
