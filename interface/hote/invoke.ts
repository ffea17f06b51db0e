// The host façade's transport: one `invoke` that reaches the native host
// through the window's message handler, the loopback bridge, or not at all.

import { texteDErreur } from "./texteDErreur";

export type ValeurJson = null | boolean | number | string | ValeurJson[] | { [cle: string]: ValeurJson };
export type ArgumentsCommande = Record<string, unknown>;

interface ReponseHote {
  ok?: unknown;
  err?: string;
}

interface GestionnaireWebKit {
  postMessage(message: string): Promise<unknown>;
}

interface FenetreWebKit {
  webkit?: { messageHandlers?: { invoke?: GestionnaireWebKit } };
}

export type Transport =
  | { genre: "fenetre"; gestionnaire: GestionnaireWebKit }
  | { genre: "local"; base: string; jeton: string }
  | { genre: "aucun" };

const CLE_JETON = "orbilane.jeton";
let transportChoisi: Transport | null = null;

function lireJetonDeLAdresse(): string | null {
  if (typeof window === "undefined") return null;
  const fragment = new URLSearchParams(window.location.hash.replace(/^#/, ""));
  const jeton = fragment.get("jeton");
  if (jeton) {
    // Kept for reloads of this tab only, and taken out of the address bar.
    window.sessionStorage.setItem(CLE_JETON, jeton);
    fragment.delete("jeton");
    const reste = fragment.toString();
    window.history.replaceState(
      window.history.state,
      "",
      window.location.pathname + window.location.search + (reste ? `#${reste}` : ""),
    );
    return jeton;
  }
  return window.sessionStorage.getItem(CLE_JETON);
}

function detecterTransport(): Transport {
  if (typeof window === "undefined") return { genre: "aucun" };
  const gestionnaire = (window as unknown as FenetreWebKit).webkit?.messageHandlers?.invoke;
  if (gestionnaire) return { genre: "fenetre", gestionnaire };
  const jeton = lireJetonDeLAdresse();
  if (jeton) return { genre: "local", base: window.location.origin, jeton };
  return { genre: "aucun" };
}

export function transportActuel(): Transport {
  transportChoisi ??= detecterTransport();
  return transportChoisi;
}

// For a program outside a page (tests, tools): the address line printed by
// `orbilane --serve`, "http://127.0.0.1:PORT/#jeton=TOKEN".
export function connecterHoteLocal(adresse: string): void {
  const url = new URL(adresse);
  const jeton = new URLSearchParams(url.hash.replace(/^#/, "")).get("jeton");
  if (!jeton) throw new Error("adresse sans jeton");
  transportChoisi = { genre: "local", base: url.origin, jeton };
}

export function oublierTransport(): void {
  transportChoisi = null;
}

export function isDesktop(): boolean {
  return transportActuel().genre !== "aucun";
}

function depouiller(texte: string): unknown {
  let reponse: ReponseHote;
  try {
    reponse = JSON.parse(texte) as ReponseHote;
  } catch {
    throw `réponse illisible de l'hôte : ${texte.slice(0, 200)}`;
  }
  if (typeof reponse.err === "string") throw reponse.err;
  return reponse.ok ?? null;
}

// Calls a host command. Failures reject with a plain string: the host's own
// failure text, unchanged.
export async function invoke<T = unknown>(cmd: string, args: ArgumentsCommande = {}): Promise<T> {
  const transport = transportActuel();
  const message = JSON.stringify({ cmd, args });
  switch (transport.genre) {
    case "fenetre": {
      let texte: unknown;
      try {
        texte = await transport.gestionnaire.postMessage(message);
      } catch (raison) {
        throw texteDErreur(raison);
      }
      return depouiller(String(texte)) as T;
    }
    case "local": {
      let reponse: Response;
      try {
        reponse = await fetch(`${transport.base}/__invoke`, {
          method: "POST",
          headers: { "Content-Type": "application/json", "X-Orbilane-Jeton": transport.jeton },
          body: message,
        });
      } catch (raison) {
        throw `hôte injoignable : ${texteDErreur(raison)}`;
      }
      return depouiller(await reponse.text()) as T;
    }
    case "aucun":
      throw "hôte indisponible";
  }
}

// Sends a large file as a binary body (a JSON list of integers would cost
// four to five times its size): it lands in the same write as vault_write.
export async function invokeOctets(rel: string, corps: Blob | Uint8Array): Promise<string> {
  const transport = transportActuel();
  const cible = `/__ecrire?rel=${encodeURIComponent(rel)}`;
  const body: BodyInit = corps instanceof Uint8Array ? new Blob([corps as Uint8Array<ArrayBuffer>]) : corps;
  let reponse: Response;
  try {
    switch (transport.genre) {
      case "fenetre":
        reponse = await fetch(cible, { method: "POST", body });
        break;
      case "local":
        reponse = await fetch(transport.base + cible, {
          method: "POST",
          headers: { "Content-Type": "application/octet-stream", "X-Orbilane-Jeton": transport.jeton },
          body,
        });
        break;
      case "aucun":
        throw "hôte indisponible";
    }
  } catch (raison) {
    throw typeof raison === "string" ? raison : `hôte injoignable : ${texteDErreur(raison)}`;
  }
  return depouiller(await reponse.text()) as string;
}
