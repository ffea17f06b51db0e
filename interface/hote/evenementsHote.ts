// Named events between the windows of the program, carried by the host.
// In the loopback shell they travel over the event socket, which hands each
// text to every other open page; in the window shell the page posts to the
// "pont" handler and the host dispatches "orbilane:pont-hote" in every other
// window.

import { transportActuel } from "./invoke";

interface FenetreAvecPont {
  webkit?: { messageHandlers?: { pont?: { postMessage(texte: string): void } } };
}

function canalDeFenetre(nom: string, recevoir: (charge: unknown) => void): CanalHote | null {
  const pont = (window as unknown as FenetreAvecPont).webkit?.messageHandlers?.pont;
  if (!pont) return null;
  const ecouter = (evenement: Event) => {
    const texte = (evenement as CustomEvent<unknown>).detail;
    if (typeof texte !== "string") return;
    try {
      const enveloppe = JSON.parse(texte) as Enveloppe;
      if (enveloppe && enveloppe.nom === nom) recevoir(enveloppe.charge);
    } catch {
      // not one of ours
    }
  };
  window.addEventListener("orbilane:pont-hote", ecouter);
  let ferme = false;
  return {
    pret: Promise.resolve(),
    emettre(charge) {
      if (!ferme) pont.postMessage(JSON.stringify({ nom, charge } satisfies Enveloppe));
    },
    fermer() {
      ferme = true;
      window.removeEventListener("orbilane:pont-hote", ecouter);
    },
  };
}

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
  if (transport.genre === "fenetre") return canalDeFenetre(nom, recevoir);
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
