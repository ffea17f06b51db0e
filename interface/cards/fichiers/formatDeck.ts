// The deck file, "deck.json": a deck's notes, with their images as files of
// a "media" folder beside it and, when asked, each card's scheduling.

import { imagesVersLeFichier, PREFIXE_MEDIA } from "./imagesDesChamps";
import { nommeurDeMedias } from "./nomsDeMedias";

export const FORMAT_DECK = "vantrel-deck";
export const VERSION_DECK = 1;
export const NOM_DU_FICHIER_DE_DECK = "deck.json";
export const DOSSIER_MEDIA = "media";

export interface PlanificationEcrite {
  state: string;
  due: string;
  stability: number | null;
  difficulty: number | null;
  reps: number;
  lapses: number;
  elapsedDays: number;
  scheduledDays: number;
  lastReview: string | null;
}

export interface NoteEcrite {
  type: string;
  fields: Record<string, unknown>;
  tags?: string[];
  scheduling?: PlanificationEcrite[];
}

export interface FichierDeDeck {
  format: typeof FORMAT_DECK;
  version: typeof VERSION_DECK;
  deck: { name: string };
  media: string[];
  notes: NoteEcrite[];
  exportedAt: string;
}

// The rows the file is made from, as the store holds them.
export type LigneDeNote = Readonly<Record<string, unknown>>;
export type LigneDeCarte = Readonly<Record<string, unknown>>;

const nombre = (v: unknown): number => (typeof v === "number" && Number.isFinite(v) ? v : 0);
const nombreOuNul = (v: unknown): number | null => (typeof v === "number" && Number.isFinite(v) ? v : null);
const texteOuNul = (v: unknown): string | null => (typeof v === "string" && v !== "" ? v : null);

function planification(carte: LigneDeCarte, maintenant: string): PlanificationEcrite {
  return {
    state: texteOuNul(carte.state) ?? "new",
    due: texteOuNul(carte.due) ?? maintenant,
    stability: nombreOuNul(carte.stability),
    difficulty: nombreOuNul(carte.difficulty),
    reps: nombre(carte.reps),
    lapses: nombre(carte.lapses),
    elapsedDays: nombre(carte.elapsed_days),
    scheduledDays: nombre(carte.scheduled_days),
    lastReview: texteOuNul(carte.last_review),
  };
}

const indexDe = (carte: LigneDeCarte) => {
  const i = Number(carte.template_index ?? 0);
  return Number.isFinite(i) ? i : 0;
};

export interface ConstructionDeDeck {
  nom: string;
  notes: readonly LigneDeNote[];
  // Live cards of a note; asked only with scheduling.
  cartesDe?: (note: LigneDeNote) => readonly LigneDeCarte[];
  maintenant: Date;
}

export interface DeckConstruit {
  fichier: FichierDeDeck;
  // media key → file name in "media/"
  medias: ReadonlyMap<string, string>;
}

export function construireFichierDeDeck({
  nom,
  notes,
  cartesDe,
  maintenant,
}: ConstructionDeDeck): DeckConstruit {
  const nommeur = nommeurDeMedias(() => maintenant.getTime());
  const iso = maintenant.toISOString();
  const triees = [...notes].sort((a, b) => {
    const [x, y] = [String(a.created_at ?? ""), String(b.created_at ?? "")];
    return x < y ? -1 : x > y ? 1 : 0;
  });
  const ecrites = triees.map((note): NoteEcrite => {
    const source =
      typeof note.fields === "object" && note.fields !== null && !Array.isArray(note.fields)
        ? (note.fields as Record<string, unknown>)
        : {};
    const fields: Record<string, unknown> = {};
    for (const [cle, valeur] of Object.entries(source)) {
      if (cle === "tags") continue;
      if (cle === "imageKey" && typeof valeur === "string" && valeur !== "") {
        fields.image = PREFIXE_MEDIA + nommeur.nommer(valeur);
        continue;
      }
      fields[cle] = typeof valeur === "string" ? imagesVersLeFichier(valeur, nommeur.nommer) : valeur;
    }
    const ecrite: NoteEcrite = { type: String(note.type ?? ""), fields };
    const tags = Array.isArray(source.tags)
      ? source.tags.filter((t): t is string => typeof t === "string")
      : [];
    if (tags.length > 0) ecrite.tags = tags;
    if (cartesDe)
      ecrite.scheduling = [...cartesDe(note)]
        .sort((a, b) => indexDe(a) - indexDe(b))
        .map((carte) => planification(carte, iso));
    return ecrite;
  });
  return {
    fichier: {
      format: FORMAT_DECK,
      version: VERSION_DECK,
      deck: { name: nom.trim() === "" ? "Deck" : nom },
      media: [...nommeur.noms().values()],
      notes: ecrites,
      exportedAt: iso,
    },
    medias: nommeur.noms(),
  };
}

export const texteDuFichier = (fichier: FichierDeDeck) => JSON.stringify(fichier, null, 2);
