// The deck deadlines a session applies when it opens.
// PENDING: deck deadlines are not in this tree yet; the opener runs them as
// soon as `applyAllDeadlines` lands (cards/local/echeances.ts).
export const applyAllDeadlines = async (_now?: number): Promise<unknown> => undefined;
