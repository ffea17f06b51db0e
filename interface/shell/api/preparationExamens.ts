// The coming exams with the flashcard work each subject still asks for.

import type { Row } from "../../store/catalogue";
import { vivantes } from "../../store/ecriture";
import { tree } from "../../library/arbreDesCours";
import { cartesDesDecks, matiereDuDeck } from "../../cards/magasin/comptesDeCartes";
import { instant, parId, texteOuNul } from "../../store/lectures";

const UN_JOUR_MS = 86_400_000;
const EXAMENS_MONTRES = 12;

export interface Charge {
  daysUntil: number;
  total: number;
  fresh: number;
  dueByExam: number;
  overdue: number;
  perDay: number;
  newPerDay: number;
}
export interface ExamenPrepare {
  eventId: string;
  title: string;
  examDate: string;
  subjectId: string | null;
  subjectName: string | null;
  workload: Charge | null;
}

function charge(cartes: readonly Row[], debut: number, maintenant: number): Charge {
  const daysUntil = Math.max(1, Math.ceil((debut - maintenant) / UN_JOUR_MS));
  let fresh = 0;
  let dueByExam = 0;
  let overdue = 0;
  for (const carte of cartes) {
    if (carte.state === "new") {
      fresh += 1;
      continue;
    }
    if (carte.suspended === true) continue;
    const due = instant(carte.due);
    if (due <= debut) dueByExam += 1;
    if (due <= maintenant) overdue += 1;
  }
  return {
    daysUntil,
    total: cartes.length,
    fresh,
    dueByExam,
    overdue,
    perDay: Math.ceil((fresh + dueByExam) / daysUntil),
    newPerDay: Math.ceil(fresh / daysUntil),
  };
}

export async function examPrep(): Promise<{
  exams: ExamenPrepare[];
  subjects: { id: string; name: string }[];
}> {
  const maintenant = Date.now();
  const matieres = parId("subjects");
  const chapitres = parId("chapters");
  const cartesParMatiere = new Map<string, Row[]>();
  for (const { carte, deck } of cartesDesDecks()) {
    const matiere = matiereDuDeck(deck, chapitres);
    if (!matiere) continue;
    const cartes = cartesParMatiere.get(matiere);
    if (cartes) cartes.push(carte);
    else cartesParMatiere.set(matiere, [carte]);
  }
  const exams = vivantes("calendar_events")
    .filter((ev) => ev.is_exam === true && instant(ev.ends_at ?? ev.starts_at) >= maintenant)
    .sort((a, b) => (String(a.starts_at ?? "") < String(b.starts_at ?? "") ? -1 : 1))
    .slice(0, EXAMENS_MONTRES)
    .map((ev): ExamenPrepare => {
      const subjectId = texteOuNul(ev.subject_id);
      const nom = subjectId ? matieres.get(subjectId)?.name : undefined;
      return {
        eventId: ev.id,
        title: typeof ev.title === "string" ? ev.title : "",
        examDate: String(ev.starts_at ?? ""),
        subjectId,
        subjectName: typeof nom === "string" ? nom : null,
        workload: subjectId
          ? charge(cartesParMatiere.get(subjectId) ?? [], instant(ev.starts_at), maintenant)
          : null,
      };
    });
  const subjects = (await tree()).flatMap((annee) =>
    annee.semesters.flatMap((semestre) => semestre.subjects.map(({ id, name }) => ({ id, name }))),
  );
  return { exams, subjects };
}
