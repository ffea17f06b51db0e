// The request layer of the remote account service: JSON in and out, the
// session token in the authorization header only, and one switch to the
// fallback address per run when the service cannot be reached.

import { getToken } from "./jetonSession";

export class ApiError extends Error {
  readonly status: number | null;
  readonly offline: boolean;

  constructor(message: string, status: number | null, offline: boolean) {
    super(message);
    this.name = "ApiError";
    this.status = status;
    this.offline = offline;
  }
}

export const HORS_LIGNE = "Hors ligne";

export interface OptionsRequete {
  method?: "GET" | "POST" | "PUT" | "PATCH" | "DELETE";
  body?: unknown;
  headers?: Record<string, string>;
}

export interface AdressesDistantes {
  base: string | null | undefined;
  secours?: string | null | undefined;
}

export interface DependancesRequete {
  fetch?: typeof fetch;
  lireJeton?: () => Promise<string | null>;
  avertir?: (message: string) => void;
}

export interface ServiceDistant {
  requete<T = unknown>(chemin: string, options?: OptionsRequete): Promise<T>;
  adresseActuelle(): string | null;
}

const BOUCLE_LOCALE = new Set(["127.0.0.1", "localhost", "[::1]"]);

// The token travels only over HTTPS; plain HTTP is accepted for this
// machine's own loopback address alone.
export function adresseAcceptable(adresse: string | null | undefined): string | null {
  if (!adresse) return null;
  let url: URL;
  try {
    url = new URL(adresse);
  } catch {
    return null;
  }
  const sure = url.protocol === "https:" || (url.protocol === "http:" && BOUCLE_LOCALE.has(url.hostname));
  return sure ? adresse.replace(/\/+$/, "") : null;
}

async function corpsJson(reponse: Response): Promise<unknown> {
  const texte = await reponse.text();
  if (texte.trim() === "") return null;
  return JSON.parse(texte) as unknown;
}

export function creerServiceDistant(
  adresses: AdressesDistantes,
  dependances: DependancesRequete = {},
): ServiceDistant {
  const envoyer = dependances.fetch ?? ((entree, options) => fetch(entree, options));
  const lireJeton = dependances.lireJeton ?? getToken;
  const avertir = dependances.avertir ?? ((message: string) => console.warn(message));
  for (const [nom, adresse] of Object.entries(adresses))
    if (adresse && !adresseAcceptable(adresse))
      avertir(`[api] adresse ${nom} refusée (ni HTTPS, ni boucle locale)`);
  const secours = adresseAcceptable(adresses.secours);
  let actuelle = adresseAcceptable(adresses.base);
  let sonde: Promise<void> | null = null;

  // At most once per run, and only toward a fallback not already in use.
  function sonder(): Promise<void> {
    if (!secours || (sonde === null && actuelle === secours)) return Promise.resolve();
    sonde ??= (async () => {
      try {
        const reponse = await envoyer(`${secours}/health`, { method: "GET", cache: "no-store" });
        if (!reponse.ok) return;
      } catch {
        return;
      }
      avertir(
        `[api] ${actuelle ?? "(aucune adresse)"} injoignable → bascule sur ${secours} pour cette session`,
      );
      actuelle = secours;
    })();
    return sonde;
  }

  async function envoyerA(adresse: string | null, chemin: string, options: OptionsRequete) {
    if (!adresse) throw new Error("aucune adresse");
    const jeton = await lireJeton();
    const entetes: Record<string, string> = {
      "content-type": "application/json",
      ...(jeton ? { authorization: `Bearer ${jeton}` } : {}),
      ...options.headers,
    };
    return envoyer(`${adresse}${chemin}`, {
      method: options.method ?? "GET",
      headers: entetes,
      ...(options.body === undefined ? {} : { body: JSON.stringify(options.body) }),
    });
  }

  return {
    adresseActuelle: () => actuelle,
    async requete<T>(chemin: string, options: OptionsRequete = {}): Promise<T> {
      let reponse: Response;
      const tentee = actuelle;
      try {
        reponse = await envoyerA(tentee, chemin, options);
      } catch {
        // Sent again only when the probe moved the address meanwhile.
        await sonder();
        if (actuelle === tentee) throw new ApiError(HORS_LIGNE, null, true);
        try {
          reponse = await envoyerA(actuelle, chemin, options);
        } catch {
          throw new ApiError(HORS_LIGNE, null, true);
        }
      }
      let corps: unknown;
      try {
        corps = await corpsJson(reponse);
      } catch {
        corps = undefined;
        if (reponse.ok) throw new ApiError("Réponse illisible du service.", reponse.status, false);
      }
      if (!reponse.ok) {
        const erreur = (corps as { error?: unknown } | null | undefined)?.error;
        const message =
          typeof erreur === "string" && erreur !== "" ? erreur : reponse.statusText || String(reponse.status);
        throw new ApiError(message, reponse.status, false);
      }
      return corps as T;
    },
  };
}

// The deployment's addresses, set at build time.
const ADRESSES_DEPLOYEES: AdressesDistantes = {
  base: import.meta.env?.VITE_ORBILANE_SERVICE as string | undefined,
  secours: import.meta.env?.VITE_ORBILANE_SERVICE_SECOURS as string | undefined,
};

let service: ServiceDistant | null = null;

export function serviceDistant(): ServiceDistant {
  service ??= creerServiceDistant(ADRESSES_DEPLOYEES);
  return service;
}

// For tools and tests that talk to another service.
export function definirServiceDistant(nouveau: ServiceDistant | null): void {
  service = nouveau;
}
