// The exam-mix chooser: decks to shuffle together and a session size; the
// review screen runs the mix.

import { useState } from "react";
import { useNavigate } from "react-router";
import { accorder, traduire } from "../../src/lib/i18n/traduire";
import { adresseDuMix } from "../autotest/adresses";
import { selection } from "../autotest/choixDesDecks";
import { ChoixDeLaTaille } from "./ChoixDeLaTaille";
import { ChoixDesDecks, useGroupesDuChoix } from "./ChoixDesDecks";

const PRESETS = [100, 200, 300, 400] as const;

export function EcranPartiels() {
  const navigate = useNavigate();
  const groupes = useGroupesDuChoix();
  const [choisis, setChoisis] = useState<Set<string>>(new Set());
  const [taille, setTaille] = useState(300);
  const { ids, cartes } = selection(groupes ?? [], choisis);
  const n = Math.min(taille, cartes);
  return (
    <div className="ecran-choix">
      <header className="entete">
        <div>
          <h1>{traduire("Réviser partiels")}</h1>
          <p className="discret">
            {traduire(
              "Plusieurs decks mélangés en une session unique, sans échéance — comme le jour du partiel.",
            )}
          </p>
        </div>
      </header>
      {groupes === null ? (
        <p className="discret">{traduire("Chargement…")}</p>
      ) : (
        <>
          <ChoixDesDecks groupes={groupes} choisis={choisis} onChange={setChoisis} />
          <ChoixDeLaTaille
            titre={traduire("Taille de la session")}
            presets={PRESETS}
            taille={taille}
            onChange={setTaille}
          />
          <footer className="lancement">
            <button
              type="button"
              className="principal"
              disabled={ids.length === 0 || n === 0}
              onClick={() => void navigate(adresseDuMix(ids, taille))}
            >
              {accorder(n, "Mélanger {n} carte", "Mélanger {n} cartes")}
            </button>
            <span className="discret">
              {accorder(ids.length, "{n} deck · {total} au total", "{n} decks · {total} au total", {
                total: cartes,
              })}
            </span>
          </footer>
        </>
      )}
    </div>
  );
}
