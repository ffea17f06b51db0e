// The text-card editor: rich-text fields (styles written inline), the cloze
// tools, the "$" preview, pasted images stored as media keys, the duplicate
// warning and saving through createNote / updateNote.

import { useEffect, useRef, useState, type ClipboardEvent, type KeyboardEvent, type MouseEvent } from "react";
import { api } from "../../shell/api";
import { renderCardMath } from "../notes/math";
import { sanitiseCardHtml } from "../notes/sanitise";
import { enregistrerImage, urlImage } from "../notes/magasinImages";
import type { NoteFields } from "../notes/types";
import type { ChampsNote } from "../magasin/notesFlash";
import {
  ajouterTag,
  champsTexte,
  champVide,
  listeAutomatique,
  numeroDeDepart,
  renumeroter,
  texteBrut,
  trou,
  trouAutour,
} from "../notes/champsEditeur";
import { Bold, Italic, Underline } from "lucide-react";
import { aTraduire, traduire, traduireErreur } from "../../src/lib/i18n/traduire";
import { libelleRaccourci } from "../../shell/clavier";
import { BarreDeStyle, type ActionDeStyle } from "./BarreDeStyle";
import { ChoixDImage } from "./ChoixDImage";
import { MARQUEURS, retirerLeStyleMarque } from "../notes/styleDuTexte";
import { firstBindingLabel as libelleAction, matchesAction as estAction } from "../raccourcis";
import { texteDErreur } from "../../hote/texteDErreur";
import { ecrireListeDeTextes, lireListeDeTextes } from "../../hote/reglagesLocaux";

export type TypeTexte = "cloze" | "basic" | "basic_reversed" | "basic_typein";
type Cle = "text" | "front" | "back" | "extra";

const CHAMPS: Record<"cloze" | "autre", { cle: Cle; nom: string; aide: string }[]> = {
  cloze: [
    {
      cle: "text",
      nom: aTraduire("Texte"),
      aide: aTraduire("Le nerf {{c1::vague}} innerve le {{c2::cœur}}."),
    },
    { cle: "extra", nom: aTraduire("Extra (verso)"), aide: aTraduire("Explication, source, mnémo…") },
  ],
  autre: [
    { cle: "front", nom: aTraduire("Recto"), aide: aTraduire("Question") },
    { cle: "back", nom: aTraduire("Verso"), aide: aTraduire("Réponse") },
    { cle: "extra", nom: aTraduire("Extra (verso)"), aide: aTraduire("Explication, source, mnémo…") },
  ],
};

const EPINGLES = "vantrel.stickyFields";
const CLES: readonly string[] = ["text", "front", "back", "extra"];
const lireEpingles = (): Cle[] => lireListeDeTextes(EPINGLES).filter((c): c is Cle => CLES.includes(c));

export interface NoteEditee {
  id: string;
  fields: NoteFields;
}

interface Props {
  type: TypeTexte;
  deckId: string | null;
  note?: NoteEditee;
  onTermine?: () => void;
  onAjoute?: () => void;
}

// Images carry their key; their display address is resolved when shown.
async function resoudreImages(racine: HTMLElement): Promise<void> {
  for (const img of racine.querySelectorAll<HTMLImageElement>("img[data-mkey]")) {
    const cle = img.getAttribute("data-mkey");
    if (cle) img.src = await urlImage(cle);
  }
}

export function EditeurTexte({ type, deckId, note, onTermine, onAjoute }: Props) {
  const champs = CHAMPS[type === "cloze" ? "cloze" : "autre"];
  const principal: Cle = type === "cloze" ? "text" : "front";
  const zones = useRef<Partial<Record<Cle, HTMLDivElement | null>>>({});
  const dernier = useRef<Cle>(principal);
  const [k, setK] = useState(() => numeroDeDepart(String(note?.fields.text ?? "")));
  const [texteMath, setTexteMath] = useState("");
  const [tags, setTags] = useState<string[]>(
    Array.isArray(note?.fields.tags) ? (note.fields.tags as string[]) : [],
  );
  const [saisieTag, setSaisieTag] = useState("");
  const [contexte, setContexte] = useState(
    Array.isArray(note?.fields.context) ? (note.fields.context as { label: string; html: string }[]) : [],
  );
  const [epingles, setEpingles] = useState<Cle[]>(lireEpingles);
  const [doublon, setDoublon] = useState(false);
  const [message, setMessage] = useState<string | null>(null);
  const [flash, setFlash] = useState(false);
  const [enCours, setEnCours] = useState(false);
  const [textePrincipal, setTextePrincipal] = useState("");
  const dernierTrou = useRef(0);
  const boutonAjout = useRef<HTMLButtonElement>(null);
  // The image clicked in a field, with where its delete button goes.
  const [imageChoisie, setImageChoisie] = useState<{
    cle: Cle;
    img: HTMLImageElement;
    haut: number;
    droite: number;
  } | null>(null);

  useEffect(() => {
    for (const { cle } of champs) {
      const zone = zones.current[cle];
      if (zone && note) {
        const valeur = note.fields[cle];
        // Every display path cleans card HTML; the editor shows it too.
        zone.innerHTML = typeof valeur === "string" ? sanitiseCardHtml(valeur) : "";
        void resoudreImages(zone);
      }
    }
    setTextePrincipal(texteBrut(zones.current[principal]?.innerHTML ?? ""));
    zones.current[principal]?.focus();
  }, [type, note?.id]);

  // The duplicate check runs 400 ms after the main field's text last changed.
  useEffect(() => {
    if (textePrincipal === "") {
      setDoublon(false);
      return;
    }
    const minuterie = setTimeout(() => {
      const demande = textePrincipal;
      void api
        .checkDuplicate(zones.current[principal]?.innerHTML ?? "", note?.id ?? null)
        .then(({ duplicate }) => {
          if (texteBrut(zones.current[principal]?.innerHTML ?? "") === demande) setDoublon(duplicate);
        });
    }, 400);
    return () => clearTimeout(minuterie);
  }, [textePrincipal]);

  const zoneActive = () => zones.current[dernier.current] ?? zones.current[principal] ?? null;
  const commande = (nom: string, valeur?: string) => {
    zoneActive()?.focus();
    document.execCommand("styleWithCSS", false, "true");
    document.execCommand(nom, false, valeur);
  };

  const appliquerStyle = (action: ActionDeStyle) => {
    const zone = zoneActive();
    if (!zone) return;
    switch (action.genre) {
      case "surligner":
        commande("hiliteColor", action.couleur);
        break;
      case "couleur":
        commande("foreColor", action.couleur);
        break;
      case "taille":
        commande("fontSize", action.taille);
        break;
      case "police":
        commande("fontName", action.famille);
        break;
      case "retirerSurlignage":
        commande("hiliteColor", MARQUEURS.surlignage);
        retirerLeStyleMarque(zone, "background-color", MARQUEURS.surlignage, ["background-color"]);
        break;
      case "retirerCouleur":
        commande("foreColor", MARQUEURS.couleur);
        retirerLeStyleMarque(zone, "color", MARQUEURS.couleur, ["color"]);
        break;
      case "retirerEcriture":
        commande("fontName", MARQUEURS.police);
        retirerLeStyleMarque(zone, "font-family", MARQUEURS.police, ["font-family", "font-size"]);
        break;
    }
    surSaisie(dernier.current);
  };

  const choisirImage = (cle: Cle, evenement: MouseEvent<HTMLDivElement>) => {
    const img = evenement.target;
    const champ = evenement.currentTarget.parentElement;
    if (!(img instanceof HTMLImageElement) || !champ) return setImageChoisie(null);
    const cadre = champ.getBoundingClientRect();
    const r = img.getBoundingClientRect();
    setImageChoisie({ cle, img, haut: r.top - cadre.top, droite: cadre.right - r.right });
  };

  const supprimerImage = () => {
    if (!imageChoisie) return;
    imageChoisie.img.remove();
    setImageChoisie(null);
    surSaisie(imageChoisie.cle);
  };

  const surSaisie = (cle: Cle) => {
    const zone = zones.current[cle];
    if (!zone) return;
    if (imageChoisie && !imageChoisie.img.isConnected) setImageChoisie(null);
    if (cle === principal) setTextePrincipal(texteBrut(zone.innerHTML));
    setTexteMath(zone.textContent?.includes("$") ? zone.innerHTML : "");
  };

  const poserTrou = (numero: number) => {
    const zone = zones.current.text;
    if (!zone) return;
    zone.focus();
    const selection = window.getSelection();
    const choisi = selection?.toString() ?? "";
    document.execCommand("insertText", false, trou(numero, choisi));
    if (choisi === "") {
      selection?.modify("move", "backward", "character");
      selection?.modify("move", "backward", "character");
    }
    surSaisie("text");
  };

  // The caret's offset in the field's plain text, to find the hole around it.
  const positionDansTexte = (zone: HTMLElement): number => {
    const selection = window.getSelection();
    if (!selection || selection.rangeCount === 0) return -1;
    const avant = document.createRange();
    avant.selectNodeContents(zone);
    const plage = selection.getRangeAt(0);
    avant.setEnd(plage.startContainer, plage.startOffset);
    return avant.toString().length;
  };

  const changerNumero = (nouveau: number) => {
    const n = Math.max(1, nouveau);
    setK(n);
    const zone = zones.current.text;
    if (!zone || document.activeElement !== zone) return;
    const position = positionDansTexte(zone);
    const texte = zone.textContent ?? "";
    const autour = trouAutour(texte, position);
    if (!autour) return;
    // Replace the number in place, keeping the rest of the markup.
    const remplace = renumeroter(texte, position, n);
    if (remplace !== texte) {
      const marcheur = document.createTreeWalker(zone, NodeFilter.SHOW_TEXT);
      let vu = 0;
      for (let noeud = marcheur.nextNode(); noeud; noeud = marcheur.nextNode()) {
        const longueur = noeud.textContent?.length ?? 0;
        if (vu + longueur > autour.debut) {
          const local = autour.debut - vu;
          const contenu = noeud.textContent ?? "";
          const ancien = `{{c${autour.n}::`;
          if (contenu.slice(local, local + ancien.length) === ancien)
            noeud.textContent = contenu.slice(0, local) + `{{c${n}::` + contenu.slice(local + ancien.length);
          break;
        }
        vu += longueur;
      }
      surSaisie("text");
    }
  };

  const coller = async (evenement: ClipboardEvent<HTMLDivElement>) => {
    const fichier = [...evenement.clipboardData.items].find((i) => i.type.startsWith("image/"))?.getAsFile();
    if (!fichier) return;
    evenement.preventDefault();
    try {
      await insererImage(fichier);
    } catch (erreur) {
      alert(
        traduire("Échec du collage de l'image : {erreur}", { erreur: traduireErreur(texteDErreur(erreur)) }),
      );
    }
  };

  const insererImage = async (fichier: Blob) => {
    const cle = await enregistrerImage(fichier, fichier.type);
    const adresse = await urlImage(cle);
    commande("insertHTML", `<img src="${adresse}" data-mkey="${cle}" style="max-width:100%">`);
    surSaisie(dernier.current);
  };

  // Tab leaves a hole first; otherwise it walks the fields, the last one
  // handing over to the add button.
  const tabulation = (cle: Cle, evenement: KeyboardEvent<HTMLDivElement>) => {
    const zone = zones.current[cle];
    if (!evenement.shiftKey && cle === "text" && zone) {
      const position = positionDansTexte(zone);
      const autour = trouAutour(zone.textContent ?? "", position);
      if (autour) {
        evenement.preventDefault();
        const selection = window.getSelection();
        for (let i = position; i < autour.fin; i++) selection?.modify("move", "forward", "character");
        return;
      }
    }
    const ordre = champs.map((c) => c.cle);
    const suivant = ordre[ordre.indexOf(cle) + (evenement.shiftKey ? -1 : 1)];
    if (suivant) {
      evenement.preventDefault();
      zones.current[suivant]?.focus();
    } else if (!evenement.shiftKey && boutonAjout.current && !boutonAjout.current.disabled) {
      evenement.preventDefault();
      boutonAjout.current.focus();
    }
  };

  const touche = (cle: Cle, evenement: KeyboardEvent<HTMLDivElement>) => {
    const natif = evenement.nativeEvent;
    if (imageChoisie?.cle === cle && (evenement.key === "Backspace" || evenement.key === "Delete")) {
      evenement.preventDefault();
      supprimerImage();
      return;
    }
    if (estAction(natif, "save")) {
      evenement.preventDefault();
      void enregistrer();
      return;
    }
    if (type === "cloze" && estAction(natif, "cloze")) {
      evenement.preventDefault();
      if (evenement.repeat) return;
      const maintenant = performance.now();
      if (maintenant - dernierTrou.current < 450) {
        dernierTrou.current = 0;
        changerNumero(k + 1);
        return;
      }
      dernierTrou.current = maintenant;
      poserTrou(k);
      return;
    }
    if (type === "cloze" && (estAction(natif, "clozeSuivant") || estAction(natif, "clozePrecedent"))) {
      evenement.preventDefault();
      changerNumero(estAction(natif, "clozeSuivant") ? k + 1 : k - 1);
      return;
    }
    if (estAction(natif, "redo") || estAction(natif, "undo")) {
      evenement.preventDefault();
      document.execCommand(estAction(natif, "redo") ? "redo" : "undo");
      surSaisie(cle);
      return;
    }
    const mod = evenement.ctrlKey || evenement.metaKey;
    if (
      mod &&
      !evenement.shiftKey &&
      !evenement.altKey &&
      ["b", "i", "u"].includes(evenement.key.toLowerCase())
    ) {
      evenement.preventDefault();
      commande({ b: "bold", i: "italic", u: "underline" }[evenement.key.toLowerCase()] as string);
      return;
    }
    if (evenement.key === "Tab") {
      tabulation(cle, evenement);
      return;
    }
    if (evenement.key === " ") {
      const selection = window.getSelection();
      const noeud = selection?.anchorNode;
      if (!noeud || noeud.nodeType !== Node.TEXT_NODE || noeud.parentElement?.closest("li")) return;
      const debut = (noeud.textContent ?? "").slice(0, selection.anchorOffset);
      const liste = listeAutomatique(debut);
      if (!liste || noeud.previousSibling) return;
      evenement.preventDefault();
      noeud.textContent = (noeud.textContent ?? "").slice(selection.anchorOffset);
      document.execCommand(liste.balise === "ul" ? "insertUnorderedList" : "insertOrderedList");
      if (liste.balise === "ol" && liste.type !== "1") {
        const ol = window.getSelection()?.anchorNode?.parentElement?.closest("ol");
        if (ol) ol.setAttribute("type", liste.type);
      }
    }
  };

  const enregistrer = async () => {
    if (enCours) return;
    if (!deckId && !note) return;
    const zonePrincipale = zones.current[principal];
    if (!zonePrincipale || champVide(zonePrincipale.innerHTML)) {
      setMessage(
        traduire(
          type === "cloze"
            ? "Écris le texte à trouer avant d'ajouter la carte."
            : "Écris le recto avant d'ajouter la carte.",
        ),
      );
      zonePrincipale?.focus();
      return;
    }
    const saisie = Object.fromEntries(champs.map(({ cle }) => [cle, zones.current[cle]?.innerHTML ?? ""]));
    const champsNote: ChampsNote = champsTexte(note?.fields ?? {}, {
      champs: saisie,
      typein: type === "basic_typein",
      tags,
      context: contexte,
    }) as ChampsNote;
    setEnCours(true);
    setMessage(null);
    try {
      if (note) {
        await api.updateNote(note.id, champsNote);
        onTermine?.();
        return;
      }
      await api.createNote(deckId as string, type === "basic_typein" ? "basic" : type, champsNote);
      for (const { cle } of champs) {
        const zone = zones.current[cle];
        if (zone && !epingles.includes(cle)) zone.innerHTML = "";
      }
      setContexte([]);
      setK(epingles.includes("text") ? numeroDeDepart(zones.current.text?.textContent ?? "") : 1);
      setTextePrincipal("");
      setTexteMath("");
      setFlash(true);
      setTimeout(() => setFlash(false), 1200);
      zonePrincipale.focus();
      onAjoute?.();
    } catch (erreur) {
      setMessage(traduireErreur(texteDErreur(erreur)));
    } finally {
      setEnCours(false);
    }
  };

  const basculerEpingle = (cle: Cle) => {
    const nouvelles = epingles.includes(cle) ? epingles.filter((c) => c !== cle) : [...epingles, cle];
    setEpingles(nouvelles);
    ecrireListeDeTextes(EPINGLES, nouvelles);
  };

  const sansDeck = !deckId && !note;
  const garder = (e: { preventDefault: () => void }) => e.preventDefault();
  return (
    <div className="editeur-texte" data-type={type}>
      <div className="barre-outils" role="toolbar">
        <button
          type="button"
          title={traduire("Gras ({touche})", { touche: libelleRaccourci("B") })}
          aria-label={traduire("Gras ({touche})", { touche: libelleRaccourci("B") })}
          onMouseDown={(e) => (garder(e), commande("bold"))}
        >
          <Bold size={15} aria-hidden="true" />
        </button>
        <button
          type="button"
          title={traduire("Italique ({touche})", { touche: libelleRaccourci("I") })}
          aria-label={traduire("Italique ({touche})", { touche: libelleRaccourci("I") })}
          onMouseDown={(e) => (garder(e), commande("italic"))}
        >
          <Italic size={15} aria-hidden="true" />
        </button>
        <button
          type="button"
          title={traduire("Souligné ({touche})", { touche: libelleRaccourci("U") })}
          aria-label={traduire("Souligné ({touche})", { touche: libelleRaccourci("U") })}
          onMouseDown={(e) => (garder(e), commande("underline"))}
        >
          <Underline size={15} aria-hidden="true" />
        </button>
        <BarreDeStyle agir={appliquerStyle} />
        <button
          type="button"
          title={traduire("Exposant")}
          onMouseDown={(e) => (garder(e), commande("superscript"))}
        >
          x²
        </button>
        <button
          type="button"
          title={traduire("Indice")}
          onMouseDown={(e) => (garder(e), commande("subscript"))}
        >
          x₂
        </button>
        <button
          type="button"
          title={traduire("Formule LaTeX ($…$) — aperçu live")}
          onMouseDown={(e) => {
            garder(e);
            const choisi = window.getSelection()?.toString() ?? "";
            commande("insertText", `$${choisi === "" ? "\\frac{a}{b}" : choisi}$`);
            surSaisie(dernier.current);
          }}
        >
          ∑
        </button>
        <ChoixDImage
          titre={traduire("Insérer une image (ou colle-la)")}
          onFichier={(fichier) =>
            void insererImage(fichier).catch((erreur) =>
              alert(
                traduire("Échec de l'import : {erreur}", { erreur: traduireErreur(texteDErreur(erreur)) }),
              ),
            )
          }
        >
          <svg width="16" height="16" viewBox="0 0 16 16" aria-hidden="true">
            <rect x="1.5" y="2.5" width="13" height="11" rx="2" fill="none" stroke="currentColor" />
            <circle cx="5.5" cy="6" r="1.3" fill="currentColor" />
            <path d="M2 12l4-4 3 3 2-2 3.5 3.5" fill="none" stroke="currentColor" />
          </svg>
        </ChoixDImage>
        {type === "cloze" && (
          <span className="outils-trou">
            <button
              type="button"
              aria-label={traduire("Trou précédent ({touche})", { touche: libelleAction("clozePrecedent") })}
              title={traduire("Trou précédent ({touche})", { touche: libelleAction("clozePrecedent") })}
              disabled={k <= 1}
              onMouseDown={(e) => (garder(e), changerNumero(k - 1))}
            >
              ‹
            </button>
            <button
              type="button"
              className="bouton-trou"
              title={traduire(
                "Trou c{n} ({poser}). Deux fois de suite ou {suivant} : numéro suivant ; {precedent} : précédent. Tab sort du trou.",
                {
                  n: k,
                  poser: libelleAction("cloze"),
                  suivant: libelleAction("clozeSuivant"),
                  precedent: libelleAction("clozePrecedent"),
                },
              )}
              onMouseDown={(e) => (garder(e), poserTrou(k))}
            >
              {traduire("Cloze")} <span data-testid="numero-trou">c{k}</span>
            </button>
            <button
              type="button"
              aria-label={traduire("Trou suivant ({touche})", { touche: libelleAction("clozeSuivant") })}
              title={traduire("Trou suivant ({touche})", { touche: libelleAction("clozeSuivant") })}
              onMouseDown={(e) => (garder(e), changerNumero(k + 1))}
            >
              ›
            </button>
          </span>
        )}
      </div>
      {champs.map(({ cle, nom, aide }) => (
        <div className="champ" key={cle}>
          <div className="champ-tete">
            <span>{traduire(nom)}</span>
            <button
              type="button"
              className={epingles.includes(cle) ? "epingle active" : "epingle"}
              title={traduire("Épingler (garder d'une carte à l'autre)")}
              aria-pressed={epingles.includes(cle)}
              onClick={() => basculerEpingle(cle)}
            >
              <svg width="13" height="13" viewBox="0 0 16 16" aria-hidden="true">
                <path
                  d="M6 1.5h4l-.6 4.5 2.6 2.5H4l2.6-2.5z M8 8.5V15"
                  fill="none"
                  stroke="currentColor"
                  strokeWidth="1.4"
                />
              </svg>
            </button>
          </div>
          <div
            ref={(el) => void (zones.current[cle] = el)}
            className={cle === principal && doublon ? "zone doublon" : "zone"}
            contentEditable
            suppressContentEditableWarning
            role="textbox"
            aria-label={traduire(nom)}
            aria-multiline
            data-placeholder={traduire(aide)}
            data-image-choisie={imageChoisie?.cle === cle ? "" : undefined}
            onFocus={() => ((dernier.current = cle), surSaisie(cle))}
            onInput={() => surSaisie(cle)}
            onKeyDown={(e) => touche(cle, e)}
            onPaste={(e) => void coller(e)}
            onClick={(e) => choisirImage(cle, e)}
            onBlur={() => setImageChoisie((c) => (c?.cle === cle ? null : c))}
          />
          {imageChoisie?.cle === cle && (
            <button
              type="button"
              className="supprimer-image"
              title={traduire("Supprimer l'image")}
              aria-label={traduire("Supprimer l'image")}
              style={{ top: imageChoisie.haut, right: imageChoisie.droite }}
              onMouseDown={(e) => (garder(e), supprimerImage())}
            >
              ×
            </button>
          )}
          {cle === principal && doublon && (
            <p className="avertissement">{traduire("⚠ Une carte avec ce recto existe déjà.")}</p>
          )}
        </div>
      ))}
      {texteMath !== "" && (
        <div className="apercu-math">
          <span>{traduire("Aperçu")}</span>
          <div dangerouslySetInnerHTML={{ __html: renderCardMath(texteBrutSur(texteMath)) }} />
        </div>
      )}
      {contexte.map((c, i) => (
        <div className="champ contexte" key={i}>
          <input
            placeholder={traduire("Nom du champ (Source, Mnémo, Piège…)")}
            value={c.label}
            onChange={(e) =>
              setContexte(contexte.map((x, j) => (j === i ? { ...x, label: e.target.value } : x)))
            }
          />
          <textarea
            placeholder={traduire("Contenu (caché au verso, révélé par H)")}
            value={c.html}
            onChange={(e) =>
              setContexte(contexte.map((x, j) => (j === i ? { ...x, html: e.target.value } : x)))
            }
          />
          <button
            type="button"
            title={traduire("Retirer ce champ")}
            onClick={() => setContexte(contexte.filter((_, j) => j !== i))}
          >
            ×
          </button>
        </div>
      ))}
      <div className="ligne-tags">
        {tags.map((t) => (
          <span className="puce" key={t}>
            #{t}
            <button
              type="button"
              aria-label={traduire("Retirer {tag}", { tag: t })}
              onClick={() => setTags(tags.filter((x) => x !== t))}
            >
              ×
            </button>
          </span>
        ))}
        <input
          value={saisieTag}
          placeholder={traduire(tags.length > 0 ? "tag…" : "tags (Entrée)")}
          onChange={(e) => {
            const valeur = e.target.value;
            if (valeur.endsWith(",")) {
              setTags(ajouterTag(tags, valeur));
              setSaisieTag("");
            } else setSaisieTag(valeur);
          }}
          onKeyDown={(e) => {
            if (e.key === "Enter") {
              e.preventDefault();
              setTags(ajouterTag(tags, saisieTag));
              setSaisieTag("");
            } else if (e.key === "Backspace" && saisieTag === "") setTags(tags.slice(0, -1));
          }}
          onBlur={() => (setTags(ajouterTag(tags, saisieTag)), setSaisieTag(""))}
        />
        <button type="button" onClick={() => setContexte([...contexte, { label: "", html: "" }])}>
          {traduire("Champ de contexte")}
        </button>
      </div>
      {sansDeck && (
        <p className="avertissement">
          ⚠ {traduire("Aucun deck : choisis-en un en haut de l'écran, ou crée-le avec le bouton +.")}
        </p>
      )}
      {message && <p className="avertissement">{message}</p>}
      <div className="pied">
        {flash && <span className="flash">{traduire("Carte ajoutée ✓")}</span>}
        {note && onTermine && (
          <button type="button" onClick={onTermine}>
            {traduire("Voir les cartes")}
          </button>
        )}
        <button
          ref={boutonAjout}
          type="button"
          className="principal"
          disabled={sansDeck || enCours}
          onClick={() => void enregistrer()}
        >
          {traduire(note ? (enCours ? "Enregistrement…" : "Enregistrer") : enCours ? "Ajout…" : "Ajouter")}
        </button>
      </div>
    </div>
  );
}

// The preview shows the field's text with its "$" formulas; images and other
// markup are left out of it.
function texteBrutSur(html: string): string {
  const boite = document.createElement("div");
  boite.innerHTML = html;
  const texte = boite.textContent ?? "";
  return texte.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;");
}
