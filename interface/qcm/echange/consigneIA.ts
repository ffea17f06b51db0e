// The instruction an outside AI assistant is given to write a series from
// a course PDF: the prose in the interface's language, then the file's exact
// skeleton, which is the same in every language.

import { traduire } from "../../src/lib/i18n/traduire";
import { FORMAT_ECHANGE, VERSION_ECHANGE } from "./fichierDEpreuve";

const SQUELETTE = JSON.stringify(
  {
    format: FORMAT_ECHANGE,
    version: VERSION_ECHANGE,
    epreuve: { titre: "…", feedback: "end" },
    questions: [
      {
        enonce: "…",
        options: [{ text: "…", correct: true }, { text: "…" }, { text: "…" }, { text: "…" }, { text: "…" }],
        explication: "…",
      },
    ],
    exportedAt: "2025-01-01T00:00:00.000Z",
  },
  null,
  2,
);

export function consigneIA(): string {
  return [
    traduire(
      "Tu es un enseignant qui prépare une épreuve d'entraînement à partir du cours en PDF joint. Couvre tout le cours, sans rien inventer, et donne pour chaque question une correction.",
    ),
    traduire(
      "Rends un fichier JSON téléchargeable, nommé d'après le titre du cours avec l'extension .qcm.json, plutôt que de le coller dans la réponse. Il suit exactement ce squelette :",
    ),
    SQUELETTE,
    traduire("Règles :"),
    traduire("- cinq propositions par question, dont une ou plusieurs justes ;"),
    traduire('- les bonnes propositions portent "correct": true ; rien n\'est écrit pour les fausses ;'),
    traduire("- des distracteurs plausibles, jamais absurdes ;"),
    traduire("- une explication qui corrige chaque proposition ;"),
    traduire("- les chiffres, unités et termes exacts du cours sont gardés ;"),
    traduire("- un JSON valide : guillemets droits, pas de virgule finale, rien avant ni après ;"),
    traduire("- les réponses dans la langue du cours."),
  ].join("\n\n");
}
