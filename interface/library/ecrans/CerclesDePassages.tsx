// The six circles of a document's reading passes, filled up to its count:
// a click declares or takes back re-readings (the rules are
// `gesteSurCercle`'s), the tooltip lists them.

import { useState } from "react";
import { api } from "../../shell/api";
import { PASSAGES_MAX, type Passage } from "../../library/documents";
import {
  bulleDesPassages,
  gesteSurCercle,
  minutesSaisies,
  type GesteSurCercle,
} from "../../library/documents/cerclesDePassages";
import { ligneJDuDocument } from "../../planning/j/methodeDesJ";
import { traduire } from "../../src/lib/i18n/traduire";
import { Voile } from "./Dialogues";

type Question = { genre: "duree" } | { genre: "plusieurs"; total: number };

export function CerclesDePassages({
  documentId,
  titre,
  passages,
  onModifie,
  minutesDuChrono,
}: {
  documentId: string;
  titre: string;
  passages: readonly Passage[];
  onModifie: () => void;
  // The reading time measured where the document was read, when there is
  // one: then no question is asked.
  minutesDuChrono?: () => number | null | undefined;
}) {
  const [question, setQuestion] = useState<Question | null>(null);
  const [duree, setDuree] = useState("");
  const compte = Math.min(PASSAGES_MAX, passages.length);

  const ecrire = (action: () => Promise<unknown>) => {
    void action()
      .catch((e: unknown) => console.error("[passages]", e))
      .finally(onModifie);
  };
  const appliquer = (geste: GesteSurCercle) => {
    if (geste.genre === "retirer") {
      ecrire(() => api.retirerPassagesAuDela(documentId, geste.garder));
    } else if (geste.genre === "plusieurs") {
      setQuestion(geste);
    } else {
      const mesurees = minutesDuChrono?.();
      if (mesurees !== undefined) ecrire(() => api.poserPassages(documentId, compte + 1, mesurees));
      else {
        setDuree("");
        setQuestion({ genre: "duree" });
      }
    }
  };

  return (
    <span
      className="cercles-passages"
      role="group"
      aria-label={traduire("Passages sur « {titre} »", { titre })}
      title={[bulleDesPassages(passages), ligneJDuDocument(documentId)].filter((l) => l !== null).join("\n")}
    >
      {Array.from({ length: PASSAGES_MAX }, (_, i) => {
        const k = i + 1;
        return (
          <button
            key={k}
            type="button"
            className={k <= compte ? "cercle plein" : "cercle"}
            aria-pressed={k <= compte}
            aria-label={traduire("Passage {k}", { k })}
            onClick={(e) => {
              e.stopPropagation();
              appliquer(gesteSurCercle(compte, k));
            }}
          />
        );
      })}
      {question?.genre === "duree" && (
        <Voile titre={traduire("Combien de temps y as-tu passé ?")} onFermer={() => setQuestion(null)}>
          <form
            onSubmit={(e) => {
              e.preventDefault();
              setQuestion(null);
              ecrire(() => api.poserPassages(documentId, compte + 1, minutesSaisies(duree)));
            }}
          >
            <label className="invite">
              <span>{traduire("Combien de temps y as-tu passé ?")}</span>
              <small className="discret">
                {traduire("En minutes. Laisse vide si tu ne sais plus — le passage compte quand même.")}
              </small>
              <input
                autoFocus
                inputMode="numeric"
                placeholder="45"
                value={duree}
                onChange={(e) => setDuree(e.target.value)}
              />
            </label>
            <div className="boutons">
              <button type="button" onClick={() => setQuestion(null)}>
                {traduire("Annuler")}
              </button>
              <button type="submit" className="principal">
                {traduire("Enregistrer")}
              </button>
            </div>
          </form>
        </Voile>
      )}
      {question?.genre === "plusieurs" && (
        <Voile
          titre={traduire("Déclarer {n} passages d'un coup ?", { n: question.total })}
          role="alertdialog"
          onFermer={() => setQuestion(null)}
        >
          <h3>{traduire("Déclarer {n} passages d'un coup ?", { n: question.total })}</h3>
          <p>
            {traduire(
              "À utiliser pour rattraper un poly déjà relu avant de le suivre ici. Ces passages sont enregistrés sans durée : on ne l'invente pas.",
            )}
          </p>
          <div className="boutons">
            <button type="button" onClick={() => setQuestion(null)}>
              {traduire("Annuler")}
            </button>
            <button
              type="button"
              className="principal"
              autoFocus
              onClick={() => {
                const total = question.total;
                setQuestion(null);
                ecrire(() => api.poserPassages(documentId, total, null));
              }}
            >
              {traduire("Oui, {n} au total", { n: question.total })}
            </button>
          </div>
        </Voile>
      )}
    </span>
  );
}
