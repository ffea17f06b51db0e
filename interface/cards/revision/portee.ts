// What a review session covers, read from its address: one deck, every deck,
// or an exam mix of listed decks; and the band filter of all three.

import { ecrireFiltreTranches, lireFiltreTranches, type Tranche } from "../tranches";
import type { QueueOptions } from "../queue/build";

export type PorteeSeance =
  | { genre: "deck"; deckId: string }
  | { genre: "tous" }
  | { genre: "partiels"; deckIds: string[]; taille: number };

export const TAILLE_PARTIELS = 300;
export const TAILLE_PARTIELS_MAX = 500;
export const LOT = 50;
export const LOT_CRAM = 200;

export function tailleDesPartiels(brute: string | null): number {
  const lue = Math.floor(Number((brute ?? "").trim()));
  if (brute === null || brute.trim() === "" || !Number.isFinite(lue)) return TAILLE_PARTIELS;
  return Math.min(TAILLE_PARTIELS_MAX, Math.max(1, lue));
}

// `deckId` is the route's parameter, absent for "/flashcards/mix".
export function porteeDeLAdresse(deckId: string | undefined, parametres: URLSearchParams): PorteeSeance {
  if (deckId !== undefined) return { genre: "deck", deckId };
  const decks = parametres.get("decks");
  if (decks === null) return { genre: "tous" };
  const deckIds = decks
    .split(",")
    .map((id) => id.trim())
    .filter((id) => id !== "");
  return { genre: "partiels", deckIds, taille: tailleDesPartiels(parametres.get("size")) };
}

export function filtreDeLAdresse(parametres: URLSearchParams): Set<Tranche> | null {
  return lireFiltreTranches(parametres.get("tranches"));
}

// The filter goes into the address normalised; no filter removes it.
export function adresseAvecFiltre(
  parametres: URLSearchParams,
  filtre: ReadonlySet<Tranche> | null,
): URLSearchParams {
  const suivants = new URLSearchParams(parametres);
  const normalise = lireFiltreTranches(filtre ? [...filtre].join(",") : null);
  if (normalise === null) suivants.delete("tranches");
  else suivants.set("tranches", ecrireFiltreTranches(normalise));
  return suivants;
}

// A click on a chip: with no filter, that band alone; else it joins or
// leaves the filter.
export function basculerTranche(filtre: ReadonlySet<Tranche> | null, tranche: Tranche): Set<Tranche> | null {
  if (filtre === null) return new Set([tranche]);
  const suivant = new Set(filtre);
  if (suivant.has(tranche)) suivant.delete(tranche);
  else suivant.add(tranche);
  return lireFiltreTranches([...suivant].join(","));
}

export function estPartiels(portee: PorteeSeance): portee is Extract<PorteeSeance, { genre: "partiels" }> {
  return portee.genre === "partiels";
}

// The deck whose end-of-session reports are shown: the deck, or none for
// every deck.
export function deckDuRapport(portee: PorteeSeance): string | null {
  return portee.genre === "deck" ? portee.deckId : null;
}

export interface DrapeauxLot {
  cram: boolean;
  sansEnterrement: boolean;
}

export function optionsDuLot(
  portee: PorteeSeance,
  tranches: ReadonlySet<Tranche> | null,
  drapeaux: DrapeauxLot,
): QueueOptions {
  const filtre = tranches ? [...tranches] : null;
  if (portee.genre === "partiels") {
    return {
      deckIds: portee.deckIds,
      limit: portee.taille,
      tranches: filtre,
      cram: true,
      shuffle: true,
      sansEnterrement: drapeaux.sansEnterrement,
    };
  }
  const deckId = portee.genre === "deck" ? portee.deckId : null;
  if (drapeaux.cram) {
    return {
      deckId,
      limit: LOT_CRAM,
      tranches: filtre,
      cram: true,
      sansEnterrement: drapeaux.sansEnterrement,
    };
  }
  return { deckId, limit: LOT, tranches: filtre, sansEnterrement: drapeaux.sansEnterrement };
}
