// The occlusion editor: masks drawn on an image, their answers and hints,
// groups, the three modes, undo/redo, and saving through createNote /
// updateNote with the note's other fields kept.

import { useEffect, useRef, useState, type PointerEvent as PointerEventReact } from "react";
import { api } from "../../shell/api";
import type { ChampsNote } from "../magasin/notesFlash";
import { enregistrerImage, supprimerImage, urlImage } from "../notes/magasinImages";
import { couleurDeGroupe } from "../notes/occlusion";
import { occlusionMode, type NoteFields, type OcclusionMask, type OcclusionMode } from "../notes/types";
import {
  cartesDOcclusion,
  champsOcclusion,
  etiquetteDeMasque,
  groupeDuMasque,
  groupesAffiches,
  rectangleTrace,
} from "../notes/champsEditeur";
import {
  accorder,
  aTraduire,
  traduire,
  traduireAvecElements,
  traduireErreur,
} from "../../src/lib/i18n/traduire";
import { libelleRaccourci } from "../../shell/clavier";
import { CadreZoomable } from "./CadreZoomable";
import { ChoixDImage } from "./ChoixDImage";
import { QuestionDangereuse } from "./QuestionDangereuse";
import { firstBindingLabel as libelleAction, matchesAction as estAction } from "../raccourcis";
import { texteDErreur } from "../../hote/texteDErreur";
import { ecrireReglage, lireReglage } from "../../hote/reglagesLocaux";

const MODES: { mode: OcclusionMode; nom: string; aide: string; pied: string }[] = [
  {
    mode: "hideAll",
    nom: aTraduire("Tout caché"),
    aide: aTraduire("Tous les masques cachés, on en révèle un — apprentissage exhaustif"),
    pied: aTraduire("Chaque masque devient une carte, tous les autres restés cachés."),
  },
  {
    mode: "hideOne",
    nom: aTraduire("Un seul caché"),
    aide: aTraduire("Seul le masque testé est caché, le reste sert de contexte — rapports spatiaux"),
    pied: aTraduire("Chaque masque devient une carte, les autres visibles en contexte."),
  },
  {
    mode: "group",
    nom: aTraduire("Groupement"),
    aide: aTraduire("Plusieurs masques forment une seule carte (schéma numéroté + légende)"),
    pied: aTraduire("Chaque GROUPE devient une carte : tous ses masques s'ouvrent ensemble."),
  },
];

const MODE_STOCKE = "vantrel.occMode";
const lireMode = (): OcclusionMode => {
  const v = lireReglage(MODE_STOCKE);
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
  // A note opens in its own mode, read as the cards are (an unknown one is
  // "hideAll"); the last-used mode is for new notes only.
  const [mode, setMode] = useState<OcclusionMode>(() =>
    note ? occlusionMode(note.fields.mode) : lireMode(),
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
  // The image this editor stored and no note uses yet: it leaves "_Images"
  // when replaced, removed, or left unsaved.
  const provisoire = useRef<string | null>(null);
  const oublierProvisoire = () => {
    if (provisoire.current) void supprimerImage(provisoire.current).catch(() => undefined);
    provisoire.current = null;
  };
  useEffect(() => oublierProvisoire, []);

  useEffect(() => {
    let vivant = true;
    if (cle) void urlImage(cle).then((a) => vivant && setAdresse(a));
    else setAdresse(null);
    return () => void (vivant = false);
  }, [cle]);

  const poserFond = async (image: Blob) => {
    try {
      const nouvelle = await enregistrerImage(image, image.type);
      oublierProvisoire();
      provisoire.current = nouvelle;
      setCle(nouvelle);
      if (!note) {
        setMasques([]);
        setRefaire([]);
      }
      setErreur(null);
    } catch (e) {
      setErreur(traduire("Échec de l'image : {erreur}", { erreur: traduireErreur(texteDErreur(e)) }));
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
        if (provisoire.current === cle) provisoire.current = null;
        onTermine?.();
        return;
      }
      const { cards } = await api.createNote(deckId as string, "image_occlusion", champs);
      if (provisoire.current === cle) provisoire.current = null;
      setFlash(accorder(cards, "{n} carte ajoutée ✓", "{n} cartes ajoutées ✓"));
      setTimeout(() => setFlash(null), 1400);
      setMasques([]);
      setRefaire([]);
      setGroupe(1);
      onAjoute?.();
    } catch (e) {
      setErreur(traduireErreur(texteDErreur(e)));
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
      if (estAction(e, "save")) {
        e.preventDefault();
        void enregistrer();
        return;
      }
      if (dansUnChamp(e.target) || panneau !== null) return;
      if (estAction(e, "undo")) {
        e.preventDefault();
        annuler();
      } else if (estAction(e, "redo")) {
        e.preventDefault();
        retablir();
      } else if (mode === "group" && estAction(e, "occGroupeSuivant")) {
        setGroupe((g) => g + 1);
      } else if (mode === "group" && estAction(e, "occGroupePrecedent")) {
        setGroupe((g) => Math.max(1, g - 1));
      }
    };
    window.addEventListener("paste", coller);
    window.addEventListener("keydown", touche);
    return () => {
      window.removeEventListener("paste", coller);
      window.removeEventListener("keydown", touche);
    };
  });

  const annuler = () => {
    const dernier = masques[masques.length - 1];
    if (dernier) (setMasques(masques.slice(0, -1)), setRefaire([...refaire, dernier]));
  };
  const retablir = () => {
    const repris = refaire[refaire.length - 1];
    if (repris) (setRefaire(refaire.slice(0, -1)), setMasques([...masques, repris]));
  };

  // "Coller une image": the clipboard read on demand; a refusal asks for the keyboard instead.
  const collerDepuisLePressePapier = async () => {
    const refus = traduire("Le presse-papier ne se laisse pas lire : fais {touche} ici.", {
      touche: libelleRaccourci("V"),
    });
    try {
      for (const element of await navigator.clipboard.read()) {
        const genre = element.types.find((t) => t.startsWith("image/"));
        if (genre) {
          setErreur(null);
          proposerFond(await element.getType(genre));
          return;
        }
      }
      setErreur(refus);
    } catch {
      setErreur(refus);
    }
  };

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
      // Only "group" mode gives a group: elsewhere each mask stays a group of its own.
      { id: crypto.randomUUID(), ...rect, answer: "", hint: "", ...(mode === "group" ? { g: groupe } : {}) },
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
            title={traduire(m.aide)}
            aria-pressed={mode === m.mode}
            onClick={() => (setMode(m.mode), ecrireReglage(MODE_STOCKE, m.mode))}
          >
            {traduire(m.nom)}
          </button>
        ))}
        <span className="discret" data-testid="compteur-occlusion">
          {accorder(masques.length, "{n} masque", "{n} masques")} ·{" "}
          {accorder(cartes, "{n} carte", "{n} cartes")}
        </span>
        <span className="espace" />
        <button
          type="button"
          title={traduire("Annuler le dernier masque ({touche})", { touche: libelleAction("undo") })}
          aria-label={traduire("Annuler le dernier masque ({touche})", { touche: libelleAction("undo") })}
          disabled={masques.length === 0}
          onClick={annuler}
        >
          ↶
        </button>
        <button
          type="button"
          title={traduire("Rétablir ({touche})", { touche: libelleAction("redo") })}
          aria-label={traduire("Rétablir ({touche})", { touche: libelleAction("redo") })}
          disabled={refaire.length === 0}
          onClick={retablir}
        >
          ↷
        </button>
        {!note && (
          <button type="button" onClick={() => void collerDepuisLePressePapier()}>
            {traduire("Coller une image ({touche})", { touche: libelleRaccourci("V") })}
          </button>
        )}
        {!note && (
          <ChoixDImage
            titre={traduire(cle ? "Choisir une autre image (ou colle-en une)" : "Choisir une image…")}
            onFichier={proposerFond}
          >
            {traduire("Choisir une image…")}
          </ChoixDImage>
        )}
        {cle && !note && (
          <button
            type="button"
            onClick={() => (oublierProvisoire(), setCle(null), setMasques([]), setRefaire([]))}
          >
            {traduire("Retirer l'image")}
          </button>
        )}
      </div>
      {mode === "group" && (
        <div className="barre-groupes">
          <span>{traduire("Groupe à tracer")}</span>
          <button
            type="button"
            aria-label={traduire("Groupe précédent")}
            onClick={() => setGroupe(Math.max(1, groupe - 1))}
          >
            ‹
          </button>
          {groupesAffiches(masques, groupe).map(({ g, n }) => (
            <button
              type="button"
              key={g}
              aria-pressed={g === groupe}
              title={traduire("Tracer dans le groupe {g} ({n} masque(s)) — une carte", { g, n })}
              style={{ borderColor: couleurDeGroupe(g) ?? undefined }}
              onClick={() => setGroupe(g)}
            >
              G{g} · {n}
            </button>
          ))}
          <button type="button" aria-label={traduire("Groupe suivant")} onClick={() => setGroupe(groupe + 1)}>
            ›
          </button>
          <input
            type="number"
            min={1}
            aria-label={traduire("Numéro du groupe à tracer")}
            value={groupe}
            onChange={(e) => setGroupe(Math.max(1, Math.trunc(Number(e.target.value)) || 1))}
          />
        </div>
      )}
      {adresse ? (
        <CadreZoomable
          adresse={adresse}
          boite={boite}
          onPointerDown={presser}
          onPointerMove={bouger}
          onPointerUp={lacher}
          onPointerCancel={() => (pointeurs.current.clear(), setTrace(null))}
        >
          {masques.map((m, i) => {
            const etiquette = etiquetteDeMasque(mode, m, i);
            return (
              <div
                key={m.id}
                className="masque"
                role="button"
                aria-label={traduire("Masque {n}", { n: i + 1 })}
                style={{
                  left: `${(m.x ?? 0) * 100}%`,
                  top: `${(m.y ?? 0) * 100}%`,
                  width: `${(m.w ?? 0) * 100}%`,
                  height: `${(m.h ?? 0) * 100}%`,
                  background: mode === "group" ? (couleurDeGroupe(etiquette.groupe) ?? undefined) : undefined,
                }}
                onClick={() => setPanneau(m.id ?? null)}
              >
                <span>{etiquette.texte}</span>
                <button
                  type="button"
                  className="supprimer"
                  title={traduire("Supprimer")}
                  onClick={(e) => (e.stopPropagation(), setMasques(masques.filter((x) => x !== m)))}
                >
                  ×
                </button>
              </div>
            );
          })}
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
        </CadreZoomable>
      ) : (
        <p className="fond-vide">
          {traduireAvecElements(
            "Capture une zone du poly (tire un rectangle dessus),{br}ou colle une photo — elle deviendra le fond à masquer.",
            { br: <br /> },
          )}
        </p>
      )}
      {masqueOuvert && (
        <div
          className="panneau-masque"
          onKeyDown={(e) =>
            (e.key === "Enter" || e.key === "Escape") &&
            (e.preventDefault(), e.stopPropagation(), setPanneau(null))
          }
        >
          {mode === "group" &&
            groupesAffiches(masques, groupe).map(({ g }) => (
              <button
                type="button"
                key={g}
                aria-pressed={groupeDuMasque(masqueOuvert) === g}
                title={traduire("Mettre ce masque dans le groupe {g}", { g })}
                onClick={() => changerMasque(masqueOuvert.id as string, { g })}
              >
                G{g}
              </button>
            ))}
          <input
            autoFocus
            placeholder={traduire("Note / réponse (optionnel — l'image suffit)")}
            value={masqueOuvert.answer ?? ""}
            onChange={(e) => changerMasque(masqueOuvert.id as string, { answer: e.target.value })}
          />
          <input
            placeholder={traduire("Indice (optionnel)")}
            value={masqueOuvert.hint ?? ""}
            onChange={(e) => changerMasque(masqueOuvert.id as string, { hint: e.target.value })}
          />
          <button type="button" onClick={() => setPanneau(null)}>
            {traduire("OK")}
          </button>
        </div>
      )}
      {erreur && <p className="avertissement">{erreur}</p>}
      <div className="pied">
        <span className="discret">{traduire(infos.pied)}</span>
        {flash && <span className="flash">{flash}</span>}
        {note && onTermine && (
          <button type="button" onClick={onTermine}>
            {traduire("Voir les cartes")}
          </button>
        )}
        <button
          type="button"
          className="principal"
          disabled={enCours || !cle || masques.length === 0 || (!deckId && !note)}
          onClick={() => void enregistrer()}
        >
          {enCours
            ? traduire("Enregistrement…")
            : note
              ? traduire("Enregistrer les modifications")
              : cartes === 0
                ? traduire("Ajouter des cartes")
                : accorder(cartes, "Ajouter {n} carte", "Ajouter {n} cartes")}
        </button>
      </div>
      {remplacer && (
        <QuestionDangereuse
          titre={traduire("Remplacer l'image de fond ?")}
          action={traduire("Remplacer")}
          onAnnuler={() => setRemplacer(null)}
          onConfirmer={() => {
            const image = remplacer;
            setRemplacer(null);
            void poserFond(image);
          }}
        >
          {accorder(
            masques.length,
            "Les {n} masque déjà tracé seront perdu : ils visent l'image actuelle.",
            "Les {n} masques déjà tracés seront perdus : ils visent l'image actuelle.",
          )}
        </QuestionDangereuse>
      )}
    </div>
  );
}
