// The account service's operations: one request each.

import { serviceDistant, type ServiceDistant } from "./requetesDistantes";

export interface AdresseMedia {
  url: string;
}

export function operationsDistantes(service: () => ServiceDistant = serviceDistant) {
  const envoyer = <T = unknown>(method: "GET" | "POST" | "DELETE", chemin: string, body?: unknown) =>
    service().requete<T>(chemin, body === undefined ? { method } : { method, body });
  return {
    login: (email: string, password: string) => envoyer("POST", "/auth/login", { email, password }),
    register: (email: string, password: string) => envoyer("POST", "/auth/register", { email, password }),
    forgotPassword: (email: string) => envoyer("POST", "/auth/forgot-password", { email }),
    changePassword: (current: string, password: string) =>
      envoyer("POST", "/auth/change-password", { current, password }),
    authConfig: () => envoyer("GET", "/auth/config"),
    deviceStart: () => envoyer("POST", "/auth/device/start", {}),
    deviceClaim: (code: string, secret: string) => envoyer("POST", "/auth/device/claim", { code, secret }),
    me: () => envoyer("GET", "/me"),
    agendaEtat: () => envoyer("GET", "/agenda/etat"),
    agendaStart: () => envoyer("POST", "/agenda/google/start", {}),
    agendaJeton: () => envoyer("POST", "/agenda/jeton", {}),
    agendaDelier: () => envoyer("DELETE", "/agenda"),
    noteMediaUrl: (key: string) =>
      envoyer<AdresseMedia>("GET", `/flashcards/media-url?key=${encodeURIComponent(key)}`),
  };
}

export type OperationsDistantes = ReturnType<typeof operationsDistantes>;
