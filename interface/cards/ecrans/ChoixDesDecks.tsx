// The deck chooser shared by the exam mix and the self-test: decks holding
// cards, grouped by subject, each group's box filling or clearing it.

import { useEffect, useRef, useState } from "react";
import { api } from "../../shell/api";
import { ecouterChangement } from "../../store/localDB";
import { accorder, traduire } from "../../src/lib/i18n/traduire";
import {
  basculerLeDeck,
  basculerLeGroupe,
  etatDuGroupe,
  groupesDuChoix,
  SANS_MATIERE,
  tousLesDecks,
  type GroupeDeDecks,
} from "../autotest/choixDesDecks";

// The groups, read again on every change of the store; null while loading.
export function useGroupesDuChoix(): GroupeDeDecks[] | null {
  const [groupes, setGroupes] = useState<GroupeDeDecks[] | null>(null);
  useEffect(() => {
    let vivant = true;
    const lire = () =>
      void Promise.all([api.listDecks(), api.tree()]).then(
        ([{ decks }, arbre]) => vivant && setGroupes(groupesDuChoix(decks, arbre)),
        (raison: unknown) => console.warn("[api] decks illisibles", raison),
      );
    lire();
    const arreter = ecouterChangement(lire);
    return () => {
      vivant = false;
      arreter();
    };
  }, []);
  return groupes;
}

function CaseDuGroupe({
  groupe,
  choisis,
  onChange,
}: {
  groupe: GroupeDeDecks;
  choisis: ReadonlySet<string>;
  onChange: (suivants: Set<string>) => void;
}) {
  const etat = etatDuGroupe(groupe, choisis);
  const boite = useRef<HTMLInputElement>(null);
  useEffect(() => {
    if (boite.current) boite.current.indeterminate = etat === "partiel";
  }, [etat]);
  const titre = groupe.titre ?? traduire(SANS_MATIERE);
  return (
    <label className="tete-groupe" data-etat={etat}>
      <input
        ref={boite}
        type="checkbox"
        aria-label={titre}
        checked={etat === "plein"}
        onChange={() => onChange(basculerLeGroupe(groupe, choisis))}
      />
      <span className="titre-groupe" style={groupe.couleur ? { color: groupe.couleur } : undefined}>
        {titre}
      </span>
      <span className="discret">{accorder(groupe.cartes, "{n} carte", "{n} cartes")}</span>
    </label>
  );
}

export function ChoixDesDecks({
  groupes,
  choisis,
  onChange,
}: {
  groupes: readonly GroupeDeDecks[];
  choisis: ReadonlySet<string>;
  onChange: (suivants: Set<string>) => void;
}) {
  const tous = tousLesDecks(groupes);
  if (tous.length === 0)
    return <p className="vide">{traduire("Aucun deck avec des cartes. Crée des cartes d'abord.")}</p>;
  const toutChoisi = tous.every((deck) => choisis.has(deck.id));
  return (
    <div className="choix-decks">
      <div className="actions">
        <button
          type="button"
          onClick={() => onChange(toutChoisi ? new Set() : new Set(tous.map((deck) => deck.id)))}
        >
          {toutChoisi ? traduire("Tout désélectionner") : traduire("Tout sélectionner")}
        </button>
      </div>
      {groupes.map((groupe) => (
        <fieldset className="groupe-decks" key={groupe.cle}>
          <legend>
            <CaseDuGroupe groupe={groupe} choisis={choisis} onChange={onChange} />
          </legend>
          {groupe.decks.map((deck) => (
            <label className="ligne-deck" key={deck.id}>
              <input
                type="checkbox"
                aria-label={deck.nom}
                checked={choisis.has(deck.id)}
                onChange={() => onChange(basculerLeDeck(deck.id, choisis))}
              />
              <span className="nom">{deck.nom}</span>
              <span className="discret">{deck.cartes}</span>
            </label>
          ))}
        </fieldset>
      ))}
    </div>
  );
}
