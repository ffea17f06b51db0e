// The deck browser: a deck's notes page by page, search, the paused view,
// Shift-click selection, moving notes to another deck, the detail of a note
// with its cards, and the editors for quick-add and edit.

import { useCallback, useEffect, useRef, useState } from "react";
import { api, type ResumeDeck, type ResumeNote } from "../../shell/api";
import { facesAffichees } from "../notes/affichage";
import { titreDeCarte } from "../notes/faces";
import { templateIndexesFor } from "../notes/templates";
import { kindDisplay, noteKind, type NoteFields } from "../notes/types";
import { texteDeLigne } from "../notes/champsEditeur";
import { ApercuOcclusion } from "./ApercuOcclusion";
import { EditeurOcclusion } from "./EditeurOcclusion";
import { EditeurTexte, type TypeTexte } from "./EditeurTexte";
import { QuestionDangereuse } from "./QuestionDangereuse";
import { accorder, aTraduire, traduire } from "../../src/lib/i18n/traduire";
import { ecrireReglage, lireReglage } from "../../hote/reglagesLocaux";

const PAGE = 60;
// The last text type of the quick-add panel (occlusion is not remembered there).
const DERNIER_TYPE = "vantrel.lastNoteType";
const TYPES_AJOUT: { type: TypeTexte; nom: string }[] = [
  { type: "cloze", nom: aTraduire("Cloze") },
  { type: "basic", nom: aTraduire("Basique") },
  { type: "basic_reversed", nom: aTraduire("+ inversée") },
  { type: "basic_typein", nom: aTraduire("Saisie") },
];

const typeRetenu = (valeur: string | null): TypeTexte =>
  TYPES_AJOUT.find((t) => t.type === valeur)?.type ?? "cloze";

const champsDe = (note: ResumeNote): NoteFields =>
  typeof note.fields === "object" && note.fields !== null && !Array.isArray(note.fields)
    ? (note.fields as NoteFields)
    : {};

const typeEditeur = (note: ResumeNote): TypeTexte | null => {
  const genre = noteKind(note.type, note.fields);
  return genre === "cloze" || genre === "basic" || genre === "basic_reversed" || genre === "basic_typein"
    ? genre
    : note.type === "latex"
      ? "basic"
      : null;
};

interface Props {
  deck: ResumeDeck;
  decks: readonly ResumeDeck[];
  onFermer: () => void;
  onChangement: () => void;
  // Opened on the quick-add editors ("Créer des cartes" while the studio is
  // not there).
  ajoutOuvert?: boolean;
}

export function NavigateurDeck({ deck, decks, onFermer, onChangement, ajoutOuvert = false }: Props) {
  const [notes, setNotes] = useState<ResumeNote[]>([]);
  const [total, setTotal] = useState(0);
  const [enPause, setEnPause] = useState(0);
  const [vuePause, setVuePause] = useState(false);
  const [saisie, setSaisie] = useState("");
  const [q, setQ] = useState("");
  const [chargement, setChargement] = useState(false);
  const [coches, setCoches] = useState<Set<string>>(new Set());
  const dernierClic = useRef<number | null>(null);
  const [choisie, setChoisie] = useState<string | null>(null);
  const [edition, setEdition] = useState(false);
  const [ajout, setAjout] = useState(ajoutOuvert);
  const [typeAjout, setTypeAjout] = useState<TypeTexte | "image_occlusion">(() =>
    typeRetenu(lireReglage(DERNIER_TYPE)),
  );
  const [deplacer, setDeplacer] = useState(false);
  const [supprimer, setSupprimer] = useState(false);

  const charger = useCallback(
    async (depuis = 0) => {
      setChargement(true);
      try {
        const page = await api.listDeckNotes(deck.id, {
          q,
          onlySuspended: vuePause,
          offset: depuis,
          limit: PAGE,
        });
        setTotal(page.total);
        setEnPause(page.suspended);
        setNotes((avant) => (depuis === 0 ? page.notes : [...avant, ...page.notes]));
        if (depuis === 0)
          setChoisie((c) => (c && page.notes.some((n) => n.id === c) ? c : (page.notes[0]?.id ?? null)));
      } finally {
        setChargement(false);
      }
    },
    [deck.id, q, vuePause],
  );

  useEffect(() => void charger(0), [charger]);
  useEffect(() => {
    const minuterie = setTimeout(() => setQ(saisie.trim()), 300);
    return () => clearTimeout(minuterie);
  }, [saisie]);

  useEffect(() => {
    const touche = (e: KeyboardEvent) => {
      const cible = e.target as HTMLElement | null;
      const dansTexte = cible?.closest("input, textarea, [contenteditable]") !== null;
      if (e.key === "Escape" && !deplacer && !supprimer) {
        e.preventDefault();
        if (edition) setEdition(false);
        else onFermer();
      } else if (!dansTexte && (e.key === "ArrowDown" || e.key === "ArrowUp")) {
        e.preventDefault();
        const i = notes.findIndex((n) => n.id === choisie);
        const suivant = notes[Math.min(notes.length - 1, Math.max(0, i + (e.key === "ArrowDown" ? 1 : -1)))];
        if (suivant) setChoisie(suivant.id);
      }
    };
    window.addEventListener("keydown", touche);
    return () => window.removeEventListener("keydown", touche);
  }, [notes, choisie, edition, deplacer, supprimer, onFermer]);

  const cocher = (index: number, shift: boolean) => {
    const note = notes[index];
    if (!note) return;
    const etat = !coches.has(note.id);
    const suivantes = new Set(coches);
    const [a, b] =
      shift && dernierClic.current !== null
        ? [Math.min(dernierClic.current, index), Math.max(dernierClic.current, index)]
        : [index, index];
    for (let i = a; i <= b; i++) {
      const id = notes[i]?.id;
      if (id) etat ? suivantes.add(id) : suivantes.delete(id);
    }
    dernierClic.current = index;
    setCoches(suivantes);
  };

  const rafraichir = () => {
    void charger(0);
    onChangement();
  };

  const autres = decks.filter((d) => d.id !== deck.id);
  const note = notes.find((n) => n.id === choisie) ?? null;
  const cartesDuDeck = notes.reduce((s, n) => s + n.cardCount, 0);

  return (
    <div className="navigateur" role="dialog" aria-label={deck.name}>
      <header>
        <h2>{deck.name}</h2>
        <span className="discret">
          {accorder(total, "{n} note", "{n} notes")} ·{" "}
          {accorder(Math.max(deck.total, cartesDuDeck), "{n} carte", "{n} cartes")}
        </span>
        <button type="button" className="fermer" onClick={onFermer}>
          {traduire("Fermer (Échap)")}
        </button>
      </header>
      <div className="barre">
        <button type="button" className={ajout ? "actif" : ""} onClick={() => setAjout(!ajout)}>
          {traduire("Nouvelle carte")}
        </button>
        <input
          type="search"
          placeholder={traduire("Rechercher dans ce deck…")}
          value={saisie}
          onChange={(e) => setSaisie(e.target.value)}
        />
        {(enPause > 0 || vuePause) && (
          <span className="bascule">
            <button type="button" aria-pressed={!vuePause} onClick={() => setVuePause(false)}>
              {traduire("Toutes")}
            </button>
            <button type="button" aria-pressed={vuePause} onClick={() => setVuePause(true)}>
              {traduire("En pause")} {enPause}
            </button>
          </span>
        )}
      </div>
      {ajout && (
        <div className="ajout-rapide">
          <div className="onglets">
            {TYPES_AJOUT.map(({ type, nom }) => (
              <button
                type="button"
                key={type}
                aria-pressed={typeAjout === type}
                onClick={() => (setTypeAjout(type), ecrireReglage(DERNIER_TYPE, type))}
              >
                {traduire(nom)}
              </button>
            ))}
            <button
              type="button"
              aria-pressed={typeAjout === "image_occlusion"}
              onClick={() => setTypeAjout("image_occlusion")}
            >
              {traduire("Occlusion")}
            </button>
          </div>
          {typeAjout === "image_occlusion" ? (
            <EditeurOcclusion deckId={deck.id} onAjoute={rafraichir} />
          ) : (
            <EditeurTexte type={typeAjout} deckId={deck.id} onAjoute={rafraichir} />
          )}
        </div>
      )}
      {coches.size > 0 && (
        <div className="selection">
          <span>{accorder(coches.size, "{n} note sélectionnée", "{n} notes sélectionnées")}</span>
          <button
            type="button"
            disabled={autres.length === 0}
            title={autres.length === 0 ? traduire("Aucun autre deck où les mettre.") : undefined}
            onClick={() => setDeplacer(true)}
          >
            {traduire("Déplacer vers…")}
          </button>
          {coches.size < notes.length && (
            <button type="button" onClick={() => setCoches(new Set(notes.map((n) => n.id)))}>
              {traduire("Tout sélectionner ({n})", { n: notes.length })}
            </button>
          )}
          <button type="button" onClick={() => setCoches(new Set())}>
            {traduire("Annuler la sélection")}
          </button>
        </div>
      )}
      <div className="corps">
        <ul className="liste-notes">
          {notes.map((n, i) => (
            <li
              key={n.id}
              className={[n.id === choisie ? "choisie" : "", n.suspendedCount > 0 ? "en-pause" : ""].join(
                " ",
              )}
              onClick={() => (setChoisie(n.id), setEdition(false))}
            >
              <input
                type="checkbox"
                title={traduire("Sélectionner (Maj+clic : jusqu'ici)")}
                checked={coches.has(n.id)}
                onClick={(e) => (e.stopPropagation(), e.preventDefault(), cocher(i, e.shiftKey))}
                readOnly
              />
              <span className="type">{n2label(n)}</span>
              <span className="texte">{texteDeLigne(n.type, champsDe(n))}</span>
              <span className="compte">{n.cardCount}</span>
            </li>
          ))}
          {notes.length === 0 && !chargement && (
            <li className="vide">
              {traduire(
                vuePause
                  ? "Aucune carte en pause."
                  : q !== ""
                    ? "Aucune carte ne correspond."
                    : "Ce deck ne contient aucune carte.",
              )}
            </li>
          )}
          {notes.length < total && (
            <li>
              <button type="button" onClick={() => void charger(notes.length)}>
                {chargement
                  ? traduire("Chargement…")
                  : traduire("Charger plus — {n}/{total}", { n: notes.length, total })}
              </button>
            </li>
          )}
        </ul>
        <section className="detail">
          {note ? (
            <>
              <div className="detail-tete">
                <span className="badge-type">{edition ? traduire("Modification") : n2label(note)}</span>
                <span>{accorder(note.cardCount, "{n} carte", "{n} cartes")}</span>
                {note.suspendedCount > 0 && (
                  <span>{traduire("{n} en pause", { n: note.suspendedCount })}</span>
                )}
                <button
                  type="button"
                  onClick={() =>
                    void api.setNoteSuspended(note.id, note.suspendedCount === 0).finally(rafraichir)
                  }
                >
                  {traduire(note.suspendedCount > 0 ? "Reprendre" : "Mettre en pause")}
                </button>
                {(typeEditeur(note) || note.type === "image_occlusion") && !edition && (
                  <button type="button" onClick={() => setEdition(true)}>
                    {traduire("Modifier")}
                  </button>
                )}
                <button type="button" className="danger" onClick={() => setSupprimer(true)}>
                  {traduire("Supprimer")}
                </button>
              </div>
              {edition && note.type === "image_occlusion" ? (
                <EditeurOcclusion
                  deckId={deck.id}
                  note={{ id: note.id, fields: champsDe(note) }}
                  onTermine={() => (setEdition(false), rafraichir())}
                />
              ) : edition && typeEditeur(note) ? (
                <EditeurTexte
                  type={typeEditeur(note) as TypeTexte}
                  deckId={deck.id}
                  note={{ id: note.id, fields: champsDe(note) }}
                  onTermine={() => (setEdition(false), rafraichir())}
                />
              ) : (
                <ApercuNote note={note} />
              )}
            </>
          ) : (
            <p className="vide">{traduire("Sélectionne une carte.")}</p>
          )}
        </section>
      </div>
      {deplacer && (
        <DialogueDeplacer
          n={coches.size}
          autres={autres}
          onAnnuler={() => setDeplacer(false)}
          onChoisir={(cible) => {
            const ids = [...coches];
            setDeplacer(false);
            setNotes(notes.filter((x) => !coches.has(x.id)));
            setCoches(new Set());
            void api.moveNotes(ids, cible).finally(rafraichir);
          }}
        />
      )}
      {supprimer && note && (
        <QuestionDangereuse
          titre={traduire("Supprimer cette carte ?")}
          action={traduire("Supprimer")}
          onAnnuler={() => setSupprimer(false)}
          onConfirmer={() => {
            setSupprimer(false);
            setNotes(notes.filter((x) => x.id !== note.id));
            void api.deleteNote(note.id).finally(rafraichir);
          }}
        >
          {note.cardCount > 1
            ? traduire("Cette note et ses {n} cartes seront supprimées définitivement.", {
                n: note.cardCount,
              })
            : traduire("Cette carte sera supprimée définitivement.")}
        </QuestionDangereuse>
      )}
    </div>
  );
}

function n2label(note: ResumeNote): string {
  return traduire(kindDisplay(noteKind(note.type, note.fields)).label);
}

// A note of several cards names each one ("Trou 3" for the c3 card).
function titreCarte(type: string, fields: unknown, index: number, n: number): string | null {
  if (n <= 1) return null;
  const { modele, n: numero } = titreDeCarte(type, fields, index);
  return traduire(modele, { n: numero });
}

function ApercuNote({ note }: { note: ResumeNote }) {
  if (note.type === "image_occlusion") return <ApercuOcclusion champs={champsDe(note)} />;
  return <ApercuFaces note={note} />;
}

function ApercuFaces({ note }: { note: ResumeNote }) {
  const [faces, setFaces] = useState<{ titre: string | null; recto: string; verso: string }[]>([]);
  useEffect(() => {
    let vivant = true;
    const indices = templateIndexesFor(note.type, note.fields);
    void Promise.all(
      indices.map(async (i) => {
        const f = await facesAffichees(note.type, note.fields, i);
        return {
          titre: titreCarte(note.type, note.fields, i, indices.length),
          recto: f.front,
          verso: f.back,
        };
      }),
    ).then((liste) => vivant && setFaces(liste));
    return () => void (vivant = false);
  }, [note]);
  return (
    <div className="apercu-note">
      {faces.map((f, i) => (
        <div className="apercu-carte" key={i}>
          {f.titre && <h4>{f.titre}</h4>}
          <div className="etiquette">{traduire("Question")}</div>
          <div className="face" dangerouslySetInnerHTML={{ __html: f.recto }} />
          <div className="etiquette">{traduire("Réponse")}</div>
          <div className="face" dangerouslySetInnerHTML={{ __html: f.verso }} />
        </div>
      ))}
    </div>
  );
}

function DialogueDeplacer({
  n,
  autres,
  onAnnuler,
  onChoisir,
}: {
  n: number;
  autres: readonly ResumeDeck[];
  onAnnuler: () => void;
  onChoisir: (id: string) => void;
}) {
  const [cible, setCible] = useState(autres[0]?.id ?? "");
  return (
    <div className="voile" role="dialog" aria-label={accorder(n, "Déplacer {n} note", "Déplacer {n} notes")}>
      <div className="boite-dialogue">
        <h3>{accorder(n, "Déplacer {n} note", "Déplacer {n} notes")}</h3>
        <p>{traduire("Les cartes gardent leur avancement, leur historique et leurs pauses.")}</p>
        <select
          aria-label={traduire("Deck de destination")}
          value={cible}
          onChange={(e) => setCible(e.target.value)}
        >
          {autres.map((d) => (
            <option key={d.id} value={d.id}>
              {d.name}
            </option>
          ))}
        </select>
        <button type="button" onClick={onAnnuler}>
          {traduire("Annuler")}
        </button>
        <button type="button" className="principal" disabled={!cible} onClick={() => onChoisir(cible)}>
          {traduire("Déplacer")}
        </button>
      </div>
    </div>
  );
}
