// The deck list's side navigation: "Decks" (all, due today, with a
// deadline) and "Matières" (each subject holding decks, then the decks
// without a known subject).

import { traduire } from "../../src/lib/i18n/traduire";
import { estActif, type EntreesDeNavigation, type FiltreListe } from "../decks/filtreDeListe";

export function NavigationDecks({
  entrees,
  filtre,
  onChoisir,
}: {
  entrees: EntreesDeNavigation;
  filtre: FiltreListe;
  onChoisir: (f: FiltreListe) => void;
}) {
  const entree = (f: FiltreListe, nom: string, compte: number | null, couleur?: string) => (
    <li key={f.genre === "matiere" ? f.id : f.genre}>
      <button
        type="button"
        aria-current={estActif(filtre, f) ? "true" : undefined}
        onClick={() => onChoisir(f)}
      >
        {couleur !== undefined && <span className="point-couleur" style={{ background: couleur }} />}
        <span className="nom-entree">{nom}</span>
        {compte !== null && compte > 0 && <span className="compte">{compte}</span>}
      </button>
    </li>
  );
  return (
    <nav className="navigation-decks" aria-label={traduire("Decks")}>
      <h4>{traduire("Decks")}</h4>
      <ul>
        {entree({ genre: "tous" }, traduire("Tous les decks"), null)}
        {entree({ genre: "dus" }, traduire("À réviser aujourd'hui"), entrees.dues)}
        {entrees.butoir && entree({ genre: "butoir" }, traduire("Avec une date butoir"), null)}
      </ul>
      {(entrees.matieres.length > 0 || entrees.sansMatiere) && (
        <>
          <h4>{traduire("Matières")}</h4>
          <ul>
            {entrees.matieres.map(({ matiere, dues }) =>
              entree({ genre: "matiere", id: matiere.id }, matiere.name, dues, matiere.color),
            )}
            {entrees.sansMatiere &&
              entree(
                { genre: "sansMatiere" },
                traduire("Sans matière"),
                entrees.sansMatiere.dues,
                "var(--neutre)",
              )}
          </ul>
        </>
      )}
    </nav>
  );
}
