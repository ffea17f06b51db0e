// English for the calendar, the J-method and the study plan. Entries join as those screens are written.

export const planning: Record<string, string> = {};
