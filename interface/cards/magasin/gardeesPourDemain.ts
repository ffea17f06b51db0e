// Due cards that a normal session keeps for tomorrow (notes set aside for
// today, siblings of notes already studied today), per deck and over all
// decks. The decks screen counts them apart, so that its due figures are
// what the sessions it opens will serve.

import { notesEnterrees } from "../enterrees";
import { gardeesPourDemain } from "../queue/burying";
import { journauxDuJour, notesNoteesAujourdhui } from "../queue/journalDuJour";
import { studySettingsFor } from "../settings";
import { comptesDesDecks } from "./comptesDeCartes";
import { donneesDuMagasin } from "./donnees";
import { lireEnterrees } from "./enterrees";

export interface GardeesPourDemain {
  // Over all decks, as the all-decks session ("/flashcards/mix") keeps them:
  // with the general settings.
  total: number;
  // Per deck, as the deck's own session keeps them: with its settings.
  parDeck: Record<string, number>;
}

export async function gardeesPourDemainLocal(): Promise<GardeesPourDemain> {
  const enterreesLues = await lireEnterrees();
  const maintenant = new Date();
  const donnees = donneesDuMagasin();
  const enterrees = notesEnterrees(enterreesLues, maintenant);
  const noteesAujourdhui = notesNoteesAujourdhui(journauxDuJour(donnees, maintenant), donnees.cards);
  const soeursDuDeck = new Map<string, boolean>();
  const soeurs = (deckId: string) => {
    let valeur = soeursDuDeck.get(deckId);
    if (valeur === undefined) {
      valeur = studySettingsFor(donnees, deckId).enterrerLesSoeurs;
      soeursDuDeck.set(deckId, valeur);
    }
    return valeur;
  };
  const general = studySettingsFor(donnees, null).enterrerLesSoeurs;
  const resultat: GardeesPourDemain = { total: 0, parDeck: {} };
  for (const [noteId, { deckId, dues }] of comptesDesDecks(maintenant.getTime()).duesParNote) {
    const options = { enterrees, noteesAujourdhui };
    resultat.total += gardeesPourDemain(noteId, dues, { ...options, enterrerLesSoeurs: general });
    const duDeck = gardeesPourDemain(noteId, dues, { ...options, enterrerLesSoeurs: soeurs(deckId) });
    if (duDeck > 0) resultat.parDeck[deckId] = (resultat.parDeck[deckId] ?? 0) + duDeck;
  }
  return resultat;
}
