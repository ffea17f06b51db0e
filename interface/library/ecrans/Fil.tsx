// Where a library page sits: "Cours" › year › semester › subject › chapter,
// every item but the last a link.

import { Fragment } from "react";
import { Link } from "react-router";
import { traduire } from "../../src/lib/i18n/traduire";

export interface Etape {
  libelle: string;
  vers: string;
}

export function Fil({ etapes }: { etapes: readonly Etape[] }) {
  const toutes = [{ libelle: traduire("Cours"), vers: "/library" }, ...etapes];
  return (
    <nav className="fil" aria-label={traduire("Fil d'Ariane")}>
      {toutes.map((etape, i) => (
        <Fragment key={etape.vers}>
          {i > 0 && <span aria-hidden="true"> › </span>}
          {i === toutes.length - 1 ? (
            <span aria-current="page">{etape.libelle}</span>
          ) : (
            <Link to={etape.vers}>{etape.libelle}</Link>
          )}
        </Fragment>
      ))}
    </nav>
  );
}

export const versAnnee = (id: string) => `/library/annee/${encodeURIComponent(id)}`;
export const versSemestre = (id: string) => `/library/semestre/${encodeURIComponent(id)}`;
export const versMatiere = (id: string) => `/library/matiere/${encodeURIComponent(id)}`;
export const versGroupe = (id: string) => `/library/groupe/${encodeURIComponent(id)}`;
