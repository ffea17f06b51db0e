// The channel "orbilane:pont" that keeps the windows of the program in
// step: the host's event service when the host is there, else a broadcast
// channel of the same name. A window ignores its own messages.

import { ouvrirCanalHote, type CanalHote } from "../hote/evenementsHote";
import { isDesktop } from "../hote/commandesHote";
import type { WriteOp } from "./backend";

export const NOM_PONT = "orbilane:pont";

// `recharge`: reload from the database; `tables`, when given, names the only
// tables that changed.
export type ContenuPont = { ops: WriteOp[] } | { recharge: true; tables?: string[] };
export type MessagePont = ContenuPont & { origine: string };

export interface Pont {
  readonly pret: Promise<void>;
  envoyer(contenu: ContenuPont): void;
  fermer(): void;
}

function estMessage(valeur: unknown): valeur is MessagePont {
  if (typeof valeur !== "object" || valeur === null) return false;
  const message = valeur as Record<string, unknown>;
  if (typeof message.origine !== "string") return false;
  if (Array.isArray(message.ops)) return true;
  if (message.recharge !== true) return false;
  return (
    message.tables === undefined ||
    (Array.isArray(message.tables) && message.tables.every((table) => typeof table === "string"))
  );
}

function canalNavigateur(recevoir: (charge: unknown) => void): CanalHote | null {
  if (typeof BroadcastChannel === "undefined") return null;
  const canal = new BroadcastChannel(NOM_PONT);
  canal.onmessage = (evenement: MessageEvent) => recevoir(evenement.data);
  return {
    pret: Promise.resolve(),
    emettre: (charge) => canal.postMessage(charge),
    fermer: () => canal.close(),
  };
}

export function ouvrirPont(origine: string, recevoir: (message: MessagePont) => void): Pont {
  const filtrer = (charge: unknown) => {
    if (estMessage(charge) && charge.origine !== origine) recevoir(charge);
  };
  const canal = (isDesktop() ? ouvrirCanalHote(NOM_PONT, filtrer) : null) ?? canalNavigateur(filtrer);
  return {
    pret: canal?.pret ?? Promise.resolve(),
    envoyer(contenu) {
      try {
        canal?.emettre({ ...contenu, origine });
      } catch (raison) {
        console.warn("[fenetres] message non envoyé", raison);
      }
    },
    fermer() {
      canal?.fermer();
    },
  };
}
