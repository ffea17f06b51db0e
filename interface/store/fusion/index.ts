// Entity fusion: when two names denote the same thing, merging duplicate
// course-tree nodes, following merges made elsewhere, and the link plan.

export { normaliserNom, motsDuNom, formeDeveloppee } from "./normalisation";
export {
  comparer,
  comparerNoms,
  comparerAnnees,
  comparerSemestres,
  choisirParmi,
  genreDeTable,
  type Niveau,
  type GenreComparaison,
  type Choix,
} from "./comparaison";
export { libelleDe, TABLES_ARBO, type TableArbo } from "./arborescence";
export {
  META_FUSIONS,
  lireFusions,
  fusionsEnregistrees,
  enregistrerFusions,
  resoudreFusions,
} from "./fusionsArbo";
export {
  equivalentExistant,
  remplacerPartout,
  reunirLesEquivalents,
  reunirDeux,
  suivreLesFusions,
  type Equivalent,
  type BilanReunion,
  type Reunion,
  type Suggestion,
} from "./fusionDansLeMagasin";
export { cleDeContenu } from "./cleDeContenu";
export {
  planDeLiaison,
  SEPARATEUR_CHEMIN,
  type JeuDeDonnees,
  type PlanDeLiaison,
  type Rapprochement,
  type Ambigu,
  type Ajout,
} from "./planDeLiaison";
export { reecritureDeLiaison, reecritureMetaDeLiaison } from "./reecritureDeLiaison";
