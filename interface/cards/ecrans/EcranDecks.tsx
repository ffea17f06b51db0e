// The decks screen: counters, decks grouped by subject with their colours,
// badges and figures, the deck menu (rename, subject, badge, cards, delete),
// reordering and filing by drag, and the deck browser.

import { Link } from "react-router";
import {
  memo,
  useCallback,
  useEffect,
  useLayoutEffect,
  useRef,
  useState,
  type PointerEvent as PointerEventReact,
} from "react";
import { api, type ResumeDeck } from "../../shell/api";
import { CalendarClock } from "lucide-react";
import { hasOwnStudySettings } from "../magasin/reglages";
import { deckDeadlineDates } from "../magasin/echeances";
import { etiquetteDEcheance } from "../echeances/messages";
import { BulleDateButoir, PanneauDateButoir } from "./DateButoir";
import { DialogueMaudites } from "./DialogueMaudites";
import { DialogueReglages } from "./DialogueReglages";
import { DialogueRaccourcis } from "./DialogueRaccourcis";
import { NavigateurDeck } from "./NavigateurDeck";
import { CartesDeSeance } from "./CartesDeSeance";
import { MenuAutresActions } from "./MenuAutresActions";
import { DialogueImportDeck } from "./DialogueImportDeck";
import { DialoguePartage } from "./DialoguePartage";
import { DialogueConsigne } from "./DialogueConsigne";
import { BandeauDecksDuDossier, DialogueDecksDuDossier, useDecksDuDossier } from "./DecksDuDossier";
import { IMPORT_ACCEPT } from "../magasin/importationDeDeck";
import { NavigationDecks } from "./NavigationDecks";
import { NomDeMatiere } from "./NomDeMatiere";
import {
  appliquerFiltre,
  choisirFiltre,
  entreesDeNavigation,
  titreDuPanneau,
  TOUS,
  type FiltreListe,
} from "../decks/filtreDeListe";
import { partagerLesTuiles, useTuilesMontrees } from "./tuilesProgressives";
import { GardePortrait } from "../../shell/ecrans/GardePortrait";
import { VoletDeLEcran } from "../../shell/ecrans/emplacements";
import { useEcranPresent } from "../../shell/ecransPresents";
import { accorder, aTraduire, traduire } from "../../src/lib/i18n/traduire";
import { decksDuJour, totauxDuJour, type DeckDuJour } from "../decks/duesDuJour";
import {
  filtrerParNom,
  matieresDeLArbre,
  PALETTE_MATIERES,
  reordonner,
  sansAccents,
  sections,
  type MatiereConnue,
} from "../decks/sectionsDecks";

import { ecrireListeDeTextes, lireListeDeTextes } from "../../hote/reglagesLocaux";

const REPLIS = "vantrel.decks.replis";

// What "Revoir" opens when nothing is due: a session that ends at once and
// says when the next card comes back, from which "Réviser à nouveau" goes
// over every card anyway.
const REVOIR_TOUT = aTraduire(
  "Rien à réviser aujourd'hui : la séance dit quand revient la prochaine carte, et « Réviser à nouveau » y repasse toutes les cartes.",
);
const REVOIR_LE_DECK = aTraduire(
  "Rien à réviser aujourd'hui dans ce deck : la séance dit quand revient sa prochaine carte, et « Réviser à nouveau » y repasse toutes ses cartes.",
);
const GARDEES_POUR_DEMAIN = aTraduire(
  "Cartes dues gardées pour demain : une autre carte de leur notion a déjà été vue aujourd'hui, ou la notion a été enterrée.",
);
const lireReplis = (): string[] => lireListeDeTextes(REPLIS);

interface Totaux {
  total: number;
  // What the all-decks session serves today…
  due: number;
  // …and the due cards it keeps for tomorrow.
  demain: number;
  fresh: number;
  leeches: number;
}

interface Glisse {
  id: string;
  x: number;
  y: number;
  actif: boolean;
}

// Drawn again only for its own state: the shell's changes (the first-run
// choice, the modules) leave its thousands of tiles alone.
export const EcranDecks = memo(function EcranDecks() {
  const [decks, setDecks] = useState<DeckDuJour[]>([]);
  const [matieres, setMatieres] = useState<MatiereConnue[]>([]);
  const [totaux, setTotaux] = useState<Totaux>({ total: 0, due: 0, demain: 0, fresh: 0, leeches: 0 });
  const [charge, setCharge] = useState(false);
  const [filtre, setFiltre] = useState("");
  const [groupe, setGroupe] = useState(true);
  const [replis, setReplis] = useState<string[]>(lireReplis);
  const [creation, setCreation] = useState<string | null>(null);
  const [creant, setCreant] = useState(false);
  const [ouvert, setOuvert] = useState<string | null>(null);
  const studio = useEcranPresent("Studio");
  // The deck browser opens on its editors ("Créer des cartes" without studio).
  const [ajoutOuvert, setAjoutOuvert] = useState(false);
  // A deck created from "Créer des cartes" opens on its editors at once.
  const [cartesApresCreation, setCartesApresCreation] = useState(false);
  const [glisse, setGlisse] = useState<Glisse | null>(null);
  const [maudites, setMaudites] = useState(false);
  const [reglages, setReglages] = useState<{ deck: ResumeDeck | null } | null>(null);
  const [liste, setListe] = useState<FiltreListe>(TOUS);
  const [raccourcis, setRaccourcis] = useState(false);
  const [avecButoir, setAvecButoir] = useState<ReadonlySet<string>>(new Set());
  const choixDuFichier = useRef<HTMLInputElement>(null);
  const [aImporter, setAImporter] = useState<File | null>(null);
  const [consigne, setConsigne] = useState(false);
  const [partage, setPartage] = useState<ResumeDeck | null>(null);
  const duDossier = useDecksDuDossier();
  const [bandeauMasque, setBandeauMasque] = useState(false);
  const [dossierOuvert, setDossierOuvert] = useState(false);

  const recharger = useCallback(async () => {
    const [liste, arbre, stats, gardees] = await Promise.all([
      api.listDecks(),
      api.tree(),
      api.stats(),
      api.gardeesPourDemain(),
    ]);
    setDecks(decksDuJour(liste.decks, gardees));
    setMatieres(matieresDeLArbre(arbre as Parameters<typeof matieresDeLArbre>[0]));
    setTotaux(totauxDuJour(stats, gardees));
    setAvecButoir(new Set(deckDeadlineDates().keys()));
    setCharge(true);
  }, []);
  useEffect(() => void recharger(), [recharger]);

  // Every change shows at once; the write follows, and a failure reloads the stored truth.
  const ecrire = (travail: Promise<unknown>) =>
    void travail.catch(() => undefined).finally(() => void recharger());

  const basculerRepli = (cle: string) => {
    const suivants = replis.includes(cle) ? replis.filter((c) => c !== cle) : [...replis, cle];
    setReplis(suivants);
    ecrireListeDeTextes(REPLIS, suivants);
  };

  const ouvrirLesEditeurs = (deckId: string) => {
    setAjoutOuvert(true);
    setOuvert(deckId);
  };
  // Until the card studio exists, "Créer des cartes" opens the editors of the
  // deck browser: on the first deck shown, or on a deck to create first.
  const creerDesCartes = () => {
    const premier = lesSections.flatMap((section) => section.decks)[0] ?? decks[0];
    if (premier) ouvrirLesEditeurs(premier.id);
    else {
      setCartesApresCreation(true);
      setCreation("");
    }
  };
  const nouveauDeck = () => {
    setCartesApresCreation(false);
    setCreation("");
  };

  const creer = async () => {
    const nom = (creation ?? "").trim();
    if (nom === "") return;
    setCreant(true);
    try {
      const cree = await api.createDeck(nom, null);
      setCreation(null);
      await recharger();
      if (cartesApresCreation) {
        setCartesApresCreation(false);
        ouvrirLesEditeurs(cree.id);
      }
    } finally {
      setCreant(false);
    }
  };

  const listes = appliquerFiltre(decks, liste, matieres, avecButoir);
  const visibles = filtrerParNom(listes, filtre);
  const lesSections = sections(visibles, matieres, groupe, glisse?.actif === true);
  const montrees = useTuilesMontrees(visibles.length);
  const replie = (cle: string) => replis.includes(cle) && filtre === "";
  const dessinees = partagerLesTuiles(lesSections, (s) => (replie(s.cle) ? [] : s.decks), montrees);
  const demainDe = new Map(decks.map((d) => [d.id, d.demain]));
  const matiereDe = (deck: ResumeDeck) => matieres.find((m) => m.id === deck.subjectId) ?? null;

  const deposer = (id: string, cleSection: string, cibleDeck: string | null) => {
    const deck = decks.find((d) => d.id === id);
    if (!deck) return;
    const section = lesSections.find((s) => s.cle === cleSection);
    if (!section) return;
    const dansLaSection = section.decks.some((d) => d.id === id);
    if (dansLaSection && cibleDeck && cibleDeck !== id) {
      const ordre = reordonner(
        decks.map((d) => d.id),
        section.decks.map((d) => d.id),
        id,
        cibleDeck,
      );
      setDecks(ordre.map((x) => decks.find((d) => d.id === x) as DeckDuJour));
      ecrire(api.reorderDecks(ordre));
    } else if (!dansLaSection && groupe) {
      const subjectId = section.matiere?.id ?? null;
      setDecks(decks.map((d) => (d.id === id ? { ...d, subjectId } : d)));
      ecrire(api.updateDeck(id, { subjectId }));
    }
  };

  useEffect(() => {
    if (!glisse) return;
    const bouger = (e: PointerEvent) => {
      if (!glisse.actif && Math.hypot(e.clientX - glisse.x, e.clientY - glisse.y) >= 6)
        setGlisse({ ...glisse, actif: true });
    };
    const lacher = (e: PointerEvent) => {
      if (glisse.actif) {
        const sous = document.elementFromPoint(e.clientX, e.clientY);
        const tuile = sous?.closest<HTMLElement>("[data-deck]");
        const section = sous?.closest<HTMLElement>("[data-section]");
        if (section?.dataset.section)
          deposer(glisse.id, section.dataset.section, tuile?.dataset.deck ?? null);
      }
      setGlisse(null);
    };
    window.addEventListener("pointermove", bouger);
    window.addEventListener("pointerup", lacher);
    return () => {
      window.removeEventListener("pointermove", bouger);
      window.removeEventListener("pointerup", lacher);
    };
  });

  const actions = useActionsStables<ActionsDesTuiles>({
    saisir: (deck, e) => setGlisse({ id: deck.id, x: e.clientX, y: e.clientY, actif: false }),
    ouvrir: (deck) => (setAjoutOuvert(false), setOuvert(deck.id)),
    reglages: (deck) => setReglages({ deck }),
    echeance: () => void recharger(),
    renommer: (deck, name) => {
      setDecks(decks.map((d) => (d.id === deck.id ? { ...d, name } : d)));
      ecrire(api.renameDeck(deck.id, name));
    },
    changer: (deck, changements) => {
      setDecks(decks.map((d) => (d.id === deck.id ? { ...d, ...changements } : d)));
      ecrire(api.updateDeck(deck.id, changements));
    },
    partager: (deck) => setPartage(deck),
    supprimer: (deck) => {
      setDecks(decks.filter((d) => d.id !== deck.id));
      ecrire(api.deleteDeck(deck.id));
    },
  });

  const deckOuvert = decks.find((d) => d.id === ouvert) ?? null;
  const titre = titreDuPanneau(liste, matieres);
  const echeances = deckDeadlineDates();
  return (
    <GardePortrait
      raison={traduire(
        "Les decks s'affichent en grille, avec leurs compteurs. Debout, la grille se replie en une seule colonne et l'écran devient une liste à faire défiler.",
      )}
    >
      <div className="ecran-decks">
        <VoletDeLEcran>
          <NavigationDecks
            entrees={entreesDeNavigation(decks, matieres, avecButoir)}
            filtre={liste}
            onChoisir={(f) => setListe(choisirFiltre(liste, f))}
          />
        </VoletDeLEcran>
        <header className="entete">
          <div>
            <h1>{traduire("Flashcards")}</h1>
            <p className="discret">
              {accorder(decks.length, "{n} deck", "{n} decks")} ·{" "}
              {accorder(totaux.total, "{n} carte", "{n} cartes")}
            </p>
          </div>
          <div className="actions">
            <input
              ref={choixDuFichier}
              type="file"
              hidden
              accept={IMPORT_ACCEPT}
              aria-label={traduire("Fichier de deck à importer")}
              onChange={(e) => {
                const choisi = e.target.files?.[0] ?? null;
                e.target.value = "";
                if (choisi) setAImporter(choisi);
              }}
            />
            <MenuAutresActions
              actions={[
                { nom: traduire("Nouveau deck"), agir: nouveauDeck },
                {
                  nom: traduire("Importer un deck"),
                  indice: ".csv, .zip",
                  agir: () => choixDuFichier.current?.click(),
                },
                {
                  nom: traduire("Générer des flashcards"),
                  indice: traduire("avec une IA"),
                  agir: () => setConsigne(true),
                },
                { nom: traduire("Réglages d'étude"), separee: true, agir: () => setReglages({ deck: null }) },
                { nom: traduire("Raccourcis clavier"), agir: () => setRaccourcis(true) },
              ]}
            />
            {studio ? (
              <Link className="lien-bouton" to="/flashcards/studio">
                {traduire("Créer des cartes")}
              </Link>
            ) : (
              <button type="button" onClick={creerDesCartes}>
                {traduire("Créer des cartes")}
              </button>
            )}
            <Link
              className="lien-bouton principal"
              to="/flashcards/mix"
              title={totaux.due > 0 ? undefined : traduire(REVOIR_TOUT)}
            >
              {traduire(totaux.due > 0 ? "Réviser" : "Revoir")}
            </Link>
          </div>
        </header>
        {!bandeauMasque && (
          <BandeauDecksDuDossier
            candidats={duDossier.candidats}
            onVoir={() => setDossierOuvert(true)}
            onPlusTard={() => setBandeauMasque(true)}
          />
        )}
        <div className="compteurs">
          <Link
            to="/flashcards/mix"
            className={totaux.due > 0 ? "compteur vif" : "compteur"}
            title={traduire("Réviser les cartes dues de tous les decks")}
          >
            <strong>{totaux.due}</strong>
            <span>{traduire("Dues aujourd'hui")}</span>
            {totaux.demain > 0 && (
              <small className="demain" title={traduire(GARDEES_POUR_DEMAIN)}>
                {accorder(totaux.demain, "+ {n} gardée pour demain", "+ {n} gardées pour demain")}
              </small>
            )}
          </Link>
          <div className="compteur">
            <strong>{totaux.fresh}</strong>
            <span>{traduire("Nouvelles")}</span>
          </div>
          <div className="compteur">
            <strong>{totaux.total}</strong>
            <span>{traduire("Cartes au total")}</span>
          </div>
          <button
            type="button"
            className={totaux.leeches > 0 ? "compteur alerte" : "compteur"}
            title={traduire("Voir et traiter les cartes difficiles")}
            onClick={() => setMaudites(true)}
          >
            <strong>{totaux.leeches}</strong>
            <span>{traduire("Cartes difficiles")}</span>
          </button>
        </div>
        <CartesDeSeance />
        {creation !== null && (
          <form
            className="creation"
            onSubmit={(e) => (e.preventDefault(), void creer())}
            onKeyDown={(e) => e.key === "Escape" && (setCreation(null), setCartesApresCreation(false))}
          >
            {cartesApresCreation && (
              <span className="discret">
                {traduire("Les cartes se rangent dans un deck : crée-le d'abord.")}
              </span>
            )}
            <input
              autoFocus
              placeholder={traduire("Nom du deck (ex. Anatomie — Foie)")}
              value={creation}
              onChange={(e) => setCreation(e.target.value)}
            />
            <button type="submit" className="principal" disabled={creant || creation.trim() === ""}>
              {traduire(creant ? "Création…" : "Créer")}
            </button>
            <button type="button" onClick={() => (setCreation(null), setCartesApresCreation(false))}>
              {traduire("Annuler")}
            </button>
          </form>
        )}
        <section className="panneau">
          <div className="panneau-barre">
            <h2>{liste.genre === "matiere" ? titre : traduire(titre)}</h2>
            <input
              type="search"
              placeholder={traduire("Filtrer par nom")}
              value={filtre}
              onChange={(e) => setFiltre(e.target.value)}
              onKeyDown={(e) => e.key === "Escape" && setFiltre("")}
            />
            {liste.genre !== "matiere" && sections(listes, matieres, true).length > 1 && (
              <span className="bascule">
                <button type="button" aria-pressed={groupe} onClick={() => setGroupe(true)}>
                  {traduire("Par matière")}
                </button>
                <button type="button" aria-pressed={!groupe} onClick={() => setGroupe(false)}>
                  {traduire("À plat")}
                </button>
              </span>
            )}
          </div>
          {charge && decks.length === 0 && (
            <div className="vide-decks">
              <p className="vide">{traduire("Aucun deck. Crée-en un pour commencer.")}</p>
              {creation === null && (
                <button type="button" className="principal" onClick={nouveauDeck}>
                  {traduire("Nouveau deck")}
                </button>
              )}
            </div>
          )}
          {decks.length > 0 && listes.length === 0 && (
            <p className="vide">{traduire("Aucun deck dans cette liste.")}</p>
          )}
          {listes.length > 0 && visibles.length === 0 && (
            <p className="vide">{traduire("Aucun deck ne contient « {texte} ».", { texte: filtre })}</p>
          )}
          {visibles.length > 0 &&
            dessinees.map(({ section, tuiles }) => {
              const cartes = section.decks.reduce((s, d) => s + d.total, 0);
              const dues = section.decks.reduce((s, d) => s + d.due, 0);
              return (
                <div className="section" key={section.cle} data-section={section.cle}>
                  <div className="section-tete">
                    <button type="button" className="repli" onClick={() => basculerRepli(section.cle)}>
                      {traduire(replie(section.cle) ? "Déplier" : "Replier")}
                    </button>
                    <span
                      className="point-couleur"
                      style={{ background: section.matiere?.color ?? "var(--neutre)" }}
                    />
                    {section.matiere ? (
                      <NomDeMatiere
                        nom={section.nom}
                        onRenommer={(nom) => {
                          setMatieres(matieres.map((m) => (m.id === section.cle ? { ...m, name: nom } : m)));
                          ecrire(api.renameSubject(section.cle, nom));
                        }}
                      />
                    ) : (
                      <h3>{traduire(section.nom)}</h3>
                    )}
                    <span className="discret">
                      {section.decks.length} · {accorder(cartes, "{n} carte", "{n} cartes")}
                      {dues > 0 && ` · ${accorder(dues, "{n} due", "{n} dues")}`}
                    </span>
                  </div>
                  {!replie(section.cle) && (
                    <div className="grille">
                      {section.decks.length === 0 && glisse?.actif && (
                        <p className="depot">
                          {traduire("Déposer ici pour ranger dans « {nom} »", {
                            nom: section.matiere ? section.nom : traduire(section.nom),
                          })}
                        </p>
                      )}
                      {tuiles.map((deck) => (
                        <TuileDeck
                          key={deck.id}
                          deck={deck}
                          demain={demainDe.get(deck.id) ?? 0}
                          matiere={matiereDe(deck)}
                          plat={!groupe}
                          matieres={matieres}
                          glissee={glisse?.actif === true && glisse.id === deck.id}
                          echeance={echeances.get(deck.id) ?? null}
                          actions={actions}
                        />
                      ))}
                    </div>
                  )}
                </div>
              );
            })}
        </section>
        {aImporter && (
          <DialogueImportDeck
            fichier={aImporter}
            onFermer={() => setAImporter(null)}
            onChangement={() => (void recharger(), duDossier.relire())}
          />
        )}
        {consigne && (
          <DialogueConsigne
            onFermer={() => setConsigne(false)}
            onImporter={() => choixDuFichier.current?.click()}
          />
        )}
        {partage && (
          <DialoguePartage deckId={partage.id} nom={partage.name} onFermer={() => setPartage(null)} />
        )}
        {dossierOuvert && (
          <DialogueDecksDuDossier
            candidats={duDossier.candidats}
            onFermer={() => (setDossierOuvert(false), duDossier.relire())}
            onChangement={() => void recharger()}
          />
        )}
        {maudites && (
          <DialogueMaudites onFermer={() => setMaudites(false)} onChangement={() => void recharger()} />
        )}
        {raccourcis && <DialogueRaccourcis onClose={() => setRaccourcis(false)} />}
        {reglages && (
          <DialogueReglages deck={reglages.deck} onFermer={() => (setReglages(null), void recharger())} />
        )}
        {deckOuvert && (
          <NavigateurDeck
            deck={deckOuvert}
            decks={decks}
            ajoutOuvert={ajoutOuvert}
            onFermer={() => (setOuvert(null), setAjoutOuvert(false))}
            onChangement={() => void recharger()}
          />
        )}
      </div>
    </GardePortrait>
  );
});

type Tiroir = null | "menu" | "matiere" | "badge" | "date" | "supprimer";

type ChangementsTuile = { subjectId?: string | null; badge?: string | null; badgeCouleur?: string | null };

interface ActionsDesTuiles {
  saisir(deck: ResumeDeck, e: PointerEventReact): void;
  ouvrir(deck: ResumeDeck): void;
  reglages(deck: ResumeDeck): void;
  echeance(): void;
  partager(deck: ResumeDeck): void;
  renommer(deck: ResumeDeck, nom: string): void;
  changer(deck: ResumeDeck, changements: ChangementsTuile): void;
  supprimer(deck: ResumeDeck): void;
}

// One object for the whole life of the screen whose functions run the last
// drawing's: the tiles get the same one at every drawing, and a tile whose
// own data did not change is not drawn again (a vault may hold thousands).
function useActionsStables<T extends Record<keyof T, (...args: never[]) => void>>(fonctions: T): T {
  const courantes = useRef(fonctions);
  useLayoutEffect(() => {
    courantes.current = fonctions;
  });
  const [stables] = useState(
    () =>
      Object.fromEntries(
        Object.keys(fonctions).map((nom) => [
          nom,
          (...args: never[]) => courantes.current[nom as keyof T](...args),
        ]),
      ) as T,
  );
  return stables;
}

interface PropsTuile {
  deck: ResumeDeck;
  // Its due cards kept for tomorrow (not counted in `deck.due`).
  demain: number;
  matiere: MatiereConnue | null;
  matieres: readonly MatiereConnue[];
  plat: boolean;
  glissee: boolean;
  echeance: string | null;
  actions: ActionsDesTuiles;
}

const TuileDeck = memo(function TuileDeck(proprietes: PropsTuile) {
  const { deck, matiere, actions } = proprietes;
  const p = {
    ...proprietes,
    onSaisir: (e: PointerEventReact) => actions.saisir(deck, e),
    onOuvrir: () => actions.ouvrir(deck),
    onReglages: () => actions.reglages(deck),
    onEcheance: () => actions.echeance(),
    onPartager: () => actions.partager(deck),
    onRenommer: (nom: string) => actions.renommer(deck, nom),
    onChanger: (changements: ChangementsTuile) => actions.changer(deck, changements),
    onSupprimer: () => actions.supprimer(deck),
  };
  const [tiroir, setTiroir] = useState<Tiroir>(null);
  const [renomme, setRenomme] = useState<string | null>(null);
  const [bulle, setBulle] = useState(false);
  const titreButoir = p.echeance
    ? traduire("À savoir pour le {date}", { date: p.echeance })
    : traduire("Se fixer une date pour ce deck");
  const boite = useRef<HTMLDivElement>(null);

  useEffect(() => {
    if (tiroir === null) return;
    const dehors = (e: MouseEvent) => {
      if (boite.current && !boite.current.contains(e.target as Node)) setTiroir(null);
    };
    const echap = (e: KeyboardEvent) => {
      if (e.key !== "Escape") return;
      e.preventDefault();
      setTiroir(tiroir === "menu" ? null : "menu");
    };
    document.addEventListener("mousedown", dehors);
    document.addEventListener("keydown", echap);
    return () => {
      document.removeEventListener("mousedown", dehors);
      document.removeEventListener("keydown", echap);
    };
  }, [tiroir]);

  const validerNom = () => {
    const nom = (renomme ?? "").trim();
    if (nom !== "" && nom !== deck.name) p.onRenommer(nom);
    setRenomme(null);
  };

  return (
    <div
      className={p.glissee ? "tuile glissee" : "tuile"}
      data-deck={deck.id}
      aria-label={deck.name}
      onPointerDown={(e) => {
        if (e.button === 0 && !(e.target as HTMLElement).closest("button, input, a, .menu")) p.onSaisir(e);
      }}
    >
      <span
        className="rail"
        style={{ background: matiere?.color ?? "var(--neutre)" }}
        title={traduire(matiere ? "Matière" : "Non rattaché à une matière")}
      />
      <div className="tuile-corps">
        <div className="tuile-tete">
          <span className="grip" title={traduire("Glisser pour réordonner")}>
            ⋮⋮
          </span>
          {renomme !== null ? (
            <input
              autoFocus
              aria-label={traduire("Nom du deck")}
              value={renomme}
              onChange={(e) => setRenomme(e.target.value)}
              onBlur={validerNom}
              onKeyDown={(e) => {
                if (e.key === "Enter") validerNom();
                if (e.key === "Escape") setRenomme(null);
              }}
            />
          ) : (
            <button
              type="button"
              className="nom"
              title={traduire("Voir et modifier les cartes")}
              onClick={p.onOuvrir}
            >
              {deck.name}
            </button>
          )}
          {deck.badge && (
            <span className="etiquette-badge" title={traduire("Partie : {nom}", { nom: deck.badge })}>
              <span
                className="point-couleur"
                style={{ background: deck.badgeCouleur ?? PALETTE_MATIERES[0] }}
              />
              {deck.badge}
            </span>
          )}
          <button
            type="button"
            className="menu-bouton bouton-butoir"
            aria-label={titreButoir}
            title={titreButoir}
            aria-expanded={bulle}
            onMouseDown={(e) => e.stopPropagation()}
            onClick={() => (setTiroir(null), setBulle(!bulle))}
          >
            <CalendarClock size={15} aria-hidden />
          </button>
          <button
            type="button"
            className="menu-bouton"
            aria-label={traduire("Actions sur « {nom} »", { nom: deck.name })}
            title={traduire("Actions sur « {nom} »", { nom: deck.name })}
            onClick={() => (setBulle(false), setTiroir(tiroir ? null : "menu"))}
          >
            ⋯
          </button>
        </div>
        {p.plat && (
          <span className="tag" title={matiere ? undefined : traduire("Non rattaché à une matière")}>
            {matiere ? traduire("Matière : {nom}", { nom: matiere.name }) : traduire("Sans matière")}
          </span>
        )}
        {p.echeance && (
          <span className="tag" title={traduire("Ce deck est à savoir pour le {date}", { date: p.echeance })}>
            {etiquetteDEcheance(p.echeance)}
          </span>
        )}
        <div className="chiffres">
          <span className={deck.due > 0 ? "vif" : ""}>
            <strong>{deck.due}</strong> {traduire("dues")}
          </span>
          {p.demain > 0 && (
            <span className="demain" title={traduire(GARDEES_POUR_DEMAIN)}>
              {traduire("+ {n} demain", { n: p.demain })}
            </span>
          )}
          <span>
            <strong>{deck.fresh}</strong> {traduire("nouvelles")}
          </span>
          <span>
            <strong>{deck.total}</strong> {traduire("cartes")}
          </span>
          <Link
            className="lien-bouton"
            to={`/flashcards/${encodeURIComponent(deck.id)}/review`}
            title={deck.due > 0 ? undefined : traduire(REVOIR_LE_DECK)}
          >
            {traduire(deck.due > 0 ? "Réviser" : "Revoir")}
          </Link>
        </div>
      </div>
      {bulle && (
        <BulleDateButoir
          deckId={deck.id}
          date={p.echeance}
          onChangement={p.onEcheance}
          onFermer={() => setBulle(false)}
        />
      )}
      {tiroir !== null && (
        <div className="menu" ref={boite} role="menu">
          {tiroir === "menu" && (
            <>
              <button type="button" role="menuitem" onClick={() => (setTiroir(null), setRenomme(deck.name))}>
                {traduire("Renommer")}
              </button>
              <button type="button" role="menuitem" onClick={() => setTiroir("matiere")}>
                {traduire("Changer de matière")}{" "}
                <span className="indice">{matiere?.name ?? traduire("aucune")}</span>
              </button>
              <button type="button" role="menuitem" onClick={() => setTiroir("badge")}>
                {traduire("Badge du deck")} <span className="indice">{deck.badge ?? traduire("aucun")}</span>
              </button>
              <button type="button" role="menuitem" onClick={() => (setTiroir(null), p.onOuvrir())}>
                {traduire("Voir les cartes")}
              </button>
              <button type="button" role="menuitem" onClick={() => (setTiroir(null), p.onReglages())}>
                {traduire("Réglages d'étude")}{" "}
                {hasOwnStudySettings(deck.id) && <span className="indice">●</span>}
              </button>
              <button type="button" role="menuitem" onClick={() => setTiroir("date")}>
                {traduire("Date butoir")} {p.echeance && <span className="indice">{traduire("posée")}</span>}
              </button>
              <button type="button" role="menuitem" onClick={() => (setTiroir(null), p.onPartager())}>
                {traduire("Partager le deck")} <span className="indice">{traduire("images comprises")}</span>
              </button>
              <hr />
              <button type="button" role="menuitem" className="danger" onClick={() => setTiroir("supprimer")}>
                {traduire("Supprimer le deck")}
              </button>
            </>
          )}
          {tiroir === "matiere" && (
            <TiroirMatiere
              matieres={p.matieres}
              onRetour={() => setTiroir("menu")}
              onChoisir={(subjectId) => (setTiroir(null), p.onChanger({ subjectId }))}
            />
          )}
          {tiroir === "badge" && (
            <TiroirBadge
              deck={deck}
              onRetour={() => setTiroir("menu")}
              onPoser={(badge, badgeCouleur) => (setTiroir(null), p.onChanger({ badge, badgeCouleur }))}
            />
          )}
          {tiroir === "date" && (
            <div className="tiroir">
              <button type="button" className="retour" onClick={() => setTiroir("menu")}>
                ‹ {traduire("Retour au menu")}
              </button>
              <PanneauDateButoir deckId={deck.id} date={p.echeance} onChangement={p.onEcheance} />
            </div>
          )}
          {tiroir === "supprimer" && (
            <div className="confirmation" role="alertdialog">
              <strong>{traduire("Supprimer le deck « {nom} » ?", { nom: deck.name })}</strong>
              <p>
                {accorder(
                  deck.total,
                  "Ce deck et ses {n} carte seront supprimés définitivement. Action irréversible.",
                  "Ce deck et ses {n} cartes seront supprimés définitivement. Action irréversible.",
                )}
              </p>
              <button type="button" onClick={() => setTiroir("menu")}>
                {traduire("Annuler")}
              </button>
              <button type="button" className="danger" onClick={() => (setTiroir(null), p.onSupprimer())}>
                {traduire("Supprimer définitivement")}
              </button>
            </div>
          )}
        </div>
      )}
    </div>
  );
});

function TiroirMatiere({
  matieres,
  onRetour,
  onChoisir,
}: {
  matieres: readonly MatiereConnue[];
  onRetour: () => void;
  onChoisir: (id: string | null) => void;
}) {
  const [cherche, setCherche] = useState("");
  const trouvees = matieres.filter((m) => sansAccents(m.name).includes(sansAccents(cherche.trim())));
  const groupes = [...new Set(trouvees.map((m) => m.groupe))];
  return (
    <div className="tiroir">
      <button type="button" className="retour" onClick={onRetour}>
        ‹ {traduire("Retour au menu")}
      </button>
      <strong>{traduire("Matière du deck")}</strong>
      {matieres.length >= 9 && (
        <input
          autoFocus
          placeholder={traduire("Chercher…")}
          value={cherche}
          onChange={(e) => setCherche(e.target.value)}
        />
      )}
      {trouvees.length === 0 && cherche !== "" && <p className="vide">{traduire("Rien à ce nom.")}</p>}
      {groupes.map((g) => (
        <div key={g}>
          <div className="etiquette">{g}</div>
          {trouvees
            .filter((m) => m.groupe === g)
            .map((m) => (
              <button type="button" key={m.id} onClick={() => onChoisir(m.id)}>
                <span className="point-couleur" style={{ background: m.color }} /> {m.name}
              </button>
            ))}
        </div>
      ))}
      <button type="button" onClick={() => onChoisir(null)}>
        {traduire("Sans matière")}
      </button>
    </div>
  );
}

function TiroirBadge({
  deck,
  onRetour,
  onPoser,
}: {
  deck: ResumeDeck;
  onRetour: () => void;
  onPoser: (badge: string | null, couleur: string | null) => void;
}) {
  const [texte, setTexte] = useState(deck.badge ?? "");
  const [couleur, setCouleur] = useState<string>(deck.badgeCouleur ?? PALETTE_MATIERES[0]);
  const poser = () => (texte.trim() === "" ? onPoser(null, null) : onPoser(texte.trim(), couleur));
  return (
    <div className="tiroir">
      <button type="button" className="retour" onClick={onRetour}>
        ‹ {traduire("Retour au menu")}
      </button>
      <strong>{traduire("Partie de la matière")}</strong>
      <input
        autoFocus
        placeholder={traduire("cardio, neuro, pneumo…")}
        value={texte}
        onChange={(e) => setTexte(e.target.value)}
        onKeyDown={(e) => e.key === "Enter" && poser()}
      />
      <div className="nuancier" role="radiogroup" aria-label={traduire("Couleur du badge")}>
        {PALETTE_MATIERES.map((c) => (
          <button
            type="button"
            key={c}
            role="radio"
            aria-checked={c === couleur}
            aria-label={c}
            className="nuance"
            style={{ background: c }}
            onClick={() => setCouleur(c)}
          />
        ))}
      </div>
      {texte.trim() !== "" && (
        <span className="etiquette-badge">
          <span className="point-couleur" style={{ background: couleur }} />
          {texte.trim()}
        </span>
      )}
      <button type="button" className="principal" onClick={poser}>
        {traduire(texte.trim() === "" ? "Retirer" : "Poser")}
      </button>
    </div>
  );
}
