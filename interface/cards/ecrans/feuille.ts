// The flashcard screens' looks, each put in the page once under its own id.
// A sheet stays in the page after its screen has gone, so every rule of a
// sheet sits under its screen's (or its component's) root class: a sheet left
// by a screen visited earlier never restyles another one (checked over every
// sheet by feuilles.test.ts).

import cadre from "./cadre.css?inline";

export function poserUneFeuille(id: string, texte: string): void {
  if (typeof document === "undefined" || document.getElementById(id)) return;
  const style = document.createElement("style");
  style.id = id;
  style.textContent = texte;
  document.head.append(style);
}

// The frame shared by the flashcard screens drawn in the shell: colours,
// buttons and fields inside ".ecrans-cartes".
export function poserLeCadre(): void {
  poserUneFeuille("cadre-cartes-feuille", cadre);
}
