// Creating a node of the tree: the name (asked by a prompt, or given by the
// subject form), then the equivalence check against its siblings, with the
// notice or the question it calls for, then the creation.

import { useState, type ReactNode } from "react";
import { api } from "../../shell/api";
import { inviteDeNom, quoiDuNiveau, type NiveauArbre } from "../../library/textesDuCours";
import { AvisExisteDeja, DemandeDeNom, QuestionDejaLa } from "./Dialogues";

type Creer = (nom: string) => Promise<unknown>;

type Etat =
  | null
  | { genre: "nom"; niveau: Exclude<NiveauArbre, "subjects">; parentId: string | null; creer: Creer }
  | { genre: "egal" | "probable"; niveau: NiveauArbre; existant: string; libelle: string; creer: () => void };

export function useCreation(apresCreation: () => void): {
  demanderNom: (niveau: Exclude<NiveauArbre, "subjects">, parentId: string | null, creer: Creer) => void;
  proposer: (niveau: NiveauArbre, parentId: string | null, nom: string, creer: Creer) => void;
  dialogue: ReactNode;
} {
  const [etat, setEtat] = useState<Etat>(null);

  const lancer = (nom: string, creer: Creer) => {
    void creer(nom)
      .catch((erreur: unknown) => console.error("[cours] création impossible", erreur))
      .finally(apresCreation);
  };

  const proposer = (niveau: NiveauArbre, parentId: string | null, saisi: string, creer: Creer) => {
    const nom = saisi.trim();
    if (nom === "") return setEtat(null);
    const equivalent = api.equivalentAvantCreation(niveau, parentId, nom);
    if (!equivalent) {
      setEtat(null);
      lancer(nom, creer);
      return;
    }
    setEtat({
      genre: equivalent.niveau,
      niveau,
      existant: equivalent.existant,
      libelle: nom,
      creer: () => lancer(nom, creer),
    });
  };

  let dialogue: ReactNode = null;
  if (etat?.genre === "nom") {
    dialogue = (
      <DemandeDeNom
        invite={inviteDeNom(etat.niveau)}
        onAnnuler={() => setEtat(null)}
        onValider={(nom) => proposer(etat.niveau, etat.parentId, nom, etat.creer)}
      />
    );
  } else if (etat?.genre === "egal") {
    dialogue = (
      <AvisExisteDeja
        existant={etat.existant}
        libelle={etat.libelle}
        quoi={quoiDuNiveau(etat.niveau)}
        onFermer={() => setEtat(null)}
      />
    );
  } else if (etat?.genre === "probable") {
    dialogue = (
      <QuestionDejaLa
        existant={etat.existant}
        libelle={etat.libelle}
        quoi={quoiDuNiveau(etat.niveau)}
        onCestLui={() => setEtat(null)}
        onCreer={() => {
          setEtat(null);
          etat.creer();
        }}
      />
    );
  }

  return {
    demanderNom: (niveau, parentId, creer) => setEtat({ genre: "nom", niveau, parentId, creer }),
    proposer,
    dialogue,
  };
}
