// Named events between the windows of the program, carried by the host.
// In the loopback shell they travel over the event socket, which hands each
// text to every other open page.

import { transportActuel } from "./hote";

export interface CanalHote {
  // Resolves once messages of other windows can arrive.
  readonly pret: Promise<void>;
  emettre(charge: unknown): void;
  fermer(): void;
}

interface Enveloppe {
  nom: string;
  charge: unknown;
}

type ConstructeurWebSocket = new (adresse: string) => WebSocket;

function constructeurWebSocket(): ConstructeurWebSocket | null {
  const ctor = (globalThis as { WebSocket?: ConstructeurWebSocket }).WebSocket;
  return ctor ?? null;
}

// null when the current host offers no event service.
export function ouvrirCanalHote(nom: string, recevoir: (charge: unknown) => void): CanalHote | null {
  const transport = transportActuel();
  const WebSocketHote = constructeurWebSocket();
  if (transport.genre !== "local" || !WebSocketHote) return null;
  const adresse = `${transport.base.replace(/^http/, "ws")}/__events?jeton=${encodeURIComponent(transport.jeton)}`;
  const socket = new WebSocketHote(adresse);
  const enAttente: string[] = [];
  let ferme = false;
  const pret = new Promise<void>((resoudre) => {
    socket.addEventListener("open", () => {
      for (const texte of enAttente.splice(0)) socket.send(texte);
      resoudre();
    });
    socket.addEventListener("close", () => resoudre());
  });
  socket.addEventListener("message", (evenement: MessageEvent) => {
    if (typeof evenement.data !== "string") return;
    let enveloppe: Enveloppe;
    try {
      enveloppe = JSON.parse(evenement.data) as Enveloppe;
    } catch {
      return;
    }
    if (enveloppe && enveloppe.nom === nom) recevoir(enveloppe.charge);
  });
  socket.addEventListener("error", () => {
    if (!ferme) console.warn(`[fenetres] canal ${nom} interrompu`);
  });
  return {
    pret,
    emettre(charge) {
      if (ferme) return;
      const texte = JSON.stringify({ nom, charge } satisfies Enveloppe);
      if (socket.readyState === 1) socket.send(texte);
      else if (socket.readyState === 0) enAttente.push(texte);
    },
    fermer() {
      ferme = true;
      socket.close();
    },
  };
}
