// The request layer against small HTTP servers started here on 127.0.0.1.
import { createServer, type IncomingHttpHeaders, type Server } from "node:http";
import type { AddressInfo } from "node:net";
import { afterEach, describe, expect, it } from "vitest";
import { ApiError, adresseAcceptable, creerServiceDistant, HORS_LIGNE } from "./requetesDistantes";
import { operationsDistantes } from "./operationsDistantes";
import { getToken } from "./jetonSession";

interface Recue {
  method: string;
  url: string;
  headers: IncomingHttpHeaders;
  body: string;
}
interface ServeurEssai {
  adresse: string;
  recues: Recue[];
  fermer(): Promise<void>;
}
type Reponse = { status: number; body: string };

const serveurs: Server[] = [];

async function serveur(repondre: (r: Recue) => Reponse): Promise<ServeurEssai> {
  const recues: Recue[] = [];
  const s = createServer((req, res) => {
    let body = "";
    req.on("data", (morceau: Buffer) => (body += morceau.toString()));
    req.on("end", () => {
      const recue = { method: req.method ?? "", url: req.url ?? "", headers: req.headers, body };
      recues.push(recue);
      const { status, body: corps } = repondre(recue);
      res.writeHead(status, { "content-type": "application/json" });
      res.end(corps);
    });
  });
  serveurs.push(s);
  await new Promise<void>((r) => s.listen(0, "127.0.0.1", r));
  const { port } = s.address() as AddressInfo;
  return {
    adresse: `http://127.0.0.1:${port}`,
    recues,
    fermer: () => new Promise<void>((r) => s.close(() => r())),
  };
}

// An address on this machine where nothing listens any more.
async function adresseMorte(): Promise<string> {
  const s = await serveur(() => ({ status: 200, body: "" }));
  await s.fermer();
  return s.adresse;
}

afterEach(async () => {
  for (const s of serveurs.splice(0)) s.close();
});

const sante =
  (ok: boolean) =>
  (r: Recue): Reponse =>
    r.url === "/health"
      ? { status: ok ? 200 : 503, body: "{}" }
      : { status: 200, body: '{"url":"https://m/1"}' };

async function echec(promesse: Promise<unknown>): Promise<ApiError> {
  const raison = await promesse.then(
    () => null,
    (e: unknown) => e,
  );
  expect(raison).toBeInstanceOf(ApiError);
  return raison as ApiError;
}

describe("reaching the account service", () => {
  it("sends JSON, without an authorization header when there is no token", async () => {
    const s = await serveur(() => ({ status: 200, body: '{"token":"t"}' }));
    const ops = operationsDistantes(() => creerServiceDistant({ base: s.adresse }));
    expect(await getToken()).toBeNull();
    expect(await ops.login("a@b.fr", "mot de passe")).toEqual({ token: "t" });
    expect(s.recues[0]).toMatchObject({ method: "POST", url: "/auth/login" });
    expect(s.recues[0]!.headers["content-type"]).toBe("application/json");
    expect(s.recues[0]!.headers.authorization).toBeUndefined();
    expect(JSON.parse(s.recues[0]!.body)).toEqual({ email: "a@b.fr", password: "mot de passe" });
  });

  it("asks a media address with the key encoded, the token in the header only", async () => {
    const s = await serveur(() => ({ status: 200, body: '{"url":"https://m/1"}' }));
    const journal: string[] = [];
    const service = creerServiceDistant(
      { base: `${s.adresse}/` },
      { lireJeton: async () => "jeton-secret", avertir: (m) => journal.push(m) },
    );
    const cle = "img:é 1&x=2/?.png";
    expect(await operationsDistantes(() => service).noteMediaUrl(cle)).toEqual({ url: "https://m/1" });
    const recue = s.recues[0]!;
    expect(recue.method).toBe("GET");
    expect(new URL(recue.url, s.adresse).searchParams.get("key")).toBe(cle);
    expect(new URL(recue.url, s.adresse).pathname).toBe("/flashcards/media-url");
    expect(recue.headers.authorization).toBe("Bearer jeton-secret");
    expect(recue.url).not.toContain("jeton-secret");
    expect(journal).toEqual([]);
  });

  it.each([
    ["the response's error field", 403, '{"error":"Accès refusé"}', "Accès refusé"],
    ["the status text otherwise", 500, "<html>panne</html>", "Internal Server Error"],
    ["the status text for an error without text", 404, '{"error":""}', "Not Found"],
  ])("fails with %s", async (_, status, body, message) => {
    const s = await serveur(() => ({ status, body }));
    const erreur = await echec(creerServiceDistant({ base: s.adresse }).requete("/me"));
    expect([erreur.message, erreur.status, erreur.offline]).toEqual([message, status, false]);
  });

  it("fails offline without a status when unreachable and no fallback is set", async () => {
    const service = creerServiceDistant({ base: await adresseMorte() });
    const erreur = await echec(service.requete("/me"));
    expect([erreur.message, erreur.status, erreur.offline]).toEqual([HORS_LIGNE, null, true]);
  });

  it("switches to a healthy fallback once for the run, with one warning", async () => {
    const secours = await serveur(sante(true));
    const base = await adresseMorte();
    const journal: string[] = [];
    const service = creerServiceDistant(
      { base, secours: secours.adresse },
      { avertir: (m) => journal.push(m) },
    );
    expect(await service.requete("/flashcards/media-url?key=a")).toEqual({ url: "https://m/1" });
    expect(await service.requete("/me")).toEqual({ url: "https://m/1" });
    expect(secours.recues.map((r) => r.url)).toEqual(["/health", "/flashcards/media-url?key=a", "/me"]);
    expect(service.adresseActuelle()).toBe(secours.adresse);
    expect(journal).toEqual([
      `[api] ${base} injoignable → bascule sur ${secours.adresse} pour cette session`,
    ]);
  });

  it("does not repeat a failed probe", async () => {
    const secours = await serveur(sante(false));
    const service = creerServiceDistant({ base: await adresseMorte(), secours: secours.adresse });
    for (let i = 0; i < 3; i++) expect((await echec(service.requete("/me"))).offline).toBe(true);
    expect(secours.recues.map((r) => r.url)).toEqual(["/health"]);
  });

  it("probes once for requests failing together", async () => {
    const secours = await serveur(sante(true));
    const service = creerServiceDistant({ base: await adresseMorte(), secours: secours.adresse });
    await Promise.all([service.requete("/a"), service.requete("/b"), service.requete("/c")]);
    expect(secours.recues.filter((r) => r.url === "/health")).toHaveLength(1);
    expect(secours.recues.map((r) => r.url).sort()).toEqual(["/a", "/b", "/c", "/health"]);
  });
});

describe("service addresses", () => {
  it.each([
    ["https://compte.exemple.fr/api/", "https://compte.exemple.fr/api"],
    ["http://127.0.0.1:8080", "http://127.0.0.1:8080"],
    ["http://localhost:8080/", "http://localhost:8080"],
    ["http://compte.exemple.fr", null],
    ["ftp://127.0.0.1", null],
    ["pas une adresse", null],
    ["", null],
  ])("%s → %s", (adresse, attendu) => {
    expect(adresseAcceptable(adresse)).toBe(attendu);
  });

  it("never sends a token in clear to a remote host", async () => {
    const envois: string[] = [];
    const journal: string[] = [];
    const service = creerServiceDistant(
      { base: "http://compte.exemple.fr" },
      {
        fetch: async (entree) => {
          envois.push(String(entree));
          return new Response("{}");
        },
        lireJeton: async () => "jeton-secret",
        avertir: (m) => journal.push(m),
      },
    );
    expect((await echec(service.requete("/me"))).offline).toBe(true);
    expect(envois).toEqual([]);
    expect(journal.join("\n")).not.toContain("jeton-secret");
    expect(journal).toHaveLength(1);
  });
});
