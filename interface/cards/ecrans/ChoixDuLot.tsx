// A batch to start: decks ticked by subject, a size, and the button that
// goes to the session's address. The self-test and the exam mix differ only
// by their sizes, their words and where the button leads.

import { useState } from "react";
import { useNavigate } from "react-router";
import { traduire } from "../../src/lib/i18n/traduire";
import { selection } from "../autotest/choixDesDecks";
import { ChoixDeLaTaille } from "./ChoixDeLaTaille";
import { ChoixDesDecks, useGroupesDuChoix } from "./ChoixDesDecks";

export interface ProprietesDuLot {
  presets: readonly number[];
  tailleDeDepart: number;
  titreDeLaTaille: string;
  // The button's words for n cards (the size, or fewer when the decks hold fewer).
  lancer: (n: number) => string;
  // What the ticked decks hold: how many decks, how many cards in all.
  resume: (decks: number, cartes: number) => string;
  adresse: (deckIds: readonly string[], taille: number) => string;
}

export function ChoixDuLot({
  presets,
  tailleDeDepart,
  titreDeLaTaille,
  lancer,
  resume,
  adresse,
}: ProprietesDuLot) {
  const navigate = useNavigate();
  const groupes = useGroupesDuChoix();
  const [choisis, setChoisis] = useState<Set<string>>(new Set());
  const [taille, setTaille] = useState(tailleDeDepart);
  if (groupes === null) return <p className="discret">{traduire("Chargement…")}</p>;
  const { ids, cartes } = selection(groupes, choisis);
  const n = Math.min(taille, cartes);
  return (
    <>
      <ChoixDesDecks groupes={groupes} choisis={choisis} onChange={setChoisis} />
      <ChoixDeLaTaille titre={titreDeLaTaille} presets={presets} taille={taille} onChange={setTaille} />
      <footer className="lancement">
        <button
          type="button"
          className="principal"
          disabled={ids.length === 0 || n === 0}
          onClick={() => void navigate(adresse(ids, taille))}
        >
          {lancer(n)}
        </button>
        <span className="discret">{resume(ids.length, cartes)}</span>
      </footer>
    </>
  );
}

// A chooser screen's title and what it is for.
export function EnteteDuChoix({ titre, explication }: { titre: string; explication: string }) {
  return (
    <header className="entete">
      <div>
        <h1>{titre}</h1>
        <p className="discret">{explication}</p>
      </div>
    </header>
  );
}
