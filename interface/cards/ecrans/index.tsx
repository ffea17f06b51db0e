// The flashcard screens of this module, for the shell's route table, and a
// mount for a page of its own (the build emits this module as
// "assets/ecrans-cartes.js", which the end-to-end tests load).

import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { initLocalDB, type LocalDbState } from "../../store/localDB";
import { setVaultRoot } from "../../shell/reglagesLocaux";
import { EcranDecks } from "./EcranDecks";
import feuille from "./ecrans.css?inline";
import feuilleKatex from "katex/dist/katex.min.css?inline";

export { EcranDecks } from "./EcranDecks";
export { NavigateurDeck } from "./NavigateurDeck";
export { EditeurTexte } from "./EditeurTexte";
export { DialogueReglages } from "./DialogueReglages";

export async function ouvrirLeMagasin(racine: string): Promise<LocalDbState> {
  setVaultRoot(racine);
  return initLocalDB();
}

// The screens' look, put in the page once.
export function poserLaFeuille(): void {
  if (document.getElementById("ecrans-cartes-feuille")) return;
  const style = document.createElement("style");
  style.id = "ecrans-cartes-feuille";
  style.textContent = feuilleKatex + feuille;
  document.head.append(style);
}

export function monterEcranDecks(element: HTMLElement): () => void {
  poserLaFeuille();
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

// The data façade the screens read, for pages that prepare a vault first.
export { api } from "../../shell/api";
