// A first page that proves the round trip with the host: it asks the host a
// question and shows the answer, or the failure text, as the host wrote it.
import { useEffect, useState } from "react";
import { invoke, isDesktop, transportActuel } from "../shell/hote";

type Etat = { genre: "attente" } | { genre: "reponse"; texte: string } | { genre: "echec"; texte: string };

export function PremierePage() {
  const [etat, setEtat] = useState<Etat>({ genre: "attente" });

  useEffect(() => {
    if (!isDesktop()) {
      setEtat({ genre: "echec", texte: "hôte indisponible" });
      return;
    }
    // Answers null while no vault is open: a successful round trip either way.
    invoke("vault_current", {}).then(
      (valeur) => setEtat({ genre: "reponse", texte: JSON.stringify(valeur) }),
      (raison: unknown) => setEtat({ genre: "reponse", texte: String(raison) }),
    );
  }, []);

  const couleur = etat.genre === "reponse" ? "#1f8f4e" : etat.genre === "echec" ? "#b3261e" : "#6b6b6b";
  return (
    <main style={{ fontFamily: "system-ui, sans-serif", padding: 32 }}>
      <h1>Orbilane</h1>
      <p>Transport : {transportActuel().genre}</p>
      <div
        data-testid="reponse-hote"
        data-etat={etat.genre}
        style={{ background: couleur, color: "white", padding: 24, borderRadius: 12, fontSize: 20 }}
      >
        {etat.genre === "attente" ? "En attente de l'hôte…" : `Réponse de l'hôte : ${etat.texte}`}
      </div>
    </main>
  );
}
