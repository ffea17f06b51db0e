// The library's import dialog: files picked (the host's chooser, else the
// page's file input) or dropped go into one group; a single course-folder
// archive brings its subjects and groups into a semester.

import { useRef, useState, type DragEvent } from "react";
import { Upload, X } from "lucide-react";
import { choisirFichiers, isDesktop } from "../../hote/commandesHote";
import { texteDErreur } from "../../hote/texteDErreur";
import type { AnneeArbre } from "../arbreDesCours";
import {
  destinationProposee,
  retenirDestination,
  sectionsDeDestination,
  semestresDeDestination,
  semestrePropose,
} from "../destinationsDImport";
import {
  estArchiveDeCours,
  importerLArchive,
  lireArchiveDeCours,
  nomDeLaSource,
  octetsDeLArchive,
  tailleDeLaSource,
  type PlanDArchive,
  type SourceDImport,
} from "../documents";
import { tigeDe } from "../documents/tiges";
import { lastSemesterId } from "../semestreRetenu";
import { fichiersIgnores, fichiersRefuses, resumeDeLArchive } from "../textesDuCours";
import { api } from "../../shell/api";
import { accorder, aTraduire, traduire, traduireErreur } from "../../src/lib/i18n/traduire";
import { Voile } from "./Dialogues";

const ARCHIVE_ILLISIBLE = aTraduire("Cette archive n'a pas pu être ouverte. Elle est peut-être abîmée.");
const ARCHIVE_VIDE = aTraduire("Cette archive ne contient aucun document lisible.");

// The loopback shell has no chooser: once it said so, the file input serves.
let choixDeLHoteIndisponible = false;

type Archive =
  | { etat: "lecture" }
  | { etat: "prete"; octets: Uint8Array; plan: PlanDArchive }
  | { etat: "illisible"; message: string };

interface Avancee {
  faits: number;
  total: number;
}

export function DialogueDImport({
  arbre,
  onFermer,
  onImporte,
}: {
  arbre: readonly AnneeArbre[];
  onFermer: () => void;
  onImporte: () => void;
}) {
  const titreDuDialogue = traduire("Importer des polys, ou un dossier de cours entier (.zip)");
  const entree = useRef<HTMLInputElement>(null);
  const [sources, setSources] = useState<SourceDImport[]>([]);
  const [archive, setArchive] = useState<Archive | null>(null);
  const sections = sectionsDeDestination(arbre);
  const [groupe, setGroupe] = useState<string | null>(() => destinationProposee(sections));
  const semestres = semestresDeDestination(arbre);
  const [semestre, setSemestre] = useState<string | null>(() => semestrePropose(semestres, lastSemesterId()));
  const [titre, setTitre] = useState("");
  const [avancee, setAvancee] = useState<Avancee | null>(null);
  const [erreur, setErreur] = useState<string | null>(null);
  const enCours = avancee !== null;

  const prendre = async (choisies: SourceDImport[]) => {
    if (choisies.length === 0) return;
    setErreur(null);
    setSources(choisies);
    setTitre(tigeDe(nomDeLaSource(choisies[0]!)));
    const seule = choisies.length === 1 ? choisies[0]! : null;
    if (!seule || !estArchiveDeCours(nomDeLaSource(seule))) {
      setArchive(null);
      return;
    }
    setArchive({ etat: "lecture" });
    try {
      const octets = await octetsDeLArchive(seule);
      const plan = lireArchiveDeCours(octets, nomDeLaSource(seule));
      setArchive(
        plan.fichiers.length === 0
          ? { etat: "illisible", message: ARCHIVE_VIDE }
          : { etat: "prete", octets, plan },
      );
    } catch (raison) {
      console.warn("[docs] archive illisible", raison);
      setArchive({ etat: "illisible", message: ARCHIVE_ILLISIBLE });
    }
  };

  const choisir = async () => {
    if (isDesktop() && !choixDeLHoteIndisponible) {
      try {
        const choix = await choisirFichiers(titreDuDialogue, true);
        if (choix) await prendre(choix);
        return;
      } catch (raison) {
        if (!texteDErreur(raison).includes("choix de fichiers indisponible")) {
          setErreur(texteDErreur(raison));
          return;
        }
        choixDeLHoteIndisponible = true;
      }
    }
    entree.current?.click();
  };

  const deposer = (e: DragEvent) => {
    e.preventDefault();
    if (!enCours) void prendre(Array.from(e.dataTransfer.files));
  };

  const terminer = () => {
    setAvancee(null);
    onImporte();
    onFermer();
  };
  const echouer = (raison: unknown) => {
    setAvancee(null);
    setErreur(texteDErreur(raison));
  };

  const importerLesFichiers = async () => {
    if (groupe === null) return;
    retenirDestination(groupe);
    setErreur(null);
    const tailles = sources.map(tailleDeLaSource);
    const total = tailles.reduce((a, b) => a + b, 0);
    let avant = 0;
    setAvancee({ faits: 0, total });
    try {
      for (const [i, source] of sources.entries()) {
        await api.uploadDocument(
          source,
          { chapterId: groupe, titre: sources.length === 1 ? titre : null },
          (a) => setAvancee({ faits: avant + Math.min(a.faits, tailles[i]!), total }),
        );
        avant += tailles[i]!;
      }
      terminer();
    } catch (raison) {
      echouer(raison);
    }
  };

  const importerLArchivePrete = async () => {
    if (archive?.etat !== "prete" || semestre === null) return;
    setErreur(null);
    setAvancee({ faits: 0, total: archive.plan.fichiers.length });
    try {
      await importerLArchive(archive.octets, archive.plan, semestre, setAvancee);
      terminer();
    } catch (raison) {
      echouer(raison);
    }
  };

  const fermer = () => {
    if (!enCours) onFermer();
  };

  return (
    <Voile titre={titreDuDialogue} onFermer={fermer}>
      <div className="dialogue-import" onDragOver={(e) => e.preventDefault()} onDrop={deposer}>
        <button
          type="button"
          className="fermer"
          aria-label={traduire("Fermer")}
          title={traduire("Fermer")}
          disabled={enCours}
          onClick={fermer}
        >
          <X size={16} aria-hidden="true" />
        </button>
        <h3>{titreDuDialogue}</h3>
        <div className="depot">
          <button type="button" disabled={enCours} onClick={() => void choisir()}>
            <Upload size={15} aria-hidden="true" /> {traduire("Choisir des fichiers…")}
          </button>
          <span className="discret">{traduire("Ou dépose-les ici.")}</span>
          <input
            ref={entree}
            type="file"
            multiple
            hidden
            aria-label={traduire("Fichiers à importer")}
            onChange={(e) => {
              const choisies = Array.from(e.target.files ?? []);
              e.target.value = "";
              void prendre(choisies);
            }}
          />
        </div>

        {archive !== null ? (
          <PartieArchive
            archive={archive}
            semestres={semestres}
            semestre={semestre}
            onSemestre={setSemestre}
            avancee={avancee}
          />
        ) : (
          sources.length > 0 && (
            <div className="partie">
              {sections.length === 0 ? (
                <p role="status">
                  {traduire(
                    "Aucun groupe où ranger : crée une matière puis un groupe, ou compresse ton dossier de cours et importe l'archive, qui les apportera.",
                  )}
                </p>
              ) : (
                <>
                  <label className="invite">
                    <span>
                      {accorder(sources.length, "Où ranger ce poly ?", "Où ranger ces {n} polys ?")}
                    </span>
                    <select
                      value={groupe ?? ""}
                      disabled={enCours}
                      onChange={(e) => setGroupe(e.target.value)}
                    >
                      {sections.map((section) => (
                        <optgroup key={section.libelle} label={section.libelle}>
                          {section.groupes.map((g) => (
                            <option key={g.id} value={g.id}>
                              {g.libelle}
                            </option>
                          ))}
                        </optgroup>
                      ))}
                    </select>
                  </label>
                  {sources.length === 1 ? (
                    <label className="invite">
                      <span>{traduire("Titre")}</span>
                      <input value={titre} disabled={enCours} onChange={(e) => setTitre(e.target.value)} />
                    </label>
                  ) : (
                    <p className="discret">
                      {traduire(
                        "Chacun garde le nom de son fichier. Un titre se change ensuite en cliquant dessus.",
                      )}
                    </p>
                  )}
                  <p className="discret note">
                    {traduire(
                      "Sur ordinateur, ce choix décide du dossier réel dans le dossier Orbilane. Sur tablette, il range le poly dans tes cours : iOS n'accorde pas de dossier visible à une application.",
                    )}
                  </p>
                  {avancee && (
                    <progress
                      aria-label={traduire("Copie en cours")}
                      value={avancee.faits}
                      max={Math.max(avancee.total, 1)}
                    />
                  )}
                </>
              )}
            </div>
          )
        )}

        {erreur !== null && (
          <p role="alert" className="erreur">
            {traduireErreur(erreur)}
          </p>
        )}
        <div className="boutons">
          <button type="button" disabled={enCours} onClick={fermer}>
            {traduire("Annuler")}
          </button>
          {archive !== null ? (
            <button
              type="button"
              className="principal"
              disabled={enCours || archive.etat !== "prete" || semestre === null}
              onClick={() => void importerLArchivePrete()}
            >
              {traduire("Importer")}
            </button>
          ) : (
            <button
              type="button"
              className="principal"
              disabled={enCours || sources.length === 0 || groupe === null || sections.length === 0}
              onClick={() => void importerLesFichiers()}
            >
              {traduire("Importer")}
            </button>
          )}
        </div>
      </div>
    </Voile>
  );
}

function PartieArchive({
  archive,
  semestres,
  semestre,
  onSemestre,
  avancee,
}: {
  archive: Archive;
  semestres: readonly { id: string; libelle: string }[];
  semestre: string | null;
  onSemestre: (id: string) => void;
  avancee: Avancee | null;
}) {
  if (archive.etat === "lecture") return <p role="status">{traduire("Lecture de l'archive…")}</p>;
  if (archive.etat === "illisible")
    return (
      <p role="alert" className="erreur">
        {traduire(archive.message)}
      </p>
    );
  const { plan } = archive;
  return (
    <div className="partie">
      <h4>{traduire("Importer le dossier « {nom} »", { nom: plan.nom })}</h4>
      <p>{resumeDeLArchive(plan)}</p>
      {plan.ignores > 0 && <p className="discret">{fichiersIgnores(plan.ignores)}</p>}
      {plan.refuses > 0 && <p className="discret">{fichiersRefuses(plan.refuses)}</p>}
      <label className="invite">
        <span>{traduire("Dans quel semestre ?")}</span>
        <select
          value={semestre ?? ""}
          disabled={avancee !== null}
          onChange={(e) => onSemestre(e.target.value)}
        >
          {semestres.map((s) => (
            <option key={s.id} value={s.id}>
              {s.libelle}
            </option>
          ))}
        </select>
      </label>
      <p className="discret note">
        {traduire(
          "Les matières et les groupes qui existent déjà sont réutilisés : rien n'est créé en double.",
        )}
      </p>
      {avancee && (
        <>
          <p role="status">
            {traduire("{faits} sur {total} importés…", { faits: avancee.faits, total: avancee.total })}
          </p>
          <progress
            aria-label={traduire("Copie en cours")}
            value={avancee.faits}
            max={Math.max(avancee.total, 1)}
          />
        </>
      )}
    </div>
  );
}
