// "Générer des flashcards avec une IA": the instruction to paste into any
// assistant with the course PDF; the sheet it returns is imported here.

import { useEffect, useRef, useState } from "react";
import { consigneDesCartes } from "../feuilles/consigne";
import { traduire } from "../../src/lib/i18n/traduire";

export function DialogueConsigne({ onFermer, onImporter }: { onFermer: () => void; onImporter: () => void }) {
  const texte = consigneDesCartes();
  const champ = useRef<HTMLTextAreaElement>(null);
  const [copie, setCopie] = useState<"" | "copiee" | "refusee">("");
  useEffect(() => {
    const echap = (e: KeyboardEvent) => e.key === "Escape" && (e.preventDefault(), onFermer());
    window.addEventListener("keydown", echap);
    return () => window.removeEventListener("keydown", echap);
  }, [onFermer]);
  useEffect(() => {
    if (copie !== "copiee") return;
    const minuteur = setTimeout(() => setCopie(""), 2500);
    return () => clearTimeout(minuteur);
  }, [copie]);

  const copier = async () => {
    try {
      await navigator.clipboard.writeText(texte);
      setCopie("copiee");
      return;
    } catch {
      // The system's copy command on the selected text, below.
    }
    champ.current?.select();
    setCopie(document.execCommand("copy") ? "copiee" : "refusee");
  };

  return (
    <div className="voile" onMouseDown={(e) => e.target === e.currentTarget && onFermer()}>
      <div
        className="boite-dialogue consigne"
        role="dialog"
        aria-label={traduire("Générer des flashcards avec une IA")}
      >
        <h3>{traduire("Générer des flashcards avec une IA")}</h3>
        <p className="discret">
          {traduire(
            "Avec Claude, ChatGPT ou l'IA de ton choix, à partir de ton poly. Orbilane n'envoie rien : tout se passe dans l'outil que tu utilises.",
          )}
        </p>
        <ol>
          <li>{traduire("Copie la consigne ci-dessous.")}</li>
          <li>{traduire("Dans l'IA, joins le PDF du cours et colle la consigne.")}</li>
          <li>
            {traduire("Télécharge {fichier} qu'elle te rend, puis importe-le ici.", {
              fichier: traduire("un fichier .tsv"),
            })}
          </li>
        </ol>
        <label>
          {traduire("Consigne à copier")}
          <textarea ref={champ} readOnly rows={10} value={texte} />
        </label>
        {copie === "refusee" && (
          <p className="erreur">{traduire("Copie refusée : sélectionne le texte et copie-le à la main.")}</p>
        )}
        <div className="boutons">
          <button type="button" onClick={() => void copier()}>
            {traduire(copie === "copiee" ? "Copiée" : "Copier la consigne")}
          </button>
          <button type="button" className="principal" onClick={() => (onFermer(), onImporter())}>
            {traduire("Importer le fichier")}
          </button>
          <button type="button" onClick={onFermer}>
            {traduire("Fermer")}
          </button>
        </div>
      </div>
    </div>
  );
}
