// A self-test run: the batch drawn from the chosen decks, one card at a
// time, "known" or "not known" for each, and the mark at the end. The
// record is saved once per batch; no card is rescheduled.

import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import { Link, useSearchParams } from "react-router";
import { estEditable } from "../../shell/clavier";
import { localeCourante } from "../../src/lib/i18n/langue";
import { accorder, traduire } from "../../src/lib/i18n/traduire";
import { ADRESSE_HISTORIQUE, parametresDeLaSeance } from "../autotest/adresses";
import { noteSur20 } from "../autotest/affichage";
import { drawSelfTestLocal, saveSelfTest, selfTestGrade, type ItemAutoTest } from "../magasin/autotest";
import { facesAffichees } from "../notes/affichage";
import { cardFaces } from "../notes/faces";
import { renderCardFace, renderCardFaceSansImages } from "../notes/rendu";
import { urlImage } from "../notes/magasinImages";
import { texteChamp } from "../notes/types";
import { VueOcclusion } from "./revision/VueOcclusion";

interface Faces {
  front: string;
  back: string;
  extra: string;
}

interface Tirage {
  items: ItemAutoTest[];
  debut: Date;
}

// The faces at once with math but without images; with images once loaded.
function facesProvisoires(item: ItemAutoTest): Faces {
  const { front, back } = cardFaces(item.noteType, item.fields, item.templateIndex);
  const extra = texteChamp(item.fields, "extra") ?? "";
  return {
    front: renderCardFaceSansImages(front),
    back: renderCardFaceSansImages(back),
    extra: renderCardFaceSansImages(extra),
  };
}

async function facesCompletes(item: ItemAutoTest): Promise<Faces> {
  const [{ front, back }, extra] = await Promise.all([
    facesAffichees(item.noteType, item.fields, item.templateIndex),
    renderCardFace(texteChamp(item.fields, "extra") ?? "", urlImage),
  ]);
  return { front, back, extra };
}

// The current card and the next two are prepared ahead, each once.
function useFaces(items: readonly ItemAutoTest[], position: number): Faces | null {
  const [pretes, setPretes] = useState<ReadonlyMap<string, Faces>>(new Map());
  const demandees = useRef(new Set<string>());
  const item = items[position];
  useEffect(() => {
    for (const suivant of items.slice(position, position + 3)) {
      if (demandees.current.has(suivant.cardId)) continue;
      demandees.current.add(suivant.cardId);
      facesCompletes(suivant).then(
        (faces) => setPretes((avant) => new Map(avant).set(suivant.cardId, faces)),
        (raison: unknown) => console.warn("[autotest] carte non rendue", raison),
      );
    }
  }, [items, position]);
  const provisoires = useMemo(() => (item ? facesProvisoires(item) : null), [item]);
  if (!item) return null;
  return pretes.get(item.cardId) ?? provisoires;
}

function Carte({ item, faces, montree }: { item: ItemAutoTest; faces: Faces; montree: boolean }) {
  const occlusion = item.noteType === "image_occlusion";
  return (
    <article className="carte-autotest">
      {item.badge && (
        <span
          className="badge-deck"
          style={item.badgeCouleur ? { background: item.badgeCouleur } : undefined}
        >
          {item.badge}
        </span>
      )}
      {occlusion ? (
        <VueOcclusion
          cardId={item.cardId}
          fields={item.fields}
          templateIndex={item.templateIndex}
          reponseVisible={montree}
          resoudre={urlImage}
        />
      ) : (
        <div className="face" dangerouslySetInnerHTML={{ __html: faces.front }} />
      )}
      {montree && (
        <>
          <hr />
          {!occlusion && <div className="face" dangerouslySetInnerHTML={{ __html: faces.back }} />}
          {faces.extra !== "" && (
            <div className="face extra" dangerouslySetInnerHTML={{ __html: faces.extra }} />
          )}
        </>
      )}
    </article>
  );
}

function Fin({ total, justes, onRefaire }: { total: number; justes: number; onRefaire: () => void }) {
  const note = selfTestGrade(justes, total);
  return (
    <div className="fin-autotest">
      <p className="note-finale">
        <strong>{noteSur20(note.sur20, localeCourante())}</strong> / 20
      </p>
      <p className="mention">{traduire(note.mention)}</p>
      <p>
        {accorder(justes, "{n} juste sur {total}", "{n} justes sur {total}", { total })} ·{" "}
        {traduire("{pct} %", { pct: note.pourcent })}
      </p>
      <p className="discret">
        {traduire(
          "Cet auto-test n'a rien reprogrammé : aucune carte n'a changé d'échéance, et vos statistiques de révision sont intactes.",
        )}
      </p>
      <div className="actions">
        <button type="button" className="principal" onClick={onRefaire}>
          {traduire("Refaire un tirage")}
        </button>
        <Link className="lien-bouton" to={ADRESSE_HISTORIQUE}>
          {traduire("Voir l'historique")}
        </Link>
      </div>
    </div>
  );
}

export function EcranSeanceAutoTest() {
  const [parametres] = useSearchParams();
  const requete = parametres.toString();
  const { deckIds, taille } = useMemo(() => parametresDeLaSeance(new URLSearchParams(requete)), [requete]);
  const [numeroTirage, setNumeroTirage] = useState(0);
  const [tirage, setTirage] = useState<Tirage | null>(null);
  const [position, setPosition] = useState(0);
  const [montree, setMontree] = useState(false);
  const [justes, setJustes] = useState(0);
  const enregistree = useRef<Tirage | null>(null);

  // "Tirage du lot…" shows for one frame at least, then the batch.
  useEffect(() => {
    setTirage(null);
    setPosition(0);
    setMontree(false);
    setJustes(0);
    const minuteur = setTimeout(
      () => setTirage({ items: drawSelfTestLocal(deckIds, taille), debut: new Date() }),
      0,
    );
    return () => clearTimeout(minuteur);
  }, [deckIds, taille, numeroTirage]);

  const items = tirage?.items ?? [];
  const item = items[position];
  const faces = useFaces(items, position);
  const fini = tirage !== null && items.length > 0 && position >= items.length;

  useEffect(() => {
    if (!fini || !tirage || enregistree.current === tirage) return;
    enregistree.current = tirage;
    saveSelfTest({
      paquets: deckIds,
      total: tirage.items.length,
      justes,
      debut: tirage.debut,
      fin: new Date(),
    }).catch((raison: unknown) => console.warn("[autotest] séance non enregistrée", raison));
  }, [fini, tirage, deckIds, justes]);

  const repondre = useCallback(
    (savait: boolean) => {
      if (!montree || !item) return;
      if (savait) setJustes((n) => n + 1);
      setPosition((p) => p + 1);
      setMontree(false);
    },
    [montree, item],
  );

  useEffect(() => {
    const touche = (e: KeyboardEvent) => {
      if (e.altKey || e.ctrlKey || e.metaKey || e.repeat || estEditable(e.target) || !item) return;
      if (!montree && (e.code === "Space" || e.code === "Enter" || e.code === "NumpadEnter"))
        setMontree(true);
      else if (montree && e.code === "KeyF") repondre(false);
      else if (montree && e.code === "KeyV") repondre(true);
      else return;
      e.preventDefault();
    };
    window.addEventListener("keydown", touche);
    return () => window.removeEventListener("keydown", touche);
  }, [item, montree, repondre]);

  let contenu;
  if (tirage === null) contenu = <p className="discret">{traduire("Tirage du lot…")}</p>;
  else if (items.length === 0)
    contenu = (
      <p className="vide">
        {traduire("Aucune carte dans les decks choisis. Les cartes mises de côté ne comptent pas.")}
      </p>
    );
  else if (fini || !item || !faces)
    contenu = <Fin total={items.length} justes={justes} onRefaire={() => setNumeroTirage((n) => n + 1)} />;
  else
    contenu = (
      <>
        <div className="avancement">
          <span>
            {position + 1} / {items.length}
          </span>
          <span>{accorder(justes, "{n} juste", "{n} justes")}</span>
        </div>
        <div
          className="barre-progression"
          role="progressbar"
          aria-valuemin={0}
          aria-valuemax={items.length}
          aria-valuenow={position}
        >
          <div style={{ width: `${(100 * position) / items.length}%` }} />
        </div>
        <Carte item={item} faces={faces} montree={montree} />
        <div className="reponses">
          {montree ? (
            <>
              <button type="button" className="pas-su" onClick={() => repondre(false)}>
                {traduire("Je ne savais pas")} <kbd aria-hidden>F</kbd>
              </button>
              <button type="button" className="su" onClick={() => repondre(true)}>
                {traduire("Je savais")} <kbd aria-hidden>V</kbd>
              </button>
            </>
          ) : (
            <button type="button" className="principal" onClick={() => setMontree(true)}>
              {traduire("Afficher la réponse")}
            </button>
          )}
        </div>
      </>
    );
  return (
    <div className="seance-autotest">
      <header className="barre-seance">
        <Link className="lien-bouton" to="/flashcards/autotest">
          {traduire("Quitter")}
        </Link>
      </header>
      {contenu}
    </div>
  );
}
