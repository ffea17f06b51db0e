// A subject's document filed in no group, as a card (or a row in the list
// layout): its first page or picture, kind and page count, title renamed in
// place, reading passes, and its actions — open outside the app, file into
// a group, delete.

import { useEffect, useRef, useState } from "react";
import { ExternalLink, FileText, MoreHorizontal } from "lucide-react";
import { api, type ChapitreArbre, type DocumentDeMatiere } from "../../shell/api";
import { genreDeDocument, nombreDePages } from "../../library/textesDuCours";
import { traduire } from "../../src/lib/i18n/traduire";
import { CerclesDePassages } from "./CerclesDePassages";
import { Voile } from "./Dialogues";
import { NomEnPlace } from "./NomEnPlace";
import { TitreDefilant } from "./TitreDefilant";

// The first page of a PDF, or the picture itself; nothing for other kinds.
function useApercu(document: DocumentDeMatiere): string | null {
  const [source, setSource] = useState<string | null>(null);
  useEffect(() => {
    if (document.kind !== "pdf" && document.kind !== "image") return;
    let vivant = true;
    void (async () => {
      try {
        const url = await api.documentUrl({ id: document.id, title: document.title });
        const image = document.kind === "pdf" ? await api.renderFirstPage(url, document.id) : url;
        if (vivant) setSource(image);
      } catch (erreur) {
        console.warn("[DocPreview] vignette impossible", document.title, erreur);
      }
    })();
    return () => {
      vivant = false;
    };
  }, [document.id, document.kind, document.title]);
  return source;
}

export function CarteDeDocument({
  document,
  chapitres,
  poignee,
  onRenommer,
  onRanger,
  onSupprimer,
  onModifie,
}: {
  document: DocumentDeMatiere;
  chapitres: readonly ChapitreArbre[];
  poignee: Record<string, unknown>;
  onRenommer: (titre: string) => void;
  onRanger: (chapterId: string) => void;
  onSupprimer: () => void;
  onModifie: () => void;
}) {
  const apercu = useApercu(document);
  const [menu, setMenu] = useState(false);
  const [tiroir, setTiroir] = useState(false);
  const [erreur, setErreur] = useState<string | null>(null);
  const boite = useRef<HTMLDivElement>(null);
  useEffect(() => {
    if (!menu) return;
    const dehors = (e: MouseEvent) => boite.current?.contains(e.target as Node) || setMenu(false);
    const echap = (e: KeyboardEvent) => {
      if (e.key !== "Escape") return;
      e.preventDefault();
      setMenu(false);
    };
    window.document.addEventListener("mousedown", dehors);
    window.addEventListener("keydown", echap);
    return () => {
      window.document.removeEventListener("mousedown", dehors);
      window.removeEventListener("keydown", echap);
    };
  }, [menu]);

  const ouvrirDehors = () => {
    setErreur(null);
    api.openDocument({ id: document.id, title: document.title }).catch((e: unknown) => {
      setErreur(e instanceof Error ? e.message : String(e));
    });
  };
  const horsDeLApp = document.kind !== "text";

  return (
    <>
      <div className="apercu-document">
        {apercu ? <img src={apercu} alt="" /> : <FileText size={28} aria-hidden="true" className="discret" />}
      </div>
      <div className="corps-document">
        <div className="ligne-genre">
          <button {...poignee}>⋮⋮</button>
          <span className="genre">{genreDeDocument(document.kind)}</span>
          {document.pageCount !== null && (
            <span className="discret">{nombreDePages(document.pageCount)}</span>
          )}
        </div>
        <NomEnPlace nom={document.title} onRenommer={onRenommer}>
          <TitreDefilant titre={document.title} />
        </NomEnPlace>
        <div className="ligne-actions">
          <CerclesDePassages
            documentId={document.id}
            titre={document.title}
            passages={document.passages}
            onModifie={onModifie}
          />
          {horsDeLApp && (
            <button
              type="button"
              className="icone"
              aria-label={traduire("Ouvrir hors de l'app")}
              title={traduire("Ouvrir hors de l'app")}
              onClick={ouvrirDehors}
            >
              <ExternalLink size={15} aria-hidden="true" />
            </button>
          )}
          <div className="menu-document" ref={boite}>
            <button
              type="button"
              className="icone"
              aria-haspopup="menu"
              aria-expanded={menu}
              aria-label={traduire("Autres actions sur « {nom} »", { nom: document.title })}
              onClick={() => setMenu(!menu)}
            >
              <MoreHorizontal size={15} aria-hidden="true" />
            </button>
            {menu && (
              <div
                className="menu"
                role="menu"
                aria-label={traduire("Autres actions sur « {nom} »", { nom: document.title })}
              >
                {chapitres.length > 0 && (
                  <button
                    type="button"
                    role="menuitem"
                    onClick={() => {
                      setMenu(false);
                      setTiroir(true);
                    }}
                  >
                    {traduire("Ranger dans un groupe")}
                  </button>
                )}
                <button
                  type="button"
                  role="menuitem"
                  className="danger"
                  onClick={() => {
                    setMenu(false);
                    onSupprimer();
                  }}
                >
                  {traduire("Supprimer définitivement")}
                </button>
              </div>
            )}
          </div>
        </div>
        {erreur && (
          <p className="erreur" role="alert">
            {erreur}
          </p>
        )}
      </div>
      {tiroir && (
        <Voile titre={traduire("Dans quel groupe ?")} onFermer={() => setTiroir(false)}>
          <h3>{traduire("Dans quel groupe ?")}</h3>
          <ul className="choix-groupe">
            {chapitres.map((chapitre, i) => (
              <li key={chapitre.id}>
                <button
                  type="button"
                  autoFocus={i === 0}
                  onClick={() => {
                    setTiroir(false);
                    onRanger(chapitre.id);
                  }}
                >
                  {chapitre.name}
                </button>
              </li>
            ))}
          </ul>
          <div className="boutons">
            <button type="button" onClick={() => setTiroir(false)}>
              {traduire("Annuler")}
            </button>
          </div>
        </Voile>
      )}
    </>
  );
}
