// The instruction a learner pastes into an outside AI assistant, with the
// course PDF, so that it returns a sheet exactly as the sheet reader reads
// it: tab-separated, one header line, one card per line. Its English form
// is in the dictionary, like every text of the interface.

import { aTraduire, traduire } from "../../src/lib/i18n/traduire";

export const CONSIGNE_DES_CARTES =
  aTraduire(`Tu es un enseignant qui prépare des flashcards de révision à partir du cours joint (PDF).

Couvre tout le contenu important du cours, sans rien inventer : une seule idée par carte.

Rends-moi un fichier à télécharger (ne colle pas le contenu dans la conversation), au format suivant :
- un fichier texte séparé par des tabulations, nommé d'après le titre du cours, avec l'extension .tsv (exemple : Physiologie rénale.tsv) ;
- première ligne exactement : recto<TAB>verso<TAB>texte<TAB>remarque<TAB>tags (des tabulations, pas les lettres <TAB>) ;
- puis une ligne par carte, avec cinq cellules :
  - carte question : la question dans « recto », la réponse dans « verso », « texte » vide ;
  - carte à trous : « recto » et « verso » vides, la phrase dans « texte » avec les trous écrits {{c1::…}}, {{c2::…}} ;
  - « remarque » est facultative ;
  - « tags » contient un ou deux mots-clés sans espace, séparés par une virgule (exemple : rein,filtration) ;
- aucune tabulation ni retour à la ligne dans une cellule (écris <br> pour un retour à la ligne), pas de guillemets autour des cellules, pas de numérotation, pas de ligne vide.

Règles de contenu :
- questions courtes et précises ;
- réponses complètes mais concises ;
- garde les chiffres, les unités et les termes exacts du cours ;
- réponds dans la langue du cours.`);

export function consigneDesCartes(): string {
  return traduire(CONSIGNE_DES_CARTES);
}
