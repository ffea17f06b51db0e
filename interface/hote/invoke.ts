// The host façade's transport: one `invoke` that reaches the native host
// through the window's message handler, the loopback bridge, or not at all.

import { ecrireReglage, lireReglage } from "./reglagesLocaux";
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
  // A page of the loopback shell opened without its token (a new tab, a
  // bookmark) or with an old one: it must not fall back to a store of the
  // browser's own, whose writes would never reach the vault.
  | { genre: "sans-jeton" }
  | { genre: "aucun" };

// The loopback shell's answer to a missing or wrong token.
export const JETON_REFUSE = "jeton manquant ou faux";

// Kept in the origin's local storage, so that the program's other tabs (same
// address, same port) reach it too; never in the address bar or a cookie.
const CLE_JETON = "orbilane.jeton";
let transportChoisi: Transport | null = null;

function lireJetonDeLAdresse(): string | null {
  if (typeof window === "undefined") return null;
  const fragment = new URLSearchParams(window.location.hash.replace(/^#/, ""));
  const jeton = fragment.get("jeton");
  if (jeton) {
    ecrireReglage(CLE_JETON, jeton);
    fragment.delete("jeton");
    const reste = fragment.toString();
    window.history.replaceState(
      window.history.state,
      "",
      window.location.pathname + window.location.search + (reste ? `#${reste}` : ""),
    );
    return jeton;
  }
  return lireReglage(CLE_JETON);
}

function estAdresseDeBouclage(): boolean {
  const { protocol, hostname } = window.location;
  return (
    (protocol === "http:" || protocol === "https:") &&
    (hostname === "127.0.0.1" || hostname === "localhost" || hostname === "[::1]")
  );
}

function detecterTransport(): Transport {
  if (typeof window === "undefined") return { genre: "aucun" };
  const gestionnaire = (window as unknown as FenetreWebKit).webkit?.messageHandlers?.invoke;
  if (gestionnaire) return { genre: "fenetre", gestionnaire };
  const jeton = lireJetonDeLAdresse();
  if (jeton) return { genre: "local", base: window.location.origin, jeton };
  if (estAdresseDeBouclage()) return { genre: "sans-jeton" };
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

export function sansJeton(): boolean {
  return transportActuel().genre === "sans-jeton";
}

// A token the host refuses is an old one (the program was started again):
// it is forgotten, and the page waits for the address the program printed.
function jetonRefuse(reponse: Response): boolean {
  if (reponse.status !== 401) return false;
  if (typeof window !== "undefined") ecrireReglage(CLE_JETON, null);
  transportChoisi = { genre: "sans-jeton" };
  return true;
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
      if (jetonRefuse(reponse)) throw JETON_REFUSE;
      return depouiller(await reponse.text()) as T;
    }
    case "sans-jeton":
      throw JETON_REFUSE;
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
      case "sans-jeton":
        throw JETON_REFUSE;
      case "aucun":
        throw "hôte indisponible";
    }
  } catch (raison) {
    throw typeof raison === "string" ? raison : `hôte injoignable : ${texteDErreur(raison)}`;
  }
  if (jetonRefuse(reponse)) throw JETON_REFUSE;
  return depouiller(await reponse.text()) as string;
}
