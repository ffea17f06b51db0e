// "Partage de deck": the archive being made, then what it holds, where it
// was left, and the images it could not take.

import { useEffect, useState } from "react";
import { shareDeck, type DeckPartage } from "../magasin/partageDeDeck";
import { accorder, aTraduire, traduire, traduireErreur } from "../../src/lib/i18n/traduire";
import { texteDErreur } from "../../hote/texteDErreur";

type Etat = { k: "preparation" } | { k: "pret"; partage: DeckPartage } | { k: "echec"; message: string };

async function envoyer(fichier: File): Promise<string> {
  const nav = navigator as Navigator & {
    canShare?: (donnees: { files: File[] }) => boolean;
    share?: (donnees: { files: File[] }) => Promise<void>;
  };
  if (nav.canShare?.({ files: [fichier] }) && nav.share) {
    await nav.share({ files: [fichier] });
    return aTraduire("Envoyé au système.");
  }
  const adresse = URL.createObjectURL(fichier);
  const lien = document.createElement("a");
  lien.href = adresse;
  lien.download = fichier.name;
  lien.click();
  setTimeout(() => URL.revokeObjectURL(adresse), 60_000);
  return aTraduire("Téléchargé.");
}

export function DialoguePartage({
  deckId,
  nom,
  onFermer,
}: {
  deckId: string;
  nom: string;
  onFermer: () => void;
}) {
  const [etat, setEtat] = useState<Etat>({ k: "preparation" });
  const [envoi, setEnvoi] = useState<string | null>(null);
  useEffect(() => {
    let vivant = true;
    shareDeck(deckId).then(
      (partage) => vivant && setEtat({ k: "pret", partage }),
      (raison) => vivant && setEtat({ k: "echec", message: texteDErreur(raison) }),
    );
    return () => {
      vivant = false;
    };
  }, [deckId]);
  const occupe = etat.k === "preparation";
  useEffect(() => {
    const echap = (e: KeyboardEvent) => e.key === "Escape" && !occupe && (e.preventDefault(), onFermer());
    window.addEventListener("keydown", echap);
    return () => window.removeEventListener("keydown", echap);
  }, [occupe, onFermer]);

  return (
    <div className="voile" onMouseDown={(e) => e.target === e.currentTarget && !occupe && onFermer()}>
      <div className="boite-dialogue partage-deck" role="dialog" aria-label={traduire("Partage de deck")}>
        <h3>{traduire("Partage de deck")}</h3>
        {etat.k === "preparation" && <p>{traduire("Préparation de {nom}, images comprises…", { nom })}</p>}
        {etat.k === "echec" && <p className="erreur">{traduireErreur(etat.message)}</p>}
        {etat.k === "pret" && (
          <>
            <p>
              <strong>{traduire("{fichier} prêt à envoyer", { fichier: etat.partage.fichier.name })}</strong>
            </p>
            <p>
              {accorder(etat.partage.notes, "{n} note", "{n} notes")} ·{" "}
              {etat.partage.medias > 0
                ? accorder(etat.partage.medias, "{n} image dans le fichier", "{n} images dans le fichier")
                : traduire("aucune image à joindre")}
            </p>
            <p className="discret">
              {traduire("un seul fichier à joindre : le camarade l'importe tel quel")}
            </p>
            {etat.partage.chemin ? (
              <p>
                <code className="chemin">{etat.partage.chemin}</code>
              </p>
            ) : (
              <p>
                <button
                  type="button"
                  onClick={() =>
                    void envoyer(etat.partage.fichier).then(setEnvoi, (raison) =>
                      setEnvoi(texteDErreur(raison)),
                    )
                  }
                >
                  {traduire("Enregistrer ou envoyer le fichier")}
                </button>{" "}
                {envoi && <span className="discret">{traduireErreur(envoi)}</span>}
              </p>
            )}
            {etat.partage.manquantes.length > 0 && (
              <div className="avertissement">
                <p>{traduire("Images absentes de cet ordinateur, donc pas dans le fichier :")}</p>
                <ul>
                  {etat.partage.manquantes.map((m) => (
                    <li key={m}>{m}</li>
                  ))}
                </ul>
              </div>
            )}
          </>
        )}
        {!occupe && (
          <div className="boutons">
            <button type="button" className="principal" onClick={onFermer}>
              {traduire(etat.k === "echec" ? "Fermer" : "Terminé")}
            </button>
          </div>
        )}
      </div>
    </div>
  );
}
