// Ids of new rows and of windows, and the ISO form of times.

function uuid(): string | null {
  const source = (globalThis as { crypto?: { randomUUID?: () => string } }).crypto;
  return typeof source?.randomUUID === "function" ? source.randomUUID() : null;
}

export function nouvelId(): string {
  return uuid() ?? `${Date.now()}-${Math.random().toString(16).slice(2)}`;
}

export function nouvelleOrigine(): string {
  return uuid() ?? `f${Math.random().toString(36).slice(2)}`;
}

export function isoMaintenant(): string {
  return new Date().toISOString();
}
