// The library's small dialogs: the name a « + » button asks for, and the
// warning when that name denotes a node that already exists.

import { useEffect, useRef, useState, type ReactNode } from "react";
import { X } from "lucide-react";
import { QuestionDangereuse } from "../../cards/ecrans/QuestionDangereuse";
import { traduire } from "../../src/lib/i18n/traduire";

// Escape closes the dialog and stops there: the page must not step back.
function useFermerSurEchap(fermer: () => void) {
  const courant = useRef(fermer);
  courant.current = fermer;
  useEffect(() => {
    const ecouteur = (e: KeyboardEvent) => {
      if (e.key !== "Escape" || e.defaultPrevented) return;
      e.preventDefault();
      courant.current();
    };
    window.addEventListener("keydown", ecouteur);
    return () => window.removeEventListener("keydown", ecouteur);
  }, []);
}

export function Voile({
  titre,
  role = "dialog",
  onFermer,
  children,
}: {
  titre: string;
  role?: "dialog" | "alertdialog";
  onFermer: () => void;
  children: ReactNode;
}) {
  useFermerSurEchap(onFermer);
  return (
    <div className="voile" role={role} aria-modal="true" aria-label={titre}>
      <div className="boite-dialogue">{children}</div>
    </div>
  );
}

export function DemandeDeNom({
  invite,
  onValider,
  onAnnuler,
}: {
  // The prompt, already translated.
  invite: string;
  onValider: (nom: string) => void;
  onAnnuler: () => void;
}) {
  const [nom, setNom] = useState("");
  return (
    <Voile titre={invite} onFermer={onAnnuler}>
      <form
        onSubmit={(e) => {
          e.preventDefault();
          onValider(nom);
        }}
      >
        <label className="invite">
          <span>{invite}</span>
          <input autoFocus value={nom} onChange={(e) => setNom(e.target.value)} />
        </label>
        <div className="boutons">
          <button type="button" onClick={onAnnuler}>
            {traduire("Annuler")}
          </button>
          <button type="submit" className="principal">
            {traduire("Créer")}
          </button>
        </div>
      </form>
    </Voile>
  );
}

// "egal": nothing is created; the notice says which node stays.
export function AvisExisteDeja({
  existant,
  libelle,
  quoi,
  onFermer,
}: {
  existant: string;
  libelle: string;
  quoi: string;
  onFermer: () => void;
}) {
  const titre = traduire("« {existant} » existe déjà", { existant });
  return (
    <Voile titre={titre} role="alertdialog" onFermer={onFermer}>
      <button
        type="button"
        className="fermer"
        aria-label={traduire("Fermer")}
        title={traduire("Fermer")}
        onClick={onFermer}
      >
        <X size={16} aria-hidden="true" />
      </button>
      <h3>{titre}</h3>
      <p>
        {traduire(
          "« {libelle} » et « {existant} » désignent {quoi}. Orbilane garde « {existant} » plutôt que d'en créer un second : ton Mac et ton iPad parleront ainsi toujours de la même chose.",
          { libelle, existant, quoi },
        )}
      </p>
      <div className="boutons">
        <button type="button" className="principal" autoFocus onClick={onFermer}>
          {traduire("Compris")}
        </button>
      </div>
    </Voile>
  );
}

// "probable": the student decides.
export function QuestionDejaLa({
  existant,
  libelle,
  quoi,
  onCestLui,
  onCreer,
}: {
  existant: string;
  libelle: string;
  quoi: string;
  onCestLui: () => void;
  onCreer: () => void;
}) {
  const titre = traduire("Tu as déjà « {existant} »", { existant });
  return (
    <Voile titre={titre} role="alertdialog" onFermer={onCestLui}>
      <h3>{titre}</h3>
      <p>
        {traduire(
          "Est-ce {quoi} que « {libelle} » ? Si oui, rien n'est créé et tu retrouves « {existant} ». Sinon, « {libelle} » est créé à côté.",
          { quoi, libelle, existant },
        )}
      </p>
      <div className="boutons">
        <button type="button" onClick={onCreer}>
          {traduire("Non, créer « {libelle} »", { libelle })}
        </button>
        <button type="button" className="principal" autoFocus onClick={onCestLui}>
          {traduire("Oui, c'est « {existant} »", { existant })}
        </button>
      </div>
    </Voile>
  );
}

// A step that cannot be taken back: "Annuler" first, the step marked as dangerous.
export function ConfirmationDeSuppression({
  titre,
  message,
  onAnnuler,
  onConfirmer,
}: {
  titre: string;
  message: string;
  onAnnuler: () => void;
  onConfirmer: () => void;
}) {
  useFermerSurEchap(onAnnuler);
  return (
    <QuestionDangereuse
      titre={titre}
      action={traduire("Supprimer définitivement")}
      onAnnuler={onAnnuler}
      onConfirmer={onConfirmer}
    >
      {message}
    </QuestionDangereuse>
  );
}
