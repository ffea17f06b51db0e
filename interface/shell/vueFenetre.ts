// What this window shows, read from its address at start: the main window,
// a workshop window on one document, or a window on one route.

export type VueFenetre =
  | { genre: "principale" }
  | { genre: "atelier"; doc: string; page?: number }
  | { genre: "route"; chemin: string };

// A route path inside the application: one leading slash. "//x" and any
// backslash would let the browser read the path as another host's address.
export function cheminDeRouteSur(chemin: string | null): chemin is string {
  return chemin !== null && chemin.startsWith("/") && !chemin.startsWith("//") && !chemin.includes("\\");
}

export function lireVueFenetre(recherche: string): VueFenetre {
  const parametres = new URLSearchParams(recherche);
  const fenetre = parametres.get("fenetre");
  if (fenetre === "atelier") {
    const doc = parametres.get("doc");
    if (!doc) return { genre: "principale" };
    const page = Number(parametres.get("page"));
    return parametres.has("page") && Number.isFinite(page) && page > 0
      ? { genre: "atelier", doc, page }
      : { genre: "atelier", doc };
  }
  if (fenetre === "route") {
    const chemin = parametres.get("chemin");
    if (cheminDeRouteSur(chemin)) return { genre: "route", chemin };
  }
  return { genre: "principale" };
}

export function parametresDeVue(vue: Exclude<VueFenetre, { genre: "principale" }>): URLSearchParams {
  const parametres = new URLSearchParams();
  parametres.set("fenetre", vue.genre);
  if (vue.genre === "atelier") {
    parametres.set("doc", vue.doc);
    if (vue.page !== undefined) parametres.set("page", String(vue.page));
  } else {
    parametres.set("chemin", vue.chemin);
  }
  return parametres;
}
