// The routes "/flashcards/:deckId/review" and "/flashcards/mix" (all decks,
// or an exam mix with `decks`), each with its `tranches` band filter.

import { useMemo } from "react";
import { useParams, useSearchParams } from "react-router";
import feuilleKatex from "katex/dist/katex.min.css?inline";
import feuille from "./revision.css?inline";
import { poserUneFeuille } from "../feuille";
import type { Tranche } from "../../tranches";
import { dependancesDuMagasin } from "../../magasin/dependancesDeSeance";
import { EcranRevision } from "./EcranRevision";
import { adresseAvecFiltre, filtreDeLAdresse, porteeDeLAdresse } from "../../revision/portee";

function poserLaFeuille(): void {
  poserUneFeuille("katex-feuille", feuilleKatex);
  poserUneFeuille("revision-feuille", feuille);
}

const dependances = dependancesDuMagasin;

export default function RouteRevision() {
  poserLaFeuille();
  const { deckId } = useParams();
  const [parametres, setParametres] = useSearchParams();
  const cle = `${deckId ?? ""}?${parametres.toString()}`;
  const portee = useMemo(() => porteeDeLAdresse(deckId, parametres), [cle]);
  const filtre = useMemo(() => filtreDeLAdresse(parametres), [cle]);
  const changerDeFiltre = (suivant: ReadonlySet<Tranche> | null) =>
    setParametres(adresseAvecFiltre(parametres, suivant), { replace: true });
  return (
    <EcranRevision
      cle={cle}
      portee={portee}
      filtre={filtre}
      dependances={dependances}
      onFiltre={changerDeFiltre}
    />
  );
}
