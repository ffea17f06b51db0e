// The English dictionary: the union of one module per area of the
// interface, each a map from the French text to its English text.

import { atelier } from "./atelier";
import { autotest } from "./autotest";
import { bibliotheque } from "./bibliotheque";
import { calendrier } from "./calendrier";
import { decks } from "./decks";
import { fichiersDeDecks } from "./fichiersDeDecks";
import { lib } from "./lib";
import { natif } from "./natif";
import { parametres } from "./parametres";
import { planning } from "./planning";
import { qcm } from "./qcm";
import { reglages } from "./reglages";
import { revision } from "./revision";
import { studio } from "./studio";

export const MODULES_ANGLAIS: Readonly<Record<string, Readonly<Record<string, string>>>> = {
  atelier,
  autotest,
  bibliotheque,
  calendrier,
  decks,
  fichiersDeDecks,
  lib,
  natif,
  parametres,
  planning,
  qcm,
  reglages,
  revision,
  studio,
};

export const ANGLAIS: ReadonlyMap<string, string> = new Map(
  Object.values(MODULES_ANGLAIS).flatMap((module) => Object.entries(module)),
);
