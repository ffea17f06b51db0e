import { catalogueLien } from "../../link/contrats";

export const CATALOGUE_ESSAI = catalogueLien([
  { table: "notes", cols: ["deck_id", "type", "fields", "created_at"] },
  { table: "cards", cols: ["note_id", "state", "suspended", "created_at"] },
]);
