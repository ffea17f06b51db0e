// The journal as the host keeps it: the device link's transport over the
// host's journal commands, for the open vault, and the read-only source over
// the iCloud container that the preview reads before a device links up.
//
// Failures keep the host's own text: the engine tells a file still arriving
// from iCloud ("ICLOUD_EN_TELECHARGEMENT" in the text) from an unreadable one
// by that text alone, and counts the first as waiting, never as read.

import {
  journalEcrire,
  journalEmpreinte,
  journalLire,
  journalLister,
  journalSupprimer,
} from "../hote/commandesHote";
import type { SourceApercu } from "./apercu";
import type { JournalAppareil, TransportJournal } from "./contrats";

// The host answers records of its own; only what the engine reads is kept,
// so a field added by a later host never travels into the merge.
function journaux(brut: readonly JournalAppareil[]): JournalAppareil[] {
  return brut.map(({ appareil, fichiers }) => ({
    appareil,
    fichiers: fichiers.map(({ nom, pret }) => ({ nom, pret: pret === true })),
  }));
}

// Each call rejects with the host's failure text, unchanged.
export function transportDuCoffre(): TransportJournal {
  return {
    lister: async () => journaux(await journalLister(false)),
    lire: (appareil, nom) => journalLire(appareil, nom, false),
    ecrire: async (appareil, nom, texte) => {
      await journalEcrire(appareil, nom, texte);
    },
    supprimer: (appareil, noms) =>
      noms.length === 0 ? Promise.resolve(0) : journalSupprimer(appareil, noms),
    empreinte: (moi) => journalEmpreinte(moi),
  };
}

// What the iCloud container already holds, whatever vault is open; fails
// with "iCloud n'est pas disponible" on a device without a container.
export function sourceDuConteneur(): SourceApercu {
  return {
    lister: async () => journaux(await journalLister(true)),
    lire: (appareil, nom) => journalLire(appareil, nom, true),
  };
}
