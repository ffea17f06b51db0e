// What an import adds to the calendar: events already there (same title,
// same start) are duplicates; the others are recognised as exams, typed by
// their nature and tied to a subject. Then the report, one line per count.

import { accorder, traduire } from "../../../src/lib/i18n/traduire";
import {
  isExamTitle,
  natureOfTitle,
  normaliserTitre,
  subjectForTitle,
  type MatiereNommee,
} from "../reconnaissance";
import { COULEUR_EXAMEN, COULEUR_IMPORTEE, typeDeBase, type TypeDEvenement } from "../typesDEvenement";
import { MOIS_SANS_FIN, OCCURRENCES_PAR_SERIE, type EvenementLu, type LectureIcs } from "./lectureIcs";

export interface EvenementAImporter {
  title: string;
  startsAt: string;
  endsAt: string;
  allDay: boolean;
  location: string | null;
  isExam: boolean;
  subjectId: string | null;
  typeId: string | null;
  color: string;
}

export interface PlanDImport {
  aCreer: EvenementAImporter[];
  doublons: number;
  examens: number;
  types: number;
  matieres: number;
}

export function cleDEvenement(evenement: { title: string; startsAt: string | null }): string {
  return `${normaliserTitre(evenement.title)}@${Date.parse(evenement.startsAt ?? "")}`;
}

// Where duplicates are looked for among the events already stored.
export function fenetreDesDoublons(maintenant: Date): { from: number; to: number } {
  const jour = 86_400_000;
  return { from: maintenant.getTime() - 400 * jour, to: maintenant.getTime() + 800 * jour };
}

export function planifierImport(
  lus: readonly EvenementLu[],
  existants: readonly { title: string; startsAt: string | null }[],
  types: readonly TypeDEvenement[],
  matieres: readonly MatiereNommee[],
): PlanDImport {
  const connues = new Set(existants.map(cleDEvenement));
  const plan: PlanDImport = { aCreer: [], doublons: 0, examens: 0, types: 0, matieres: 0 };
  for (const lu of lus) {
    const cle = cleDEvenement(lu);
    if (connues.has(cle)) {
      plan.doublons += 1;
      continue;
    }
    connues.add(cle);
    const isExam = isExamTitle(lu.title);
    const nature = isExam ? null : natureOfTitle(lu.title);
    const type = nature ? typeDeBase(nature, types) : null;
    const matiere = subjectForTitle(lu.title, matieres);
    plan.examens += isExam ? 1 : 0;
    plan.types += type ? 1 : 0;
    plan.matieres += matiere ? 1 : 0;
    plan.aCreer.push({
      ...lu,
      isExam,
      subjectId: matiere?.id ?? null,
      typeId: type?.id ?? null,
      color: isExam ? COULEUR_EXAMEN : (type?.color ?? COULEUR_IMPORTEE),
    });
  }
  return plan;
}

export type IssueDeLImport =
  | { kind: "vide"; lignes: string[] }
  | { kind: "rienDeNouveau"; lignes: string[] }
  | { kind: "importe"; lignes: string[] };

const sansZero = (comptes: [number, string][]) => comptes.filter(([n]) => n > 0).map(([, ligne]) => ligne);

// What was left out of the file, and why: said whether or not anything was
// imported, so nothing is taken for imported that was not.
function lignesDesEcarts(lecture: LectureIcs): string[] {
  const { annule, incomplet, illisible, horsLimite } = lecture.ecartes;
  const lignes = sansZero([
    [annule, accorder(annule, "{n} événement annulé, non importé.", "{n} événements annulés, non importés.")],
    [
      incomplet,
      accorder(
        incomplet,
        "{n} événement sans date ou sans titre, ignoré.",
        "{n} événements sans date ou sans titre, ignorés.",
      ),
    ],
    [
      illisible,
      accorder(illisible, "{n} événement illisible, ignoré.", "{n} événements illisibles, ignorés."),
    ],
    [
      horsLimite,
      accorder(
        horsLimite,
        "{n} événement au-delà de la limite du fichier, ignoré.",
        "{n} événements au-delà de la limite du fichier, ignorés.",
      ),
    ],
    [
      lecture.seriesSansFin,
      accorder(
        lecture.seriesSansFin,
        "{n} série sans fin, importée sur les {mois} prochains mois.",
        "{n} séries sans fin, importées sur les {mois} prochains mois.",
        { mois: MOIS_SANS_FIN },
      ),
    ],
    [
      lecture.seriesCoupees,
      accorder(
        lecture.seriesCoupees,
        "{n} série arrêtée à {max} occurrences.",
        "{n} séries arrêtées à {max} occurrences.",
        { max: OCCURRENCES_PAR_SERIE },
      ),
    ],
  ]);
  if (lecture.fuseauxInconnus.length > 0) {
    lignes.push(
      traduire("Fuseau horaire inconnu, lu à l'heure de cet appareil : {fuseaux}.", {
        fuseaux: lecture.fuseauxInconnus.join(", "),
      }),
    );
  }
  return lignes;
}

export function issueDeLImport(lecture: LectureIcs, plan: PlanDImport): IssueDeLImport {
  const ecarts = lignesDesEcarts(lecture);
  if (lecture.evenements.length === 0) {
    return { kind: "vide", lignes: [traduire("Aucun événement trouvé dans ce fichier .ics."), ...ecarts] };
  }
  if (plan.aCreer.length === 0) {
    return {
      kind: "rienDeNouveau",
      lignes: [
        accorder(
          plan.doublons,
          "Rien de nouveau : l'événement de ce fichier est déjà au calendrier.",
          "Rien de nouveau : les {n} événements de ce fichier sont déjà au calendrier.",
        ),
        ...ecarts,
      ],
    };
  }
  const lignes = sansZero([
    [plan.aCreer.length, accorder(plan.aCreer.length, "{n} événement importé.", "{n} événements importés.")],
    [plan.examens, accorder(plan.examens, "{n} marqué comme épreuve.", "{n} marqués comme épreuves.")],
    [
      plan.types,
      accorder(
        plan.types,
        "{n} typé automatiquement d'après son intitulé.",
        "{n} typés automatiquement d'après leur intitulé.",
      ),
    ],
    [plan.matieres, accorder(plan.matieres, "{n} rattaché à une matière.", "{n} rattachés à une matière.")],
    [plan.doublons, accorder(plan.doublons, "{n} déjà présent, ignoré.", "{n} déjà présents, ignorés.")],
  ]);
  return { kind: "importe", lignes: [...lignes, ...ecarts] };
}
