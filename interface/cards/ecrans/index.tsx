// The flashcard screens of this module, for the shell's route table, and a
// mount for a page of its own (the build emits this module as
// "assets/ecrans-cartes.js", which the end-to-end tests load).

import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { initLocalDB, type LocalDbState } from "../../store/localDB";
import { setVaultRoot } from "../../shell/reglagesLocaux";
import { EcranDecks } from "./EcranDecks";
import "./ecrans.css";

export { EcranDecks } from "./EcranDecks";
export { NavigateurDeck } from "./NavigateurDeck";
export { EditeurTexte } from "./EditeurTexte";

export async function ouvrirLeMagasin(racine: string): Promise<LocalDbState> {
  setVaultRoot(racine);
  return initLocalDB();
}

export function monterEcranDecks(element: HTMLElement): () => void {
  const racine = createRoot(element);
  racine.render(
    <StrictMode>
      <div className="ecrans-cartes">
        <EcranDecks />
      </div>
    </StrictMode>,
  );
  return () => racine.unmount();
}
