// Runs a test body under another time zone of the device: Node reads TZ
// again whenever it is assigned.

export async function sousFuseau<T>(fuseau: string, corps: () => T | Promise<T>): Promise<T> {
  const avant = process.env.TZ;
  process.env.TZ = fuseau;
  try {
    return await corps();
  } finally {
    process.env.TZ = avant;
  }
}

export const FUSEAUX = ["Europe/Paris", "America/New_York"] as const;
