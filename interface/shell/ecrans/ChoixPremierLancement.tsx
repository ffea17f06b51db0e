// The first-run chooser: what the student came for, and optionally their
// field and year. Saved by "Terminé" or a click outside.

import { useId, useState } from "react";
import { aTraduire, traduire } from "../../src/lib/i18n/traduire";
import {
  definirModules,
  enOrdreCanonique,
  MODULES,
  modulesActifs,
  PROFILS_PRETS,
  type ModuleId,
} from "../modules";
import {
  appliquerRegleMethodeDesJ,
  definirParcours,
  estProfilEDN,
  filiereDecrite,
  FILIERES,
  parcoursActuel,
  type Filiere,
  type Parcours,
} from "../parcours";
import { NOMS_CONSTRUITS } from "../ecransConstruits";
import { moduleAUnEcran, type NomEcran } from "../tableDesRoutes";

// The note under the J-method's box; literature gets its note even when
// the box is not ticked.
export function precisionMethodeDesJ(parcours: Parcours, jCoche: boolean): string | null {
  if (parcours.filiere === "lettres") {
    return aTraduire("Utile pour les auteurs et les notions. La dissertation, elle, s'entraîne en écrivant.");
  }
  if (!jCoche) return null;
  if (estProfilEDN(parcours))
    return aTraduire("Avec les 367 items des EDN, à chercher par numéro ou par mot.");
  if (parcours.filiere === "medecine" && parcours.etape !== "internat") {
    return aTraduire("Tes polys et tes chapitres. Les items des EDN s'ajoutent à l'externat.");
  }
  return null;
}

function memesModules(a: readonly ModuleId[], b: readonly ModuleId[]): boolean {
  return a.length === b.length && a.every((id, i) => b[i] === id);
}

// A module whose screens are not built yet is marked as coming: it can be
// ticked (the choice is kept for when it lands) but nothing opens yet.
export function ChoixPremierLancement({
  onFerme,
  construits = NOMS_CONSTRUITS,
}: {
  onFerme: () => void;
  construits?: ReadonlySet<NomEcran>;
}) {
  const [modules, setModules] = useState<ModuleId[]>(() => [...modulesActifs()]);
  const [parcours, setParcours] = useState<Parcours>(() => parcoursActuel());
  const titre = useId();
  const filiere = filiereDecrite(parcours.filiere);

  function enregistrer() {
    // Nothing ticked is not a choice: the dialog stays until one is.
    if (modules.length === 0) return;
    definirModules(modules);
    definirParcours(parcours);
    onFerme();
  }

  function changerFiliere(valeur: string) {
    const nouvelle = (filiereDecrite(valeur)?.id ?? null) as Filiere | null;
    setParcours({ filiere: nouvelle, etape: null });
    setModules((actuels) => enOrdreCanonique(appliquerRegleMethodeDesJ(actuels, nouvelle)));
  }

  function basculer(id: ModuleId, coche: boolean) {
    setModules((actuels) =>
      enOrdreCanonique(coche ? [...actuels, id] : actuels.filter((autre) => autre !== id)),
    );
  }

  return (
    <div
      className="surcouche"
      onMouseDown={(evenement) => {
        if (evenement.target === evenement.currentTarget) enregistrer();
      }}
    >
      <div className="dialogue" role="dialog" aria-modal="true" aria-labelledby={titre}>
        <div className="dialogue-corps">
          <h2 id={titre}>{traduire("Qu'est-ce que tu viens faire ici ?")}</h2>
          <p className="note">
            {traduire(
              "Ce que tu n'utilises pas disparaît des onglets. Rien n'est effacé : tu peux tout rallumer ici quand tu veux.",
            )}
          </p>

          <div className="groupe">
            <label className="legende" htmlFor={`${titre}-filiere`}>
              {traduire("Tes études")}
            </label>
            <select
              id={`${titre}-filiere`}
              className="selecteur"
              value={parcours.filiere ?? ""}
              onChange={(evenement) => changerFiliere(evenement.target.value)}
            >
              <option value="">{traduire("Je préfère ne pas dire")}</option>
              {FILIERES.map((une) => (
                <option key={une.id} value={une.id}>
                  {traduire(une.libelle)}
                </option>
              ))}
            </select>
            {filiere && filiere.etapes.length > 0 ? (
              <div className="pastilles" role="radiogroup" aria-label={traduire(filiere.libelle)}>
                {filiere.etapes.map((etape) => (
                  <label key={etape.id} className="pastille">
                    <input
                      type="radio"
                      name={`${titre}-etape`}
                      value={etape.id}
                      checked={parcours.etape === etape.id}
                      onChange={() => setParcours({ filiere: filiere.id, etape: etape.id })}
                    />
                    {traduire(etape.libelle)}
                  </label>
                ))}
              </div>
            ) : null}
          </div>

          <div className="groupe">
            <div className="legende">{traduire("Pour commencer")}</div>
            <div className="pastilles">
              {PROFILS_PRETS.map((profil) => (
                <button
                  key={profil.id}
                  type="button"
                  className="pastille"
                  data-bientot={profil.modules.some((id) => moduleAUnEcran(id, construits)) ? undefined : ""}
                  title={
                    profil.modules.some((id) => moduleAUnEcran(id, construits))
                      ? undefined
                      : traduire("Bientôt : ses écrans ne sont pas encore là.")
                  }
                  aria-pressed={memesModules(profil.modules, modules)}
                  onClick={() => setModules([...profil.modules])}
                >
                  {traduire(profil.libelle)}
                </button>
              ))}
            </div>
          </div>

          <fieldset className="groupe cases-modules">
            <legend>{traduire("Modules")}</legend>
            {MODULES.map((module) => {
              const coche = modules.includes(module.id);
              const precision = module.id === "j" ? precisionMethodeDesJ(parcours, coche) : null;
              const bientot = !moduleAUnEcran(module.id, construits);
              return (
                <label key={module.id} className="case-module" data-bientot={bientot ? "" : undefined}>
                  <input
                    type="checkbox"
                    checked={coche}
                    onChange={(evenement) => basculer(module.id, evenement.target.checked)}
                  />
                  <span className="libelle">
                    {traduire(module.libelle)}
                    {bientot ? <span className="bientot">{traduire("Bientôt")}</span> : null}
                  </span>
                  <span className="phrase">{traduire(module.phrase)}</span>
                  {bientot ? (
                    <span className="precision">
                      {traduire("Pas encore d'écran : ton choix est gardé pour quand il arrivera.")}
                    </span>
                  ) : null}
                  {precision ? <span className="precision">{traduire(precision)}</span> : null}
                </label>
              );
            })}
          </fieldset>
        </div>
        <div className="dialogue-pied">
          <button
            type="button"
            className="bouton bouton-principal"
            disabled={modules.length === 0}
            onClick={enregistrer}
          >
            {traduire("Terminé")}
          </button>
        </div>
      </div>
    </div>
  );
}
