// File-name rules for the folders and files the interface names.

const INTERDITS = /[/\\:*?"<>|]/g;
const LONGUEUR_MAX = 120;

export function safeName(titre: string): string {
  let nom = titre.normalize("NFC").replace(INTERDITS, "-").replace(/\s+/g, " ");
  // Dots and spaces go until neither leads: ". .x" must not become a
  // hidden file.
  nom = nom.replace(/^[\s.]+/, "").trim();
  nom = Array.from(nom).slice(0, LONGUEUR_MAX).join("");
  return nom === "" ? "sans-nom" : nom;
}

export function nomDeDossier(chemin: string): string {
  const sansFin = chemin.replace(/[/\\]+$/, "");
  const morceaux = sansFin.split(/[/\\]/);
  return morceaux[morceaux.length - 1] ?? "";
}
