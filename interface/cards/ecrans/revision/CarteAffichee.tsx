// The current card: its kind, tags and deck badge, the front, the type-in
// field, and with the answer the back, `extra`, the context fields and the
// tags. A click on an image (outside an occlusion) asks for the light box.

import { useEffect, useLayoutEffect, useRef, type MouseEvent } from "react";
import { traduire } from "../../../src/lib/i18n/traduire";
import { expectedTypeIn } from "../../notes/faces";
import type { ResolveurImage } from "../../notes/media";
import { typeInDiff } from "../../notes/typein";
import { kindDisplay, noteKind } from "../../notes/types";
import type { QueueItem } from "../../queue/items";
import type { FacesPreparees } from "../../revision/preparation";
import { marquer } from "../../revision/marques";
import { VueOcclusion } from "./VueOcclusion";

export function etiquettesDe(item: QueueItem): string[] {
  const tags = item.fields.tags;
  return Array.isArray(tags) ? tags.filter((t): t is string => typeof t === "string" && t !== "") : [];
}

function Html({ html, className }: { html: string; className: string }) {
  // Faces come out of the card sanitiser (notes/rendu) before reaching here.
  return <div className={className} dangerouslySetInnerHTML={{ __html: html }} />;
}

export function CarteAffichee({
  item,
  faces,
  reponseVisible,
  saisie,
  contextesOuverts,
  resoudre,
  onSaisie,
  onReveler,
  onBasculerContexte,
  onImage,
}: {
  item: QueueItem;
  faces: FacesPreparees;
  reponseVisible: boolean;
  saisie: string;
  contextesOuverts: ReadonlySet<number>;
  resoudre: ResolveurImage;
  onSaisie: (texte: string) => void;
  onReveler: () => void;
  onBasculerContexte: (index: number) => void;
  onImage: (url: string) => void;
}) {
  const genre = kindDisplay(noteKind(item.noteType, item.fields));
  const etiquettes = etiquettesDe(item);
  const attendue = expectedTypeIn(item.noteType, item.fields);
  const occlusion = item.noteType === "image_occlusion";
  const refSaisie = useRef<HTMLInputElement>(null);

  useLayoutEffect(() => {
    marquer("revision:carte");
    const image = requestAnimationFrame(() => marquer("revision:image"));
    return () => cancelAnimationFrame(image);
  }, [item.cardId]);

  useEffect(() => {
    if (attendue !== undefined && !reponseVisible) refSaisie.current?.focus();
  }, [item.cardId, attendue, reponseVisible]);

  const clic = (evenement: MouseEvent<HTMLElement>) => {
    const cible = evenement.target;
    if (cible instanceof HTMLImageElement && !cible.closest(".revision-occlusion") && cible.src)
      onImage(cible.src);
  };

  return (
    <article className="revision-carte" onClick={clic} data-carte={item.cardId}>
      <div className="entete">
        <span className="genre" style={{ color: genre.couleur }}>
          {traduire(genre.label)}
        </span>
        {etiquettes.length > 0 && <span>{etiquettes.slice(0, 2).join(" · ")}</span>}
        <span>{traduire("carte {n}", { n: item.templateIndex + 1 })}</span>
        <span style={{ flex: 1 }} />
        {item.badge && (
          <span className="badge" style={item.badgeCouleur ? { background: item.badgeCouleur } : undefined}>
            {item.badge}
          </span>
        )}
      </div>
      {occlusion ? (
        <VueOcclusion
          cardId={item.cardId}
          fields={item.fields}
          templateIndex={item.templateIndex}
          reponseVisible={reponseVisible}
          resoudre={resoudre}
        />
      ) : (
        <Html className="face recto" html={faces.front} />
      )}
      {attendue !== undefined && !reponseVisible && (
        <input
          ref={refSaisie}
          className="saisie"
          value={saisie}
          placeholder={traduire("Tape la réponse…")}
          aria-label={traduire("Tape la réponse…")}
          onChange={(e) => onSaisie(e.target.value)}
          onKeyDown={(e) => {
            if (e.key === "Enter" && !e.altKey && !e.ctrlKey && !e.metaKey && !e.shiftKey) {
              e.preventDefault();
              onReveler();
            }
          }}
        />
      )}
      {reponseVisible && (
        <>
          <hr />
          {attendue !== undefined && (
            <div className="diff" dangerouslySetInnerHTML={{ __html: typeInDiff(attendue, saisie) }} />
          )}
          {!occlusion && <Html className="face verso" html={faces.back} />}
          {faces.extra !== "" && <Html className="extra" html={faces.extra} />}
          {faces.contextes.length > 0 && (
            <div className="revision-contextes">
              {faces.contextes.map((champ, i) => {
                const ouvert = contextesOuverts.has(i);
                return (
                  <div key={i}>
                    <button type="button" aria-expanded={ouvert} onClick={() => onBasculerContexte(i)}>
                      {ouvert ? "▾" : "▸"} {champ.label.trim() !== "" ? champ.label : traduire("Contexte")}
                    </button>
                    {ouvert && <Html className="contexte" html={champ.html} />}
                  </div>
                );
              })}
            </div>
          )}
          {etiquettes.length > 0 && (
            <div className="revision-etiquettes">
              {etiquettes.map((t) => (
                <span key={t}>#{t}</span>
              ))}
            </div>
          )}
        </>
      )}
    </article>
  );
}
