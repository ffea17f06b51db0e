// The calendar's writes on the store: an imported file, a saved draft with
// what an exam's save does to its subject's flashcards, and the base types
// offered once per device.

import { ecrireListeDeTextes, lireListeDeTextes } from "../../hote/reglagesLocaux";
import type { Row } from "../../store/catalogue";
import { enMasse, vivantes, writeRow } from "../../store/ecriture";
import { nouvelId } from "../../store/identifiants";
import { instant, parPosition, position, texteOuNul } from "../../store/lectures";
import {
  listDeadlines,
  enregistrerEcheanceDExamen,
  type ResultatAvancee,
} from "../../cards/magasin/echeances";
import { champsAEnregistrer, type Brouillon, type ChampsEnregistres } from "../calendrier/brouillon";
import {
  fenetreDesDoublons,
  issueDeLImport,
  planifierImport,
  type EvenementAImporter,
  type IssueDeLImport,
} from "../calendrier/ics/importation";
import { parseIcs } from "../calendrier/ics/lectureIcs";
import { TYPES_DE_BASE, typesDeBaseManquants, type TypeDEvenement } from "../calendrier/typesDEvenement";

export const CLE_TYPES_DE_BASE = "vantrel.planning.typesDeBase";

function typeDe(ligne: Row): TypeDEvenement {
  return {
    id: ligne.id,
    name: typeof ligne.name === "string" ? ligne.name : "",
    color: typeof ligne.color === "string" && ligne.color !== "" ? ligne.color : "#3f51b5",
    position: position(ligne),
  };
}

export function typesDEvenement(): TypeDEvenement[] {
  return parPosition(vivantes("event_types")).map(typeDe);
}

// Each load of the type list on the planning screen: the base types neither
// offered before on this device nor present are created once.
export async function offrirTypesDeBase(): Promise<TypeDEvenement[]> {
  const manquants = typesDeBaseManquants(lireListeDeTextes(CLE_TYPES_DE_BASE), typesDEvenement());
  ecrireListeDeTextes(
    CLE_TYPES_DE_BASE,
    TYPES_DE_BASE.map((base) => base.nature),
  );
  if (manquants.length > 0) {
    await enMasse(async () => {
      for (const { name, color, position } of manquants) {
        await writeRow("event_types", nouvelId(), { name, color, position });
      }
    });
  }
  return typesDEvenement();
}

function ligneDEvenement(
  champs: ChampsEnregistres | EvenementAImporter,
): Record<string, string | boolean | null> {
  return {
    title: champs.title,
    starts_at: champs.startsAt,
    ends_at: champs.endsAt,
    all_day: champs.allDay,
    is_exam: champs.isExam,
    subject_id: champs.subjectId,
    type_id: champs.typeId,
    color: champs.color,
    location: champs.location,
    notes: "notes" in champs ? champs.notes : null,
    google_id: null,
  };
}

export interface ImportFait {
  issue: IssueDeLImport;
  crees: number;
}

// One bulk write for the whole file; nothing is written when the file
// cannot be read.
export async function importerCalendrier(texte: string, maintenant: Date = new Date()): Promise<ImportFait> {
  const lecture = parseIcs(texte, maintenant);
  const { from, to } = fenetreDesDoublons(maintenant);
  const existants = vivantes("calendar_events")
    .filter((ligne) => {
      const debut = instant(ligne.starts_at);
      return debut >= from && debut <= to;
    })
    .map((ligne) => ({
      title: typeof ligne.title === "string" ? ligne.title : "",
      startsAt: texteOuNul(ligne.starts_at),
    }));
  const matieres = vivantes("subjects").map((ligne) => ({
    id: ligne.id,
    name: typeof ligne.name === "string" ? ligne.name : "",
  }));
  const plan = planifierImport(lecture.evenements, existants, typesDEvenement(), matieres);
  if (plan.aCreer.length > 0) {
    await enMasse(async () => {
      for (const evenement of plan.aCreer)
        await writeRow("calendar_events", nouvelId(), ligneDEvenement(evenement));
    });
  }
  return { issue: issueDeLImport(lecture, plan), crees: plan.aCreer.length };
}

export interface Enregistrement {
  ids: string[];
  // Cards brought before an exam, when its deadline was set.
  avancee: ResultatAvancee | null;
}

// A saved draft: the event (or each week's), then, for one event, the exam
// deadline of its subject's decks set and applied, or removed.
export async function enregistrerBrouillon(
  brouillon: Brouillon,
  cartesAvantLEpreuve: boolean,
  maintenant: number = Date.now(),
): Promise<Enregistrement> {
  const types = typesDEvenement();
  const champs = champsAEnregistrer(brouillon, types);
  if (brouillon.id !== null) {
    const [seul] = champs;
    if (!seul) return { ids: [], avancee: null };
    const { google_id: _, ...sansLien } = ligneDEvenement(seul);
    await writeRow("calendar_events", brouillon.id, sansLien);
    return {
      ids: [brouillon.id],
      avancee: await effetDExamen(brouillon.id, seul, cartesAvantLEpreuve, maintenant),
    };
  }
  const ids = champs.map(() => nouvelId());
  await enMasse(async () => {
    for (const [i, evenement] of champs.entries())
      await writeRow("calendar_events", ids[i] as string, ligneDEvenement(evenement));
  });
  const [seul] = ids;
  // The weeks of a repetition are plain events: no deadline follows them.
  if (brouillon.repeat === "weekly" || !seul || !champs[0]) return { ids, avancee: null };
  return { ids, avancee: await effetDExamen(seul, champs[0], cartesAvantLEpreuve, maintenant) };
}

function effetDExamen(
  id: string,
  champs: ChampsEnregistres,
  coche: boolean,
  maintenant: number,
): Promise<ResultatAvancee | null> {
  const existait = listDeadlines().some((e) => e.portee === "examen" && e.cibleId === id);
  return enregistrerEcheanceDExamen(
    { id, is_exam: champs.isExam, subject_id: champs.subjectId, starts_at: champs.startsAt },
    coche,
    existait,
    maintenant,
  );
}
