// Writing out: the whole buffer goes to this device's journal as packets.

import type { NoyauLien } from "./noyau";

export async function vider(noyau: NoyauLien): Promise<number> {
  await noyau.restaurer();
  await noyau.horloges.charger();
  if (noyau.tampon.aDesMarques) await noyau.persister();
  if (noyau.tampon.taille === 0) return 0;
  const pris = noyau.tampon.prendreTout();
  try {
    await noyau.ecrirePaquets(pris);
  } catch (raison) {
    noyau.tampon.mettreDevant(pris);
    throw raison;
  }
  // Until the emptied buffer is stored, the stored one still holds what was
  // just written: a stop here sends it again, which changes nothing elsewhere.
  await noyau.horloges.sauver(true);
  await noyau.persister();
  return pris.length;
}
