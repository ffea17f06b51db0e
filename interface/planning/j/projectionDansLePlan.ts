// Which writes bring the "j" items of the study plan in step with the
// followed courses: one item per J step, with a stable id, written only
// when a field changed, so that a second run over its own result writes
// nothing.

import type { Row } from "../../store/catalogue";
import type { Ecriture } from "../../store/appliquerEcritures";
import { ajouterJours, midiLocal } from "../jours";
import type { SuiviCalcule } from "./suivisCalcules";

export const HORIZON_JOURS = 60;
export const RAISON_VEILLE = "veille d'examen";
export const RAISON_RETARD = "en retard";

export const idDeLItemJ = (suiviId: string, rang: number) => `j:${suiviId}:${rang}`;
export const referenceJ = (suiviId: string, rang: number) => `${suiviId}:${rang}`;

const vide = (v: unknown) => v === null || v === undefined;
const egales = (a: unknown, b: unknown) => (vide(a) && vide(b)) || a === b;

function change(existant: Row | undefined, patch: Record<string, unknown>): boolean {
  if (!existant) return true;
  return Object.entries(patch).some(([colonne, valeur]) => !egales(existant[colonne], valeur));
}

export function ecrituresDuPlan(
  suivis: readonly SuiviCalcule[],
  itemsExistants: readonly Row[],
  aujourdhui: string,
): Ecriture[] {
  const horizon = ajouterJours(aujourdhui, HORIZON_JOURS);
  const existants = new Map<string, Row>();
  for (const item of itemsExistants) if (item.kind === "j") existants.set(item.id, item);
  const gardes = new Set<string>();
  const ecritures: Ecriture[] = [];

  for (const suivi of suivis) {
    if (suivi.introuvable) continue;
    for (const c of suivi.etat.cases) {
      const id = idDeLItemJ(suivi.id, c.rang);
      const existant = existants.get(id);
      // A J done before it was ever planned has no item to tick.
      if (c.statut === "fait" && !existant) continue;
      const commun = {
        kind: "j",
        j_ref: referenceJ(suivi.id, c.rang),
        title: `${c.nom} · ${suivi.nom}`,
        chapter_id: suivi.chapterId,
        subject_id: suivi.subjectId,
        estimated_min: 30,
        priority: 1,
      };
      let patch: Record<string, unknown>;
      if (c.statut === "fait" && existant) {
        const faitLe =
          typeof existant.done_at === "string" && existant.done_at !== "" ? existant.done_at : null;
        patch = { ...commun, day: c.jour, status: "done", done_at: faitLe ?? midiLocal(c.jour), reason: "" };
      } else {
        const enRetard = c.statut === "retard";
        const epingle = existant?.pinned === true && !enRetard;
        const jour = enRetard ? aujourdhui : c.jour;
        // A J placed by hand stays, however far ahead.
        if (jour > horizon && !epingle) continue;
        const raison = c.veilleExamen ? RAISON_VEILLE : enRetard ? RAISON_RETARD : "";
        const place = epingle
          ? { day: existant?.day, start_min: existant?.start_min ?? null, pinned: true }
          : {
              day: jour,
              start_min:
                existant && String(existant.day ?? "").slice(0, 10) === jour
                  ? (existant.start_min ?? null)
                  : null,
              pinned: false,
            };
        patch = { ...commun, ...place, status: "todo", done_at: null, reason: raison };
      }
      gardes.add(id);
      if (change(existant, patch)) ecritures.push({ kind: "put", table: "study_plan_items", id, patch });
    }
  }
  for (const id of existants.keys())
    if (!gardes.has(id)) ecritures.push({ kind: "delete", table: "study_plan_items", id });
  return ecritures;
}
