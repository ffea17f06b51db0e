// The text editor's style menus: highlight, text colour and writing (font
// and size). Their buttons keep the field's selection (they act on
// mouse-down and never take the focus).

import { Highlighter, Palette, Type } from "lucide-react";
import { useEffect, useRef, useState, type ReactNode } from "react";
import { traduire } from "../../src/lib/i18n/traduire";
import {
  ecrireCouleursRecentes,
  couleursRecentes,
  lireCouleursRecentes,
  POLICES,
  SOURDES,
  SURLIGNAGES,
  TAILLES,
  VIVES,
  type Nuance,
} from "../notes/styleDuTexte";

export type ActionDeStyle =
  | { genre: "surligner"; couleur: string }
  | { genre: "retirerSurlignage" }
  | { genre: "couleur"; couleur: string }
  | { genre: "retirerCouleur" }
  | { genre: "taille"; taille: string }
  | { genre: "police"; famille: string }
  | { genre: "retirerEcriture" };

const garder = (e: { preventDefault: () => void }) => e.preventDefault();

function MenuOutil({
  titre,
  icone,
  children,
}: {
  titre: string;
  icone: ReactNode;
  children: (fermer: () => void) => ReactNode;
}) {
  const [ouvert, setOuvert] = useState(false);
  const boite = useRef<HTMLSpanElement>(null);
  useEffect(() => {
    if (!ouvert) return;
    const dehors = (e: MouseEvent) => boite.current?.contains(e.target as Node) || setOuvert(false);
    const echap = (e: KeyboardEvent) => e.key === "Escape" && (e.stopPropagation(), setOuvert(false));
    document.addEventListener("mousedown", dehors);
    window.addEventListener("keydown", echap, true);
    return () => {
      document.removeEventListener("mousedown", dehors);
      window.removeEventListener("keydown", echap, true);
    };
  }, [ouvert]);
  return (
    <span className="menu-outil" ref={boite}>
      <button
        type="button"
        title={titre}
        aria-label={titre}
        aria-expanded={ouvert}
        onMouseDown={(e) => (garder(e), setOuvert(!ouvert))}
      >
        {icone}
      </button>
      {ouvert && (
        <div className="menu palette" role="menu" aria-label={titre}>
          {children(() => setOuvert(false))}
        </div>
      )}
    </span>
  );
}

function Pastilles({ nuances, surChoix }: { nuances: readonly Nuance[]; surChoix: (c: string) => void }) {
  return (
    <div className="pastilles">
      {nuances.map((n) => (
        <button
          type="button"
          role="menuitem"
          key={n.couleur}
          className="pastille"
          title={traduire(n.nom)}
          aria-label={traduire(n.nom)}
          style={{ background: n.couleur }}
          onMouseDown={(e) => (garder(e), surChoix(n.couleur))}
        />
      ))}
    </div>
  );
}

export function BarreDeStyle({ agir }: { agir: (action: ActionDeStyle) => void }) {
  const [recentes, setRecentes] = useState<string[]>(lireCouleursRecentes);
  const colorer = (couleur: string) => {
    const suivantes = couleursRecentes(recentes, couleur);
    setRecentes(suivantes);
    ecrireCouleursRecentes(suivantes);
    agir({ genre: "couleur", couleur });
  };
  const nommer = (c: string) =>
    [...VIVES, ...SOURDES].find((n) => n.couleur.toLowerCase() === c.toLowerCase())?.nom ?? c;

  return (
    <>
      <MenuOutil titre={traduire("Surligner")} icone={<Highlighter size={16} aria-hidden="true" />}>
        {(fermer) => (
          <>
            <Pastilles
              nuances={SURLIGNAGES}
              surChoix={(couleur) => (agir({ genre: "surligner", couleur }), fermer())}
            />
            <button
              type="button"
              role="menuitem"
              onMouseDown={(e) => (garder(e), agir({ genre: "retirerSurlignage" }), fermer())}
            >
              {traduire("Retirer le surlignage")}
            </button>
          </>
        )}
      </MenuOutil>
      <MenuOutil titre={traduire("Couleur du texte")} icone={<Palette size={16} aria-hidden="true" />}>
        {(fermer) => (
          <>
            {recentes.length > 0 && (
              <>
                <div className="etiquette">{traduire("Récentes")}</div>
                <Pastilles
                  nuances={recentes.map((couleur) => ({ couleur, nom: nommer(couleur) }))}
                  surChoix={(c) => (colorer(c), fermer())}
                />
              </>
            )}
            <div className="etiquette">{traduire("Vives")}</div>
            <Pastilles nuances={VIVES} surChoix={(c) => (colorer(c), fermer())} />
            <div className="etiquette">{traduire("Sourdes")}</div>
            <Pastilles nuances={SOURDES} surChoix={(c) => (colorer(c), fermer())} />
            <button
              type="button"
              role="menuitem"
              onMouseDown={(e) => (garder(e), agir({ genre: "retirerCouleur" }), fermer())}
            >
              {traduire("Couleur du thème")}
            </button>
          </>
        )}
      </MenuOutil>
      <MenuOutil
        titre={traduire("Écriture (police et taille)")}
        icone={<Type size={16} aria-hidden="true" />}
      >
        {(fermer) => (
          <>
            <div className="tailles">
              {TAILLES.map((t) => (
                <button
                  type="button"
                  role="menuitem"
                  key={t.taille}
                  onMouseDown={(e) => (garder(e), agir({ genre: "taille", taille: t.taille }), fermer())}
                >
                  {traduire(t.nom)}
                </button>
              ))}
            </div>
            {POLICES.map((p) => (
              <button
                type="button"
                role="menuitem"
                key={p.famille}
                style={{ fontFamily: p.famille }}
                onMouseDown={(e) => (garder(e), agir({ genre: "police", famille: p.famille }), fermer())}
              >
                {p.nom}
              </button>
            ))}
            <button
              type="button"
              role="menuitem"
              onMouseDown={(e) => (garder(e), agir({ genre: "retirerEcriture" }), fermer())}
            >
              {traduire("Écriture par défaut")}
            </button>
          </>
        )}
      </MenuOutil>
    </>
  );
}
