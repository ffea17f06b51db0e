// One rhythm for courses and cards: the flashcards' general retention and
// the default J sequence are two readings of the same spacing, matched
// through the schedule chain (one card simulated with FSRS-5).

import { scheduleChain } from "../cards/chain";
import { accorder, traduire } from "../src/lib/i18n/traduire";
import { normaliserSequence, memeSequence, sequenceEcrite, type Sequence } from "./sequencesJ";

const cumulsParPourcent = new Map<number, number[]>();
function cumuls(pourcent: number): number[] {
  let liste = cumulsParPourcent.get(pourcent);
  if (!liste) {
    liste = scheduleChain(pourcent / 100, 8).paliers.map((p) => p.cumul);
    cumulsParPourcent.set(pourcent, liste);
  }
  return liste;
}

// The retention whose chain lands nearest the sequence's days, by squared
// log error over the common steps plus a half per missing step; ties keep
// the lower retention.
export function retentionForSequence(sequence: unknown): number {
  const cibles = normaliserSequence(sequence).slice(1);
  let meilleure: { r: number; erreur: number } | null = null;
  for (let pourcent = 70; pourcent <= 97; pourcent++) {
    const c = cumuls(pourcent);
    const m = Math.min(cibles.length, c.length);
    if (m === 0) continue;
    let somme = 0;
    for (let i = 0; i < m; i++) somme += (Math.log(c[i] as number) - Math.log(cibles[i] as number)) ** 2;
    const erreur = somme / m + 0.5 * (cibles.length - m);
    if (meilleure === null || erreur < meilleure.erreur) meilleure = { r: pourcent / 100, erreur };
  }
  return meilleure?.r ?? 0.9;
}

export function sequenceForRetention(retention: number): number[] {
  return normaliserSequence(cumuls(Math.round(retention * 100)).slice(0, 6));
}

export interface EtatRythme {
  sequence: number[];
  exigence: number;
  accordes: boolean;
  decksAPart: number;
  coursTouches: number;
}

export function etatDuRythme(
  sequence: Sequence,
  exigence: number,
  decksAPart: number,
  coursTouches: number,
): EtatRythme {
  return {
    sequence: [...sequence],
    exigence,
    accordes: Math.abs(retentionForSequence(sequence) - exigence) < 0.005,
    decksAPart,
    coursTouches,
  };
}

export const pourcent = (retention: number) => traduire("{n} %", { n: Math.round(retention * 100) });

// What a change of the shared rhythm does, in one paragraph.
export function rhythmChangeMessage(
  avant: EtatRythme,
  apres: { sequence: Sequence; exigence: number },
): string {
  const parties: string[] = [
    traduire("Tes cours et tes cartes partagent un seul rythme : {j}.", {
      j: sequenceEcrite(apres.sequence),
    }),
  ];
  if (avant.coursTouches > 0 && !memeSequence(avant.sequence, apres.sequence))
    parties.push(
      accorder(
        avant.coursTouches,
        "{n} cours suivi en méthode des J change de séquence : leurs J à venir se déplacent, les J déjà faits restent.",
        "{n} cours suivis en méthode des J changent de séquence : leurs J à venir se déplacent, les J déjà faits restent.",
      ),
    );
  const ecart = apres.exigence - avant.exigence;
  if (Math.abs(ecart) >= 0.005) {
    const valeurs = { avant: pourcent(avant.exigence), apres: pourcent(apres.exigence) };
    parties.push(
      ecart > 0
        ? traduire(
            "Tes flashcards passent de {avant} à {apres} d'exigence : plus de révisions chaque jour, moins d'oublis. Chaque carte reste ajustée à tes réponses.",
            valeurs,
          )
        : traduire(
            "Tes flashcards passent de {avant} à {apres} d'exigence : moins de révisions, plus espacées. Chaque carte reste ajustée à tes réponses.",
            valeurs,
          ),
    );
    if (avant.decksAPart > 0)
      parties.push(
        accorder(
          avant.decksAPart,
          "{n} deck a ses propres réglages et ne change pas.",
          "{n} decks ont leurs propres réglages et ne changent pas.",
        ),
      );
  }
  return parties.filter((p) => p !== "").join(" ");
}
