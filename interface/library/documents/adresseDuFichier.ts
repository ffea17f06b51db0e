// The address under which the renderer fetches a vault file by ranges. The
// host answers it relative to its own origin: outside a page (tools, tests)
// that origin is the loopback bridge's.

import { adresseFichier, vaultPath } from "../../hote/commandesHote";
import { transportActuel } from "../../hote/invoke";

export async function adresseDuFichier(rel: string): Promise<string> {
  const adresse = await adresseFichier(await vaultPath(rel));
  const transport = transportActuel();
  if (transport.genre === "local") return new URL(adresse, transport.base).href;
  return typeof window === "undefined" ? adresse : new URL(adresse, window.location.href).href;
}
