// Pulling: read the other devices' new packets and merge them in.

import { CLE_LUS } from "./fenetres";
import { fusionnerPaquet } from "./fusion";
import { appliquerEntrees, META_JOURNALISEES } from "./meta-journalisee";
import type { NoyauLien } from "./noyau";
import { journaliser } from "./noyau";
import type { Presence, ValeurJson } from "./operations";
import { enTelechargement, lirePaquet, lirePresence, NOM_PRESENCE, textePresence } from "./paquets";
import { isoDe } from "./versions";

export const PAQUETS_ENTRE_SAUVEGARDES = 20;
export const INTERVALLE_PRESENCE_MS = 600_000;

export interface BilanTirage {
  // Row writes and meta entries that took effect.
  appliquees: number;
  // Packets applied.
  lus: number;
  // Packets not yet fully present.
  enAttente: number;
  // Packets that could not be read or parsed.
  illisibles: number;
  // Operations refused by the checks on received packets.
  invalides: number;
  appareils: Presence[];
}

export function bilanVide(): BilanTirage {
  return { appliquees: 0, lus: 0, enAttente: 0, illisibles: 0, invalides: 0, appareils: [] };
}

function lireMarques(valeur: ValeurJson | undefined): Map<string, string[]> {
  const marques = new Map<string, string[]>();
  if (valeur === null || typeof valeur !== "object" || Array.isArray(valeur)) return marques;
  for (const [appareil, noms] of Object.entries(valeur)) {
    if (Array.isArray(noms))
      marques.set(
        appareil,
        noms.filter((n): n is string => typeof n === "string"),
      );
  }
  return marques;
}

// Merges one packet's operations; the number that took effect.
export async function fusionnerOperations(
  noyau: NoyauLien,
  brutes: unknown[],
): Promise<{ appliquees: number; invalides: number }> {
  const { ops, invalides } = noyau.admettre(brutes);
  const horloges = await noyau.horloges.charger();
  for (const op of ops) noyau.horloge.observer(op.at);
  const meta = new Map<string, ValeurJson | undefined>();
  for (const op of ops) {
    if (op.t === "meta" && !meta.has(op.cle)) meta.set(op.cle, await noyau.base.getMeta(op.cle));
  }
  // From reading the rows to handing the writes over, nothing yields: a local
  // write cannot land in between and be overwritten by an older decision.
  const resultat = fusionnerPaquet(ops, {
    ligne: (table, id) => noyau.base.ligne(table, id),
    horloge: (cle) => horloges.get(cle),
    meta,
  });
  if (resultat.ecritures.length > 0) await noyau.base.appliquer(resultat.ecritures);
  for (const [cle, valeur] of resultat.metas) {
    const genre = META_JOURNALISEES.get(cle);
    const entrees = resultat.entrees.get(cle) ?? [];
    if (noyau.base.modifierMetaBrut && genre) {
      await noyau.base.modifierMetaBrut(cle, (actuelle) => appliquerEntrees(genre, actuelle, entrees));
    } else {
      await noyau.base.setMetaBrut(cle, valeur);
    }
  }
  for (const [cle, t] of resultat.horloges) horloges.lever(cle, t);
  return { appliquees: resultat.appliquees, invalides };
}

export class Tirage {
  private presenceEcriteA: number | null = null;

  constructor(private readonly noyau: NoyauLien) {}

  async tirer(): Promise<BilanTirage> {
    const noyau = this.noyau;
    const bilan = bilanVide();
    if (noyau.estFenetreSecondaire) return bilan;
    await noyau.restaurer();
    const journaux = await noyau.transport.lister();
    const marques = lireMarques(await noyau.base.getMeta(CLE_LUS));
    await noyau.horloges.rafraichir();

    // Clocks first: read marks saved without the clocks they depend on would
    // skip, after a stop, packets whose deletions were never kept.
    const sauvegarder = async () => {
      await noyau.horloges.sauver();
      await noyau.base.setMetaBrut(CLE_LUS, Object.fromEntries(marques));
    };

    let depuisSauvegarde = 0;
    for (const journal of journaux) {
      if (journal.appareil === noyau.moi.id) continue;
      if (journal.fichiers.some((f) => f.nom === NOM_PRESENCE && f.pret)) {
        try {
          const presence = lirePresence(await noyau.transport.lire(journal.appareil, NOM_PRESENCE));
          if (presence) bilan.appareils.push(presence);
        } catch {
          // A presence file is a courtesy; an unreadable one is skipped.
        }
      }
      const listes = new Set(journal.fichiers.map((f) => f.nom));
      const lus = (marques.get(journal.appareil) ?? []).filter((nom) => listes.has(nom));
      const dejaLus = new Set(lus);
      marques.set(journal.appareil, lus);
      for (const fichier of journal.fichiers) {
        if (fichier.nom === NOM_PRESENCE || dejaLus.has(fichier.nom)) continue;
        if (!fichier.pret) {
          bilan.enAttente++;
          continue;
        }
        let texte: string;
        try {
          texte = await noyau.transport.lire(journal.appareil, fichier.nom);
        } catch (raison) {
          if (enTelechargement(raison)) bilan.enAttente++;
          else bilan.illisibles++;
          continue;
        }
        const lecture = lirePaquet(texte);
        if (lecture.genre === "illisible") {
          bilan.illisibles++;
          continue;
        }
        if (lecture.genre === "autre-version") continue;
        const { appliquees, invalides } = await fusionnerOperations(noyau, lecture.ops);
        if (invalides > 0) {
          journaliser(
            "paquet",
            `${invalides} opération(s) refusée(s) dans ${journal.appareil}/${fichier.nom}`,
          );
        }
        bilan.appliquees += appliquees;
        bilan.invalides += invalides;
        lus.push(fichier.nom);
        dejaLus.add(fichier.nom);
        bilan.lus++;
        if (++depuisSauvegarde >= PAQUETS_ENTRE_SAUVEGARDES) {
          depuisSauvegarde = 0;
          await sauvegarder();
        }
      }
    }
    await sauvegarder();
    await this.ecrirePresence();
    return bilan;
  }

  private async ecrirePresence(): Promise<void> {
    const noyau = this.noyau;
    if (!noyau.presence) return;
    const maintenant = noyau.maintenant();
    if (this.presenceEcriteA !== null && maintenant - this.presenceEcriteA < INTERVALLE_PRESENCE_MS) return;
    try {
      await noyau.transport.ecrire(noyau.moi.id, NOM_PRESENCE, textePresence(noyau.moi, isoDe(maintenant)));
      this.presenceEcriteA = maintenant;
    } catch (raison) {
      journaliser("présence", raison);
    }
  }
}
