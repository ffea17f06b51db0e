// The main window takes over the buffers and clocks that secondary windows
// left behind, so that nothing they recorded stays unsent.

import { CLE_FENETRES, cleHorloges, cleTampon, lireFenetres } from "./fenetres";
import { CLE_HLC, Horloges } from "./horloges";
import type { NoyauLien } from "./noyau";

export async function reprendreLesAutresFenetres(noyau: NoyauLien): Promise<number> {
  if (noyau.estFenetreSecondaire) return 0;
  await noyau.restaurer();
  const horloges = await noyau.horloges.charger();
  const fenetres = await lireFenetres(noyau.base);
  let reprises = 0;
  for (const fenetre of fenetres) {
    const { ops } = noyau.admettre(await noyau.base.getMeta(cleTampon(fenetre)));
    noyau.adopter(ops);
    for (const op of ops) noyau.tampon.ajouter(op, false);
    reprises += ops.length;
    const leurs = Horloges.depuis(await noyau.base.getMeta(cleHorloges(fenetre)));
    horloges.fusionner(leurs);
    noyau.horloge.observer(leurs.get(CLE_HLC));
  }
  if (fenetres.length > 0) {
    // Stored here before being cleared there: a stop in between takes the
    // same operations twice, which the merge absorbs.
    await noyau.horloges.sauver();
    await noyau.persisterOuEchouer();
    for (const fenetre of fenetres) {
      await noyau.base.setMetaBrut(cleTampon(fenetre), null);
      await noyau.base.setMetaBrut(cleHorloges(fenetre), null);
    }
    await noyau.base.setMetaBrut(CLE_FENETRES, null);
  }
  return reprises;
}
