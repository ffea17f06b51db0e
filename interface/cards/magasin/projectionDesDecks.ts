// The deck projection: a while after the store last changed, every deck
// whose signature changed has its folder written again, and the folder of
// every deck that went is removed. One pass at a time.

import { isDesktop, vaultExists } from "../../hote/commandesHote";
import { vivante } from "../../store/ecriture";
import { ecouterChangement } from "../../store/localDB";
import { NOM_DU_FICHIER_DE_DECK } from "../fichiers/formatDeck";
import {
  decksProjetes,
  dossierDuDeck,
  lireDossiersDeDecks,
  noterDossierDeDeck,
  retirerDossierDeDeck,
  signaturesDesDecks,
  writeDeckFolder,
} from "./dossiersDeDecks";

export const DELAI_DE_PROJECTION_DES_DECKS_MS = 1500;

let retenues = new Map<string, string>();
let enCours = false;

export interface BilanDePasse {
  ecrits: string[];
  retires: string[];
  fichiers: number;
}

// Decks whose file is already in their folder start remembered: only the
// others are written at the first pass.
export async function retenirLesDecksDejaEcrits(): Promise<void> {
  retenues = new Map();
  const signatures = signaturesDesDecks();
  for (const deck of decksProjetes()) {
    const signature = signatures.get(deck.id);
    if (signature === undefined) continue;
    if (await vaultExists(`${dossierDuDeck(deck)}/${NOM_DU_FICHIER_DE_DECK}`).catch(() => false))
      retenues.set(deck.id, signature);
  }
}

export async function passeDeProjection(): Promise<BilanDePasse | null> {
  if (enCours) return null;
  enCours = true;
  const bilan: BilanDePasse = { ecrits: [], retires: [], fichiers: 0 };
  try {
    const signatures = signaturesDesDecks();
    for (const [deckId, signature] of signatures) {
      if (retenues.get(deckId) === signature) continue;
      try {
        const ecrit = await writeDeckFolder(deckId);
        if (!ecrit) continue;
        bilan.ecrits.push(deckId);
        bilan.fichiers += ecrit.fichiers;
        retenues.set(deckId, signature);
      } catch (raison) {
        console.warn("[deckFiles] projection échouée", deckId, raison);
      }
    }
    const dossiers = await lireDossiersDeDecks();
    for (const deckId of [...retenues.keys()]) {
      if (signatures.has(deckId)) continue;
      retenues.delete(deckId);
      if (vivante("decks", deckId)) continue;
      const dossier = dossiers[deckId];
      if (dossier !== undefined) {
        const partage = Object.entries(dossiers).some(
          ([autre, d]) =>
            autre !== deckId && signatures.has(autre) && d.toLowerCase() === dossier.toLowerCase(),
        );
        if (!partage) await retirerDossierDeDeck(dossier).catch(() => undefined);
        bilan.retires.push(deckId);
      }
      await noterDossierDeDeck(deckId, null);
    }
  } finally {
    enCours = false;
  }
  return bilan;
}

// Desktop only; answers how to stop watching.
export function startDeckProjection(): () => void {
  if (!isDesktop()) return () => {};
  let minuteur: ReturnType<typeof setTimeout> | null = null;
  let arrete = false;
  const arreterDEcouter = ecouterChangement(() => {
    if (minuteur !== null) clearTimeout(minuteur);
    minuteur = setTimeout(() => {
      minuteur = null;
      void passeDeProjection();
    }, DELAI_DE_PROJECTION_DES_DECKS_MS);
  });
  void retenirLesDecksDejaEcrits().then(() => (arrete ? null : passeDeProjection()));
  return () => {
    arrete = true;
    if (minuteur !== null) clearTimeout(minuteur);
    arreterDEcouter();
  };
}
