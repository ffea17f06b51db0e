// The QCM screen ("/qcm"): the series ready to sit, all series to write,
// the history of copies with where the student falls, and series exchanged
// as files. The editor opens over it.

import { useEffect, useMemo, useRef, useState, type ReactNode } from "react";
import { Link, useNavigate, useSearchParams } from "react-router";
import { ecrireReglage, lireReglage } from "../../hote/reglagesLocaux";
import { localeCourante } from "../../src/lib/i18n/langue";
import { accorder, traduire, traduireAvecElements } from "../../src/lib/i18n/traduire";
import { ecouterChangement } from "../../store/localDB";
import { tree } from "../../library/arbreDesCours";
import { couleurAffichee } from "../../library/couleursMatieres";
import { estEdn } from "../bareme";
import { ErreurDEchange } from "../echange/fichierDEpreuve";
import type { Serie, Tentative } from "../lignes";
import {
  dansLaListe,
  ecartEntre,
  filtreParTitre,
  matiereDe,
  niveau,
  pourcentage,
  sectionsParMatiere,
  type ListeChoisie,
  type MatiereDeListe,
} from "../listesDeSeries";
import type { Rejeu } from "../preparation";
import {
  deleteAttempt,
  lastAttemptPerSeries,
  listAttempts,
  missedQuestions,
  weakSpots,
} from "../magasin/copies";
import {
  exportSeries,
  importSeries,
  DOSSIER_ECHANGE,
  type SerieExportee,
  type SerieImportee,
} from "../magasin/echange";
import {
  countsPerSeries,
  createSeries,
  deleteSeries,
  duplicateSeries,
  listQuestions,
  listSeries,
  updateSeries,
  type Comptes,
} from "../magasin/series";
import { MenuAutresActions } from "../../cards/ecrans/MenuAutresActions";
import { consigneIA } from "../echange/consigneIA";
import { EditeurDeSerie } from "./EditeurDeSerie";
import { poserLaFeuilleQcm } from "./feuille";

type Onglet = "passer" | "edition" | "historique";
const CLE_REPLIS = "vantrel.qcm.replis";

interface Lecture {
  series: Serie[];
  comptes: Map<string, Comptes>;
  dernieres: Map<string, Tentative>;
  copies: Tentative[];
}

const lire = (): Lecture => ({
  series: listSeries(),
  comptes: countsPerSeries(),
  dernieres: lastAttemptPerSeries(),
  copies: listAttempts(),
});

function useMatieres(): MatiereDeListe[] {
  const [matieres, setMatieres] = useState<MatiereDeListe[]>([]);
  useEffect(() => {
    const relire = () =>
      void tree().then((annees) =>
        setMatieres(
          annees.flatMap((a) =>
            a.semesters.flatMap((s) =>
              s.subjects.map((m, i) => ({
                id: m.id,
                nom: m.name,
                couleur: couleurAffichee(m.color, i),
                chapitres: m.chapters.map((c) => ({ id: c.id, nom: c.name })),
              })),
            ),
          ),
        ),
      );
    relire();
    return ecouterChangement(relire);
  }, []);
  return matieres;
}

const dateLongue = (iso: string) =>
  new Intl.DateTimeFormat(localeCourante(), { day: "numeric", month: "long", year: "numeric" }).format(
    new Date(iso),
  );

const rejeuDeLaSerie = (serie: Serie): Rejeu => ({
  titre: traduire("Rattrapage — {titre}", { titre: serie.titre }),
  subjectId: serie.subjectId,
  chapterId: serie.chapterId,
  edn: serie.bareme !== null && estEdn(serie.bareme),
  questions: missedQuestions({ serieId: serie.id }),
});

type Dialogue =
  | { quoi: "nouvelle" }
  | { quoi: "supprimer"; serie: Serie }
  | { quoi: "supprimer-copie"; copie: Tentative }
  | { quoi: "matiere"; serie: Serie }
  | { quoi: "chapitre"; serie: Serie }
  | { quoi: "export"; rapport: SerieExportee }
  | { quoi: "import"; rapport: SerieImportee }
  | { quoi: "erreur"; message: string }
  | { quoi: "consigne" };

const messageDErreur = (e: unknown): string =>
  e instanceof ErreurDEchange
    ? traduire(e.message, e.parametres)
    : String(e instanceof Error ? e.message : e);

export function EcranQcm() {
  poserLaFeuilleQcm();
  const navigate = useNavigate();
  const [parametres, setParametres] = useSearchParams();
  const demande = parametres.get("onglet");
  const [onglet, setOnglet] = useState<Onglet>(
    demande === "historique" || demande === "edition" ? demande : "passer",
  );
  const [lecture, setLecture] = useState(lire);
  const matieres = useMatieres();
  const [liste, setListe] = useState<ListeChoisie>({ quoi: "toutes" });
  const [filtre, setFiltre] = useState("");
  const [aPlat, setAPlat] = useState(false);
  const [editee, setEditee] = useState<string | null>(null);
  const [dialogue, setDialogue] = useState<Dialogue | null>(null);
  const [replis, setReplis] = useState<string[]>(() => {
    try {
      const lus = JSON.parse(lireReglage(CLE_REPLIS) ?? "[]") as unknown;
      return Array.isArray(lus) ? lus.filter((c): c is string => typeof c === "string") : [];
    } catch {
      return [];
    }
  });
  const fichier = useRef<HTMLInputElement>(null);

  useEffect(() => ecouterChangement(() => setLecture(lire())), []);

  const choisirOnglet = (o: Onglet) => {
    setOnglet(o);
    setParametres(o === "passer" ? {} : { onglet: o }, { replace: true });
  };
  const parId = useMemo(() => new Map(matieres.map((m) => [m.id, m])), [matieres]);
  const { series, comptes, dernieres, copies } = lecture;
  const pretesDe = (s: Serie) => comptes.get(s.id)?.pretes ?? 0;
  const pretes = series.filter((s) => pretesDe(s) > 0);
  const enEcriture = series.length - pretes.length;

  const composer = (serie: Serie) => navigate("/qcm/session", { state: { serieId: serie.id } });
  const refaire = (rejeu: Rejeu) => navigate("/qcm/session", { state: { rejeu } });
  const ouvrirEditeur = (id: string) => {
    setEditee(id);
    choisirOnglet("edition");
  };
  const exporter = (serie: Serie) =>
    exportSeries(serie.id).then(
      (rapport) => setDialogue({ quoi: "export", rapport }),
      (e: unknown) => setDialogue({ quoi: "erreur", message: messageDErreur(e) }),
    );
  const importer = async (f: File) => {
    try {
      const rapport = await importSeries(await f.text(), f.name);
      setDialogue({ quoi: "import", rapport });
    } catch (e) {
      setDialogue({ quoi: "erreur", message: messageDErreur(e) });
    }
  };

  const serieEditee = editee ? series.find((s) => s.id === editee) : undefined;
  if (serieEditee)
    return (
      <div className="qcm-ecran">
        <EditeurDeSerie
          serie={serieEditee}
          questions={listQuestions(serieEditee.id)}
          matieres={matieres}
          onFermer={() => setEditee(null)}
          onComposer={() => composer(serieEditee)}
          onOuvrir={setEditee}
        />
      </div>
    );

  const base = onglet === "passer" ? pretes : series;
  const listees = base.filter((s) => dansLaListe(s, liste, dernieres.get(s.id), parId));
  const filtrees = filtreParTitre(listees, filtre);
  const choisir = (l: ListeChoisie) =>
    setListe(JSON.stringify(l) === JSON.stringify(liste) ? { quoi: "toutes" } : l);
  const entreesDeNavigation: [ListeChoisie, ReactNode, number][] = [
    [{ quoi: "toutes" }, traduire("Toutes les épreuves"), base.length],
    [{ quoi: "jamais" }, traduire("Jamais passées"), base.filter((s) => !dernieres.has(s.id)).length],
    [
      { quoi: "a-refaire" },
      traduire("À refaire"),
      base.filter((s) => dansLaListe(s, { quoi: "a-refaire" }, dernieres.get(s.id), parId)).length,
    ],
    ...matieres
      .map((m): [ListeChoisie, ReactNode, number] => [
        { quoi: "matiere", id: m.id },
        <>
          <span className="qcm-pastille" style={{ background: m.couleur }} aria-hidden="true" /> {m.nom}
        </>,
        base.filter((s) => matiereDe(s, parId) === m.id).length,
      ])
      .filter(([, , n]) => n > 0),
    ...(base.some((s) => matiereDe(s, parId) === null)
      ? [
          [
            { quoi: "sans-matiere" },
            traduire("Sans matière"),
            base.filter((s) => matiereDe(s, parId) === null).length,
          ] as [ListeChoisie, ReactNode, number],
        ]
      : []),
  ];

  const carte = (s: Serie) => (
    <CarteDeSerie
      key={s.id}
      serie={s}
      onglet={onglet}
      groupee={!aPlat}
      matiere={parId.get(s.subjectId ?? "")}
      comptes={comptes.get(s.id) ?? { total: 0, pretes: 0 }}
      copies={copies.filter((c) => c.serieId === s.id).length}
      derniere={dernieres.get(s.id)}
      onComposer={() => composer(s)}
      onEditer={() => ouvrirEditeur(s.id)}
      onRefaire={() => refaire(rejeuDeLaSerie(s))}
      onDialogue={setDialogue}
      onExporter={() => void exporter(s)}
      onDupliquer={() => void duplicateSeries(s.id)}
    />
  );
  const replier = (cle: string) => {
    const suivants = replis.includes(cle) ? replis.filter((c) => c !== cle) : [...replis, cle];
    setReplis(suivants);
    ecrireReglage(CLE_REPLIS, JSON.stringify(suivants));
  };
  const enTete = (cle: string, nom: string, les: Serie[]) => {
    const questions = les.reduce((n, s) => n + pretesDe(s), 0);
    return (
      <button
        type="button"
        className="qcm-section-tete"
        aria-expanded={filtre !== "" || !replis.includes(cle)}
        onClick={() => replier(cle)}
      >
        {nom} · {les.length} · {accorder(questions, "{n} question", "{n} questions", { n: questions })}
      </button>
    );
  };
  const sections = aPlat
    ? [
        <section key="plat" className="qcm-section">
          {enTete("plat", traduire("Toutes les épreuves"), filtrees)}
          {(filtre !== "" || !replis.includes("plat")) && (
            <div className="qcm-cartes">{filtrees.map(carte)}</div>
          )}
        </section>,
      ]
    : sectionsParMatiere(filtrees, matieres).map((section) => {
        const cle = section.matiereId ?? "sans";
        const toutes = section.blocs.flatMap((b) => b.series);
        return (
          <section key={cle} className="qcm-section" aria-label={section.nom ?? traduire("Sans matière")}>
            {enTete(cle, section.nom ?? traduire("Sans matière"), toutes)}
            {(filtre !== "" || !replis.includes(cle)) &&
              section.blocs.map((bloc) => (
                <div key={bloc.chapitreId ?? "sans"} className="qcm-bloc">
                  {section.matiereId !== null && <h4>{bloc.nom ?? traduire("Sans chapitre")}</h4>}
                  <div className="qcm-cartes">{bloc.series.map(carte)}</div>
                </div>
              ))}
          </section>
        );
      });

  const explication = traduireAvecElements(
    "Une épreuve est {ecrite} : une annale, une colle, les 40 questions d'un poly. Elle garde son ordre, son barème, ses explications — et se repasse à l'identique pour se comparer.",
    { ecrite: <strong key="e">{traduire("écrite")}</strong> },
  );

  return (
    <div className="qcm-ecran">
      <header className="qcm-tete">
        <h1>{traduire("QCM")}</h1>
        <span>
          {accorder(pretes.length, "{n} épreuve prête", "{n} épreuves prêtes", { n: pretes.length })}
        </span>
        {enEcriture > 0 && <span>{traduire("{n} en cours d'écriture", { n: enEcriture })}</span>}
        <MenuAutresActions
          actions={[
            {
              nom: traduire("Générer un QCM"),
              indice: traduire("avec une IA"),
              agir: () => setDialogue({ quoi: "consigne" }),
            },
          ]}
        />
        <button
          type="button"
          title={traduire("Ouvrir une épreuve reçue (.qcm.json)")}
          onClick={() => fichier.current?.click()}
        >
          {traduire("Importer")}
        </button>
        {onglet === "edition" && (
          <button type="button" className="principal" onClick={() => setDialogue({ quoi: "nouvelle" })}>
            {traduire("Série")}
          </button>
        )}
        <input
          ref={fichier}
          type="file"
          hidden
          aria-label={traduire("Ouvrir une épreuve reçue (.qcm.json)")}
          accept=".json,.qcm.json,application/json"
          onChange={(e) => {
            const f = e.target.files?.[0];
            e.target.value = "";
            if (f) void importer(f);
          }}
        />
      </header>
      <div role="tablist" className="qcm-onglets">
        {(
          [
            ["passer", traduire("Passer")],
            ["edition", traduire("Édition")],
            ["historique", `${traduire("Historique")} (${copies.length})`],
          ] as const
        ).map(([o, libelle]) => (
          <button
            key={o}
            type="button"
            role="tab"
            aria-selected={onglet === o}
            onClick={() => choisirOnglet(o)}
          >
            {libelle}
          </button>
        ))}
      </div>

      {onglet === "historique" ? (
        <Historique
          copies={copies}
          series={series}
          parId={parId}
          onRefaire={refaire}
          onSupprimer={(copie) => setDialogue({ quoi: "supprimer-copie", copie })}
          onPasser={() => choisirOnglet("passer")}
        />
      ) : (
        <div className="qcm-corps">
          <nav className="qcm-listes" aria-label={traduire("Listes d'épreuves")}>
            {entreesDeNavigation.map(([l, libelle, n]) => (
              <button
                key={JSON.stringify(l)}
                type="button"
                aria-pressed={JSON.stringify(l) === JSON.stringify(liste)}
                onClick={() => choisir(l)}
              >
                {libelle} <span className="qcm-compte">{n}</span>
              </button>
            ))}
          </nav>
          <div className="qcm-series">
            {base.length > 3 && (
              <div className="qcm-filtre">
                <input
                  type="search"
                  aria-label={traduire("Filtrer par titre")}
                  placeholder={traduire("Filtrer par titre")}
                  value={filtre}
                  onChange={(e) => setFiltre(e.target.value)}
                />
                <button type="button" onClick={() => setAPlat(!aPlat)}>
                  {aPlat ? traduire("Par matière") : traduire("À plat")}
                </button>
              </div>
            )}
            {base.length === 0 ? (
              onglet === "passer" ? (
                <div className="qcm-vide">
                  <p>{traduire("Aucune épreuve prête.")}</p>
                  <p>
                    {explication} {traduire("Elle s'écrit ici, ou elle arrive d'un camarade en un fichier.")}
                  </p>
                  <button type="button" onClick={() => fichier.current?.click()}>
                    {traduire("Ouvrir une épreuve reçue")}
                  </button>
                  <button
                    type="button"
                    onClick={() => {
                      choisirOnglet("edition");
                      setDialogue({ quoi: "nouvelle" });
                    }}
                  >
                    {traduire("En écrire une")}
                  </button>
                </div>
              ) : (
                <div className="qcm-vide">
                  <p>{traduire("Aucune épreuve pour l'instant.")}</p>
                  <p>{explication}</p>
                  <button type="button" onClick={() => setDialogue({ quoi: "nouvelle" })}>
                    {traduire("Écrire ma première épreuve")}
                  </button>
                  <button type="button" onClick={() => fichier.current?.click()}>
                    {traduire("Ouvrir une épreuve reçue")}
                  </button>
                </div>
              )
            ) : filtrees.length === 0 && filtre.trim() !== "" ? (
              <p className="qcm-vide">
                {onglet === "passer"
                  ? traduire("Aucune épreuve prête ne contient « {filtre} ».", { filtre })
                  : traduire("Aucune épreuve ne contient « {filtre} ».", { filtre })}
              </p>
            ) : (
              sections
            )}
          </div>
        </div>
      )}

      {dialogue && (
        <Dialogues
          dialogue={dialogue}
          matieres={matieres}
          onFermer={() => setDialogue(null)}
          onImporter={() => {
            setDialogue(null);
            fichier.current?.click();
          }}
          onCreee={(id) => {
            setDialogue(null);
            ouvrirEditeur(id);
          }}
        />
      )}
    </div>
  );
}

function CarteDeSerie({
  serie,
  onglet,
  groupee,
  matiere,
  comptes,
  copies,
  derniere,
  onComposer,
  onEditer,
  onRefaire,
  onDialogue,
  onExporter,
  onDupliquer,
}: {
  serie: Serie;
  onglet: Onglet;
  groupee: boolean;
  matiere: MatiereDeListe | undefined;
  comptes: Comptes;
  copies: number;
  derniere: Tentative | undefined;
  onComposer: () => void;
  onEditer: () => void;
  onRefaire: () => void;
  onDialogue: (d: Dialogue) => void;
  onExporter: () => void;
  onDupliquer: () => void;
}) {
  const [menu, setMenu] = useState(false);
  const chapitre = matiere?.chapitres.find((c) => c.id === serie.chapterId);
  const aFinir = comptes.total - comptes.pretes;
  const ratees = derniere !== undefined && missedQuestions({ serieId: serie.id }).length > 0;
  const action = (faire: () => void) => () => {
    setMenu(false);
    faire();
  };
  return (
    <article className="qcm-carte" aria-label={serie.titre}>
      <span
        className="qcm-rail"
        style={{ background: matiere?.couleur ?? "var(--qcm-neutre, #999)" }}
        title={matiere ? traduire("Matière") : traduire("Non rattachée à une matière")}
      />
      <button type="button" className="qcm-carte-titre" onClick={onEditer}>
        {serie.titre}
      </button>
      {!groupee && matiere && <span className="qcm-etiquette">{matiere.nom}</span>}
      {!groupee && chapitre && <span className="qcm-etiquette">{chapitre.nom}</span>}
      <span>{accorder(comptes.pretes, "{n} question", "{n} questions", { n: comptes.pretes })}</span>
      {aFinir > 0 && <span>{traduire("{n} à finir", { n: aFinir })}</span>}
      {copies > 0 && <span>{accorder(copies, "{n} copie", "{n} copies", { n: copies })}</span>}
      {derniere && <span>{traduire("{pct} % la dernière", { pct: pourcentage(derniere) })}</span>}
      {onglet === "passer" ? (
        <button type="button" className="principal" onClick={onComposer}>
          {traduire("Composer")}
        </button>
      ) : (
        <button type="button" className="principal" onClick={onEditer}>
          {comptes.pretes === 0 ? traduire("Écrire les questions") : traduire("Éditer")}
        </button>
      )}
      <button
        type="button"
        aria-haspopup="menu"
        aria-expanded={menu}
        aria-label={traduire("Actions sur « {titre} »", { titre: serie.titre })}
        onClick={() => setMenu(!menu)}
      >
        ⋯
      </button>
      {menu && (
        <div
          role="menu"
          aria-label={traduire("Actions sur « {titre} »", { titre: serie.titre })}
          className="qcm-menu"
        >
          {onglet === "passer" ? (
            <button type="button" role="menuitem" onClick={action(onEditer)}>
              {traduire("Éditer l'épreuve")}
            </button>
          ) : (
            comptes.pretes > 0 && (
              <button type="button" role="menuitem" onClick={action(onComposer)}>
                {traduire("Composer")}
              </button>
            )
          )}
          {ratees && (
            <button type="button" role="menuitem" onClick={action(onRefaire)}>
              {traduire("Refaire mes ratées")}
            </button>
          )}
          <button
            type="button"
            role="menuitem"
            onClick={action(() => onDialogue({ quoi: "matiere", serie }))}
          >
            {traduire("Changer de matière")}
          </button>
          {matiere && matiere.chapitres.length > 0 && (
            <button
              type="button"
              role="menuitem"
              onClick={action(() => onDialogue({ quoi: "chapitre", serie }))}
            >
              {traduire("Changer de chapitre")}
            </button>
          )}
          <button type="button" role="menuitem" onClick={action(onDupliquer)}>
            {traduire("Dupliquer")}
          </button>
          <button type="button" role="menuitem" onClick={action(onExporter)}>
            {traduire("Partager l'épreuve")}
          </button>
          <button
            type="button"
            role="menuitem"
            onClick={action(() => onDialogue({ quoi: "supprimer", serie }))}
          >
            {traduire("Supprimer l'épreuve")}
          </button>
        </div>
      )}
    </article>
  );
}

function Boite({
  titre,
  role = "dialog",
  children,
}: {
  titre: string;
  role?: "dialog" | "alertdialog";
  children: ReactNode;
}) {
  return (
    <div className="qcm-voile">
      <div role={role} aria-modal="true" aria-label={titre} className="qcm-dialogue">
        {children}
      </div>
    </div>
  );
}

function Dialogues({
  dialogue,
  matieres,
  onFermer,
  onImporter,
  onCreee,
}: {
  dialogue: Dialogue;
  matieres: MatiereDeListe[];
  onFermer: () => void;
  onImporter: () => void;
  onCreee: (id: string) => void;
}) {
  const [titre, setTitre] = useState("");
  switch (dialogue.quoi) {
    case "consigne":
      return <FeuilleDeConsigne onFermer={onFermer} onImporter={onImporter} />;
    case "nouvelle":
      return (
        <Boite titre={traduire("Nouvelle série de QCM")}>
          <form
            onSubmit={(e) => {
              e.preventDefault();
              void createSeries(titre).then((s) => onCreee(s.id));
            }}
          >
            <label>
              {traduire("Nouvelle série de QCM")}
              <input
                autoFocus
                value={titre}
                placeholder={traduire("Annales 2024, Colle du 12 septembre, Cardio — 40 questions…")}
                onChange={(e) => setTitre(e.target.value)}
              />
            </label>
            <button type="button" onClick={onFermer}>
              {traduire("Annuler")}
            </button>
            <button type="submit" className="principal">
              {traduire("Créer")}
            </button>
          </form>
        </Boite>
      );
    case "supprimer":
      return (
        <Boite
          role="alertdialog"
          titre={traduire("Supprimer « {titre} » ?", { titre: dialogue.serie.titre })}
        >
          <h3>{traduire("Supprimer « {titre} » ?", { titre: dialogue.serie.titre })}</h3>
          <p>{traduire("L'épreuve et ses questions seront supprimées définitivement.")}</p>
          <button type="button" onClick={onFermer}>
            {traduire("Annuler")}
          </button>
          <button
            type="button"
            className="danger"
            onClick={() => void deleteSeries(dialogue.serie.id).then(onFermer)}
          >
            {traduire("Supprimer")}
          </button>
        </Boite>
      );
    case "supprimer-copie":
      return (
        <Boite role="alertdialog" titre={traduire("Supprimer cette copie ?")}>
          <h3>{traduire("Supprimer cette copie ?")}</h3>
          <p>{traduire("Le score et le détail des réponses seront perdus. L'épreuve, elle, reste.")}</p>
          <button type="button" onClick={onFermer}>
            {traduire("Annuler")}
          </button>
          <button
            type="button"
            className="danger"
            onClick={() => void deleteAttempt(dialogue.copie.id).then(onFermer)}
          >
            {traduire("Supprimer")}
          </button>
        </Boite>
      );
    case "matiere":
      return (
        <Boite titre={traduire("Matière de l'épreuve")}>
          <h3>{traduire("Matière de l'épreuve")}</h3>
          {matieres.map((m) => (
            <button
              key={m.id}
              type="button"
              onClick={() =>
                void updateSeries(dialogue.serie.id, { subjectId: m.id, chapterId: null }).then(onFermer)
              }
            >
              {m.nom}
            </button>
          ))}
          <button
            type="button"
            onClick={() =>
              void updateSeries(dialogue.serie.id, { subjectId: null, chapterId: null }).then(onFermer)
            }
          >
            {traduire("Sans matière")}
          </button>
          <button type="button" onClick={onFermer}>
            {traduire("Annuler")}
          </button>
        </Boite>
      );
    case "chapitre": {
      const matiere = matieres.find((m) => m.id === dialogue.serie.subjectId);
      return (
        <Boite titre={traduire("Chapitre de l'épreuve")}>
          <h3>{traduire("Chapitre de l'épreuve")}</h3>
          {(matiere?.chapitres ?? []).map((c) => (
            <button
              key={c.id}
              type="button"
              onClick={() => void updateSeries(dialogue.serie.id, { chapterId: c.id }).then(onFermer)}
            >
              {c.nom}
            </button>
          ))}
          <button
            type="button"
            onClick={() => void updateSeries(dialogue.serie.id, { chapterId: null }).then(onFermer)}
          >
            {traduire("Sans chapitre")}
          </button>
          <button type="button" onClick={onFermer}>
            {traduire("Annuler")}
          </button>
        </Boite>
      );
    }
    case "export": {
      const r = dialogue.rapport;
      return (
        <Boite titre={r.nom}>
          <h3>{r.nom}</h3>
          <p>
            {accorder(r.questions, "{n} question dans le fichier", "{n} questions dans le fichier", {
              n: r.questions,
            })}
          </p>
          <p>
            {traduire("posé dans {dossier}, au fond de ton dossier de cours", { dossier: DOSSIER_ECHANGE })}
          </p>
          {r.laissees > 0 && (
            <>
              <p>{traduire("Restées derrière :")}</p>
              <p>
                {accorder(
                  r.laissees,
                  "{n} question non terminée — sans bonne réponse, elle ne se corrige pas",
                  "{n} questions non terminées — sans bonne réponse, elle ne se corrige pas",
                  { n: r.laissees },
                )}
              </p>
            </>
          )}
          <p>
            {traduire(
              "Le fichier se lit et se corrige dans un éditeur de texte. Envoie-le à qui tu veux : il l'ouvre avec « Importer ».",
            )}
          </p>
          <button type="button" className="principal" autoFocus onClick={onFermer}>
            {traduire("Terminé")}
          </button>
        </Boite>
      );
    }
    case "import": {
      const r = dialogue.rapport;
      return (
        <Boite titre={traduire("{titre} ajoutée", { titre: r.titre })}>
          <h3>{traduire("{titre} ajoutée", { titre: r.titre })}</h3>
          <p>{accorder(r.questions, "{n} question", "{n} questions", { n: r.questions })}</p>
          <p>
            {r.rangee
              ? traduire("rangée dans {rangee}", { rangee: r.rangee })
              : traduire("non classée — à ranger depuis le menu « ⋯ » de sa vignette")}
          </p>
          {r.ecartees.length > 0 && (
            <>
              <p>{traduire("Questions écartées :")}</p>
              <ul>
                {r.ecartees.map(([raison, n]) => (
                  <li key={raison}>
                    {n} × {traduire(raison)}
                  </li>
                ))}
              </ul>
            </>
          )}
          <button type="button" className="principal" autoFocus onClick={onFermer}>
            {traduire("Terminé")}
          </button>
        </Boite>
      );
    }
    case "erreur":
      return (
        <Boite role="alertdialog" titre={traduire("Importer")}>
          <p>{dialogue.message}</p>
          <button type="button" autoFocus onClick={onFermer}>
            {traduire("Fermer")}
          </button>
        </Boite>
      );
  }
}

function Historique({
  copies,
  series,
  parId,
  onRefaire,
  onSupprimer,
  onPasser,
}: {
  copies: Tentative[];
  series: Serie[];
  parId: ReadonlyMap<string, MatiereDeListe>;
  onRefaire: (rejeu: Rejeu) => void;
  onSupprimer: (copie: Tentative) => void;
  onPasser: () => void;
}) {
  const [choisie, setChoisie] = useState<string | null>(null);
  if (copies.length === 0)
    return (
      <div className="qcm-vide">
        <p>{traduire("Aucune copie enregistrée.")}</p>
        <p>
          {traduire(
            "À partir de maintenant, chaque épreuve passée laisse une copie : le score, le temps, et question par question ce qui a été coché. C'est de là que viennent la progression d'une annale repassée et le « refaire mes ratées ».",
          )}
        </p>
        <button type="button" onClick={onPasser}>
          {traduire("Passer une épreuve")}
        </button>
      </div>
    );
  const groupes = new Map<string, Tentative[]>();
  for (const c of copies) {
    const cle = c.serieId ?? `tirage|${c.subjectId ?? ""}`;
    groupes.set(cle, [...(groupes.get(cle) ?? []), c]);
  }
  const ordonnes = [...groupes.entries()]
    .map(([cle, les]) => [cle, [...les].sort((a, b) => a.debutLe.localeCompare(b.debutLe))] as const)
    .sort(([, a], [, b]) => (b.at(-1)?.debutLe ?? "").localeCompare(a.at(-1)?.debutLe ?? ""));
  const points = weakSpots();
  return (
    <div className="qcm-historique">
      <section aria-label={traduire("Mes copies")}>
        <h2>{traduire("Mes copies")}</h2>
        <p>
          {traduire(
            "une perle = une copie (le chiffre, son score en %) · l'écart = le temps entre deux passages",
          )}
        </p>
        {ordonnes.map(([cle, les]) => {
          const premiere = les[0] as Tentative;
          const serie = premiere.serieId ? series.find((s) => s.id === premiere.serieId) : undefined;
          const matiere = parId.get(premiere.subjectId ?? "")?.nom;
          const titre = serie
            ? serie.titre
            : premiere.serieId === null
              ? matiere
                ? traduire("Tirages — {matiere}", { matiere })
                : traduire("Tirages")
              : premiere.titre;
          const meilleure = Math.max(...les.map(pourcentage));
          const derniere = les.at(-1) as Tentative;
          const avant = les.at(-2);
          const ecart = avant ? pourcentage(derniere) - pourcentage(avant) : 0;
          return (
            <article key={cle} className="qcm-groupe" aria-label={titre}>
              <h3>{titre}</h3>
              {matiere && <span>{matiere}</span>}
              <span>{accorder(les.length, "{n} copie", "{n} copies", { n: les.length })}</span>
              <span>{traduire("meilleure {score}", { score: `${meilleure} %` })}</span>
              {ecart !== 0 && (
                <span title={traduire("Écart avec la fois d'avant")}>
                  {traduire("{signe}{v} pts", { signe: ecart > 0 ? "+" : "−", v: Math.abs(ecart) })}
                </span>
              )}
              <ol className="qcm-perles">
                {les.map((c, i) => {
                  const pct = pourcentage(c);
                  const precedente = les[i - 1];
                  const e = precedente ? ecartEntre(new Date(precedente.debutLe), new Date(c.debutLe)) : null;
                  const date = dateLongue(c.debutLe);
                  return (
                    <li key={c.id}>
                      {e && <span className="qcm-ecart">{traduire(e.texte, { n: e.n })}</span>}
                      <button
                        type="button"
                        className={`qcm-perle ${niveau(pct)}`}
                        aria-pressed={choisie === c.id}
                        title={traduire("{pct} % le {date} — {justes} sur {total}", {
                          pct,
                          date,
                          justes: c.justes,
                          total: c.questions,
                        })}
                        onClick={() => setChoisie(choisie === c.id ? null : c.id)}
                      >
                        {pct}
                      </button>
                      {choisie === c.id && (
                        <div
                          role="menu"
                          className="qcm-menu"
                          aria-label={traduire("Copie du {date} · {pct} %", { date, pct })}
                        >
                          <p>
                            {traduire("{pct} %", { pct })} · {c.justes}/{c.questions} ·{" "}
                            {traduire("{score} / {max} pts", { score: c.score.toFixed(2), max: c.scoreMax })}{" "}
                            ·{" "}
                            {c.dureeMs < 1000
                              ? "—"
                              : c.dureeMs < 60_000
                                ? traduire("< 1 min")
                                : traduire("{n} min", { n: Math.round(c.dureeMs / 60_000) })}
                          </p>
                          <Link role="menuitem" to={`/qcm/copie/${c.id}`}>
                            {traduire("Revoir la correction")}
                          </Link>
                          {c.justes < c.questions && (
                            <button
                              type="button"
                              role="menuitem"
                              onClick={() =>
                                onRefaire({
                                  titre: traduire("Rattrapage — {titre}", { titre: c.titre }),
                                  subjectId: c.subjectId,
                                  chapterId: c.chapterId,
                                  edn: serie?.bareme ? estEdn(serie.bareme) : false,
                                  questions: missedQuestions({ tentativeId: c.id }),
                                })
                              }
                            >
                              {traduire("Refaire mes ratées")}
                            </button>
                          )}
                          <button type="button" role="menuitem" onClick={() => onSupprimer(c)}>
                            {traduire("Supprimer cette copie")}
                          </button>
                        </div>
                      )}
                    </li>
                  );
                })}
              </ol>
            </article>
          );
        })}
      </section>
      <section aria-label={traduire("Où je chute")}>
        <h2>{traduire("Où je chute")}</h2>
        <p>{traduire("le plus bas d'abord")}</p>
        <ul className="qcm-chutes">
          {points.map((p) => {
            const matiere = p.subjectId ? parId.get(p.subjectId) : undefined;
            const chapitre = matiere?.chapitres.find((c) => c.id === p.chapterId);
            const nom = chapitre?.nom ?? matiere?.nom ?? traduire("Non rangé");
            const pct = p.posees > 0 ? Math.round((p.justes / p.posees) * 100) : 0;
            return (
              <li key={`${p.chapterId ?? ""}|${p.subjectId ?? ""}`}>
                <span>{nom}</span>
                <span className={`qcm-barre ${niveau(pct)}`} style={{ width: `${pct}%` }} />
                <span>{traduire("{pct} %", { pct })}</span>
                <span>
                  {p.justes}/{p.posees}
                </span>
              </li>
            );
          })}
        </ul>
        <p>
          {traduire("Le rattachement vient de l'épreuve : une série porte son groupe, un tirage sa matière.")}{" "}
          {traduire("Une copie non rattachée apparaît en « non rangé ».")}
        </p>
      </section>
    </div>
  );
}

// The sheet for an outside AI assistant: the instruction to copy, then the
// file it gives back, imported here.
function FeuilleDeConsigne({ onFermer, onImporter }: { onFermer: () => void; onImporter: () => void }) {
  const texte = useMemo(consigneIA, []);
  const champ = useRef<HTMLTextAreaElement>(null);
  const [copie, setCopie] = useState<"copiee" | "refusee" | null>(null);
  useEffect(() => {
    if (copie !== "copiee") return;
    const fin = window.setTimeout(() => setCopie(null), 2500);
    return () => window.clearTimeout(fin);
  }, [copie]);
  const copier = async () => {
    try {
      await navigator.clipboard.writeText(texte);
      setCopie("copiee");
    } catch {
      champ.current?.select();
      setCopie(document.execCommand("copy") ? "copiee" : "refusee");
    }
  };
  const titre = `${traduire("Générer un QCM")} ${traduire("avec une IA")}`;
  return (
    <Boite titre={titre}>
      <h3>{titre}</h3>
      <p>
        {traduire(
          "Avec Claude, ChatGPT ou l'IA de ton choix, à partir de ton poly. Orbilane n'envoie rien : tout se passe dans l'outil que tu utilises.",
        )}
      </p>
      <ol>
        <li>{traduire("Copie la consigne ci-dessous.")}</li>
        <li>{traduire("Dans l'IA, joins le PDF du cours et colle la consigne.")}</li>
        <li>
          {traduire("Télécharge {fichier} qu'elle te rend, puis importe-le ici.", {
            fichier: traduire("un fichier .qcm.json"),
          })}
        </li>
      </ol>
      <textarea ref={champ} readOnly rows={12} value={texte} aria-label={traduire("Consigne")} />
      {copie === "refusee" && (
        <p role="alert">{traduire("Copie refusée : sélectionne le texte et copie-le à la main.")}</p>
      )}
      <button type="button" onClick={() => void copier()}>
        {copie === "copiee" ? traduire("Copiée") : traduire("Copier la consigne")}
      </button>
      <button type="button" className="principal" onClick={onImporter}>
        {traduire("Importer le fichier")}
      </button>
      <button type="button" onClick={onFermer}>
        {traduire("Fermer")}
      </button>
    </Boite>
  );
}
