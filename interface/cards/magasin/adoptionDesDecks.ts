// Whether files found in the vault may be adopted now. While another
// device's changes are still arriving, a deck folder it wrote could be taken
// for a new one; the device link says when that is over. Until it tells
// otherwise, adoption is permitted (no link, or no iCloud).

type Regle = () => boolean | Promise<boolean>;

let regle: Regle = () => true;

export function definirAdoptionPermise(nouvelle: Regle | null): void {
  regle = nouvelle ?? (() => true);
}

export async function adoptionPermise(): Promise<boolean> {
  try {
    return await regle();
  } catch {
    return false;
  }
}
