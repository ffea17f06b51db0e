// A screen that fails while drawing is replaced by a message and a way to
// reload, instead of a blank window.

import { Component, type ErrorInfo, type ReactNode } from "react";
import { traduire } from "../../src/lib/i18n/traduire";
import { texteDErreur } from "../../hote/texteDErreur";

interface Etat {
  erreur: unknown;
  echoue: boolean;
}

export class FiletDeRendu extends Component<{ children: ReactNode }, Etat> {
  override state: Etat = { erreur: null, echoue: false };

  static getDerivedStateFromError(erreur: unknown): Etat {
    return { erreur, echoue: true };
  }

  override componentDidCatch(erreur: unknown, info: ErrorInfo): void {
    console.error("Erreur de rendu :", erreur, info.componentStack);
  }

  override render() {
    if (!this.state.echoue) return this.props.children;
    return (
      <div className="ecran-plein">
        <div className="boite-erreur" role="alert">
          <h1>{traduire("Oups, une erreur est survenue")}</h1>
          <pre>{texteDErreur(this.state.erreur)}</pre>
          <button type="button" className="bouton bouton-principal" onClick={() => window.location.reload()}>
            {traduire("Recharger")}
          </button>
        </div>
      </div>
    );
  }
}
