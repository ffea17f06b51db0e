// The occlusion editor: masks drawn on an image, their answers and hints,
// groups, the three modes, undo/redo, and saving through createNote /
// updateNote with the note's other fields kept.

import { useEffect, useRef, useState, type PointerEvent as PointerEventReact } from "react";
import { api } from "../../shell/api";
import type { ChampsNote } from "../../store/notesFlash";
import { enregistrerImage, urlImage } from "../notes/magasinImages";
import { couleurDeGroupe } from "../notes/occlusion";
import type { NoteFields, OcclusionMask, OcclusionMode } from "../notes/types";
import { cartesDOcclusion, champsOcclusion, groupesAffiches, rectangleTrace } from "./champsEditeur";
import { pluriel } from "./sectionsDecks";

const MODES: { mode: OcclusionMode; nom: string; aide: string; pied: string }[] = [
  {
    mode: "hideAll",
    nom: "Tout caché",
    aide: "Tous les masques cachés, on en révèle un — apprentissage exhaustif",
    pied: "Chaque masque devient une carte, tous les autres restés cachés.",
  },
  {
    mode: "hideOne",
    nom: "Un seul caché",
    aide: "Seul le masque testé est caché, le reste sert de contexte — rapports spatiaux",
    pied: "Chaque masque devient une carte, les autres visibles en contexte.",
  },
  {
    mode: "group",
    nom: "Groupement",
    aide: "Plusieurs masques forment une seule carte (schéma numéroté + légende)",
    pied: "Chaque GROUPE devient une carte : tous ses masques s'ouvrent ensemble.",
  },
];

const MODE_STOCKE = "vantrel.occMode";
const lireMode = (): OcclusionMode => {
  const v = localStorage.getItem(MODE_STOCKE);
  return v === "hideOne" || v === "group" ? v : "hideAll";
};

interface Props {
  deckId: string | null;
  note?: { id: string; fields: NoteFields };
  onTermine?: () => void;
  onAjoute?: () => void;
}

const dansUnChamp = (cible: EventTarget | null) =>
  cible instanceof HTMLElement && cible.closest("input, textarea, select, [contenteditable]") !== null;

export function EditeurOcclusion({ deckId, note, onTermine, onAjoute }: Props) {
  const [mode, setMode] = useState<OcclusionMode>(() =>
    note && (note.fields.mode === "hideOne" || note.fields.mode === "group" || note.fields.mode === "hideAll")
      ? note.fields.mode
      : lireMode(),
  );
  const [cle, setCle] = useState<string | null>(
    typeof note?.fields.imageKey === "string" ? note.fields.imageKey : null,
  );
  const [adresse, setAdresse] = useState<string | null>(null);
  const [masques, setMasques] = useState<OcclusionMask[]>(
    Array.isArray(note?.fields.occlusions) ? note.fields.occlusions : [],
  );
  const [refaire, setRefaire] = useState<OcclusionMask[]>([]);
  const [groupe, setGroupe] = useState(1);
  const [panneau, setPanneau] = useState<string | null>(null);
  const [trace, setTrace] = useState<{ x0: number; y0: number; x1: number; y1: number } | null>(null);
  const [enCours, setEnCours] = useState(false);
  const [flash, setFlash] = useState<string | null>(null);
  const [erreur, setErreur] = useState<string | null>(null);
  const [remplacer, setRemplacer] = useState<Blob | null>(null);
  const boite = useRef<HTMLDivElement>(null);
  const pointeurs = useRef(new Set<number>());

  useEffect(() => {
    let vivant = true;
    if (cle) void urlImage(cle).then((a) => vivant && setAdresse(a));
    else setAdresse(null);
    return () => void (vivant = false);
  }, [cle]);

  const poserFond = async (image: Blob) => {
    try {
      const nouvelle = await enregistrerImage(image, image.type);
      setCle(nouvelle);
      if (!note) {
        setMasques([]);
        setRefaire([]);
      }
      setErreur(null);
    } catch (e) {
      setErreur(`Échec de l'image : ${String(e instanceof Error ? e.message : e)}`);
    }
  };
  const proposerFond = (image: Blob) => (masques.length > 0 ? setRemplacer(image) : void poserFond(image));

  const enregistrer = async () => {
    if (enCours || !cle || masques.length === 0 || (!deckId && !note)) return;
    const champs = champsOcclusion(note?.fields ?? {}, cle, mode, masques) as ChampsNote;
    setEnCours(true);
    try {
      if (note) {
        await api.updateNote(note.id, champs);
        onTermine?.();
        return;
      }
      const { cards } = await api.createNote(deckId as string, "image_occlusion", champs);
      setFlash(pluriel(cards, "{n} carte ajoutée ✓", "{n} cartes ajoutées ✓"));
      setTimeout(() => setFlash(null), 1400);
      setMasques([]);
      setRefaire([]);
      setGroupe(1);
      onAjoute?.();
    } catch (e) {
      setErreur(String(e instanceof Error ? e.message : e));
    } finally {
      setEnCours(false);
    }
  };

  useEffect(() => {
    const coller = (e: ClipboardEvent) => {
      if (dansUnChamp(e.target)) return;
      const fichier = [...(e.clipboardData?.items ?? [])]
        .find((i) => i.type.startsWith("image/"))
        ?.getAsFile();
      if (!fichier) return;
      e.preventDefault();
      proposerFond(fichier);
    };
    const touche = (e: KeyboardEvent) => {
      const mod = e.ctrlKey || e.metaKey;
      if (mod && e.key === "Enter") {
        e.preventDefault();
        void enregistrer();
        return;
      }
      if (dansUnChamp(e.target) || panneau !== null) return;
      if (mod && e.key.toLowerCase() === "z" && !e.shiftKey) {
        e.preventDefault();
        const dernier = masques[masques.length - 1];
        if (dernier) (setMasques(masques.slice(0, -1)), setRefaire([...refaire, dernier]));
      } else if (mod && (e.key.toLowerCase() === "y" || (e.shiftKey && e.key.toLowerCase() === "z"))) {
        e.preventDefault();
        const repris = refaire[refaire.length - 1];
        if (repris) (setRefaire(refaire.slice(0, -1)), setMasques([...masques, repris]));
      } else if (!mod && e.code === "KeyG" && mode === "group") {
        setGroupe((g) => Math.max(1, g + (e.shiftKey ? -1 : 1)));
      }
    };
    window.addEventListener("paste", coller);
    window.addEventListener("keydown", touche);
    return () => {
      window.removeEventListener("paste", coller);
      window.removeEventListener("keydown", touche);
    };
  });

  const fraction = (e: PointerEventReact) => {
    const r = boite.current?.getBoundingClientRect();
    return r ? { x: (e.clientX - r.left) / r.width, y: (e.clientY - r.top) / r.height } : { x: 0, y: 0 };
  };
  const presser = (e: PointerEventReact<HTMLDivElement>) => {
    if ((e.target as HTMLElement).closest(".masque") || (e.pointerType === "mouse" && e.button !== 0)) return;
    pointeurs.current.add(e.pointerId);
    if (pointeurs.current.size > 1) return setTrace(null);
    e.currentTarget.setPointerCapture(e.pointerId);
    const p = fraction(e);
    setTrace({ x0: p.x, y0: p.y, x1: p.x, y1: p.y });
  };
  const bouger = (e: PointerEventReact) => {
    if (!trace) return;
    const p = fraction(e);
    setTrace({ ...trace, x1: p.x, y1: p.y });
  };
  const lacher = (e: PointerEventReact) => {
    pointeurs.current.delete(e.pointerId);
    if (!trace) return;
    const rect = rectangleTrace(trace.x0, trace.y0, trace.x1, trace.y1);
    setTrace(null);
    if (!rect) return;
    setMasques([
      ...masques,
      { id: crypto.randomUUID(), ...rect, answer: "", hint: "", g: mode === "group" ? groupe : 1 },
    ]);
    setRefaire([]);
  };

  const cartes = cartesDOcclusion(mode, masques);
  const changerMasque = (id: string, modif: Partial<OcclusionMask>) =>
    setMasques(masques.map((m) => (m.id === id ? { ...m, ...modif } : m)));
  const masqueOuvert = masques.find((m) => m.id === panneau) ?? null;
  const infos = MODES.find((m) => m.mode === mode) ?? MODES[0]!;
  const apercuTrace = trace ? rectangleTrace(trace.x0, trace.y0, trace.x1, trace.y1) : null;

  return (
    <div className="editeur-occlusion">
      <div className="barre-outils">
        {MODES.map((m) => (
          <button
            type="button"
            key={m.mode}
            title={m.aide}
            aria-pressed={mode === m.mode}
            onClick={() => (setMode(m.mode), localStorage.setItem(MODE_STOCKE, m.mode))}
          >
            {m.nom}
          </button>
        ))}
        <span className="discret" data-testid="compteur-occlusion">
          {pluriel(masques.length, "{n} masque", "{n} masques")} ·{" "}
          {pluriel(cartes, "{n} carte", "{n} cartes")}
        </span>
        <span className="espace" />
        <button
          type="button"
          title="Annuler le dernier masque (Ctrl+Z)"
          disabled={masques.length === 0}
          onClick={() => {
            const dernier = masques[masques.length - 1];
            if (dernier) (setMasques(masques.slice(0, -1)), setRefaire([...refaire, dernier]));
          }}
        >
          ↶
        </button>
        <button
          type="button"
          title="Rétablir (Ctrl+Y)"
          disabled={refaire.length === 0}
          onClick={() => {
            const repris = refaire[refaire.length - 1];
            if (repris) (setRefaire(refaire.slice(0, -1)), setMasques([...masques, repris]));
          }}
        >
          ↷
        </button>
        <label className="lien-bouton" title="Choisir une autre image (ou colle-en une)">
          Choisir une image…
          <input
            type="file"
            accept="image/*"
            hidden
            onChange={(e) => {
              const f = e.target.files?.[0];
              e.target.value = "";
              if (f) proposerFond(f);
            }}
          />
        </label>
        {cle && !note && (
          <button type="button" onClick={() => (setCle(null), setMasques([]), setRefaire([]))}>
            Retirer l'image
          </button>
        )}
      </div>
      {mode === "group" && (
        <div className="barre-groupes">
          <span>Groupe à tracer</span>
          <button
            type="button"
            aria-label="Groupe précédent"
            onClick={() => setGroupe(Math.max(1, groupe - 1))}
          >
            ‹
          </button>
          {groupesAffiches(masques, groupe).map(({ g, n }) => (
            <button
              type="button"
              key={g}
              aria-pressed={g === groupe}
              title={`Tracer dans le groupe ${g} (${n} masque(s)) — une carte`}
              style={{ borderColor: couleurDeGroupe(g) ?? undefined }}
              onClick={() => setGroupe(g)}
            >
              G{g} · {n}
            </button>
          ))}
          <button type="button" aria-label="Groupe suivant" onClick={() => setGroupe(groupe + 1)}>
            ›
          </button>
          <input
            type="number"
            min={1}
            aria-label="Numéro du groupe à tracer"
            value={groupe}
            onChange={(e) => setGroupe(Math.max(1, Math.trunc(Number(e.target.value)) || 1))}
          />
        </div>
      )}
      {adresse ? (
        <div
          className="fond-occlusion"
          ref={boite}
          onPointerDown={presser}
          onPointerMove={bouger}
          onPointerUp={lacher}
          onPointerCancel={() => (pointeurs.current.clear(), setTrace(null))}
        >
          <img src={adresse} alt="" draggable={false} />
          {masques.map((m, i) => (
            <div
              key={m.id}
              className="masque"
              role="button"
              aria-label={`Masque ${i + 1}`}
              style={{
                left: `${(m.x ?? 0) * 100}%`,
                top: `${(m.y ?? 0) * 100}%`,
                width: `${(m.w ?? 0) * 100}%`,
                height: `${(m.h ?? 0) * 100}%`,
                background: mode === "group" ? (couleurDeGroupe(m.g ?? 1) ?? undefined) : undefined,
              }}
              onClick={() => setPanneau(m.id ?? null)}
            >
              <span>{mode === "group" ? `G${m.g ?? 1}` : i + 1}</span>
              <button
                type="button"
                className="supprimer"
                title="Supprimer"
                onClick={(e) => (e.stopPropagation(), setMasques(masques.filter((x) => x !== m)))}
              >
                ×
              </button>
            </div>
          ))}
          {apercuTrace && (
            <div
              className="masque trace"
              style={{
                left: `${apercuTrace.x * 100}%`,
                top: `${apercuTrace.y * 100}%`,
                width: `${apercuTrace.w * 100}%`,
                height: `${apercuTrace.h * 100}%`,
              }}
            />
          )}
        </div>
      ) : (
        <p className="fond-vide">
          Capture une zone du poly (tire un rectangle dessus),
          <br />
          ou colle une photo — elle deviendra le fond à masquer.
        </p>
      )}
      {masqueOuvert && (
        <div
          className="panneau-masque"
          onKeyDown={(e) =>
            (e.key === "Enter" || e.key === "Escape") && (e.preventDefault(), setPanneau(null))
          }
        >
          {mode === "group" &&
            groupesAffiches(masques, groupe).map(({ g }) => (
              <button
                type="button"
                key={g}
                aria-pressed={(masqueOuvert.g ?? 1) === g}
                title={`Mettre ce masque dans le groupe ${g}`}
                onClick={() => changerMasque(masqueOuvert.id as string, { g })}
              >
                G{g}
              </button>
            ))}
          <input
            autoFocus
            placeholder="Note / réponse (optionnel — l'image suffit)"
            value={masqueOuvert.answer ?? ""}
            onChange={(e) => changerMasque(masqueOuvert.id as string, { answer: e.target.value })}
          />
          <input
            placeholder="Indice (optionnel)"
            value={masqueOuvert.hint ?? ""}
            onChange={(e) => changerMasque(masqueOuvert.id as string, { hint: e.target.value })}
          />
          <button type="button" onClick={() => setPanneau(null)}>
            OK
          </button>
        </div>
      )}
      {erreur && <p className="avertissement">{erreur}</p>}
      <div className="pied">
        <span className="discret">{infos.pied}</span>
        {flash && <span className="flash">{flash}</span>}
        {note && onTermine && (
          <button type="button" onClick={onTermine}>
            Voir les cartes
          </button>
        )}
        <button
          type="button"
          className="principal"
          disabled={enCours || !cle || masques.length === 0 || (!deckId && !note)}
          onClick={() => void enregistrer()}
        >
          {enCours
            ? "Enregistrement…"
            : note
              ? "Enregistrer les modifications"
              : cartes === 0
                ? "Ajouter des cartes"
                : pluriel(cartes, "Ajouter {n} carte", "Ajouter {n} cartes")}
        </button>
      </div>
      {remplacer && (
        <div className="voile" role="alertdialog" aria-label="Remplacer l'image de fond ?">
          <div className="boite-dialogue">
            <h3>Remplacer l'image de fond ?</h3>
            <p>
              {masques.length === 1
                ? "Les 1 masque déjà tracé seront perdu : ils visent l'image actuelle."
                : `Les ${masques.length} masques déjà tracés seront perdus : ils visent l'image actuelle.`}
            </p>
            <button type="button" onClick={() => setRemplacer(null)}>
              Annuler
            </button>
            <button
              type="button"
              className="danger"
              onClick={() => {
                const image = remplacer;
                setRemplacer(null);
                void poserFond(image);
              }}
            >
              Remplacer
            </button>
          </div>
        </div>
      )}
    </div>
  );
}
