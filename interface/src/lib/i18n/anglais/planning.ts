// English for the calendar, the J-method and the study plan. Entries join as those screens are written.

export const planning: Record<string, string> = {
  // The J sequences and the rhythm shared with the flashcards
  "Tes cours et tes cartes partagent un seul rythme : {j}.":
    "Your courses and your cards share one rhythm: {j}.",
  "Tes flashcards passent de {avant} à {apres} d'exigence : plus de révisions chaque jour, moins d'oublis. Chaque carte reste ajustée à tes réponses.":
    "Your flashcards go from {avant} to {apres} memory target: more reviews each day, fewer lapses. Each card stays fitted to your answers.",
  "Tes flashcards passent de {avant} à {apres} d'exigence : moins de révisions, plus espacées. Chaque carte reste ajustée à tes réponses.":
    "Your flashcards go from {avant} to {apres} memory target: fewer reviews, further apart. Each card stays fitted to your answers.",
  "{n} cours suivi en méthode des J change de séquence : leurs J à venir se déplacent, les J déjà faits restent.":
    "{n} course followed with the J method changes sequence: its coming J move, the J already done stay.",
  "{n} cours suivis en méthode des J changent de séquence : leurs J à venir se déplacent, les J déjà faits restent.":
    "{n} courses followed with the J method change sequence: their coming J move, the J already done stay.",
  "{n} deck a ses propres réglages et ne change pas.": "{n} deck has its own settings and does not change.",
  "{n} decks ont leurs propres réglages et ne changent pas.":
    "{n} decks have their own settings and do not change.",
  Classique: "Classic",
  "La plus utilisée en santé": "The most used in health studies",
  Serrée: "Tight",
  "Beaucoup de par cœur, examen proche": "Much to learn by heart, exam close",
  Longue: "Long",
  "Pour garder un cours toute l'année": "To keep a course all year",
  Légère: "Light",
  "Peu de temps, cours déjà connu": "Little time, course already known",
  Espacée: "Spaced",
  "Le rythme par défaut des flashcards": "The flashcards' default rhythm",
  "J{n}": "J{n}",
  // The study plan and the availability windows
  barré: "barred",
  "{debut}-{fin}h": "{debut}-{fin}h",
  "≈ {n} séance de révision": "≈ {n} revision session",
  "≈ {n} séances de révision": "≈ {n} revision sessions",
  "{chapitre} — Apprendre": "{chapitre} — Learn",
  "{chapitre} — Réviser": "{chapitre} — Revise",
  "{chapitre} — Flashcards": "{chapitre} — Flashcards",
  "Révision : {chapitre}": "Revision: {chapitre}",
  // The J method's texts about a followed course
  "Méthode des J : le J0 sera ton premier rond": "J method: J0 will be your first round",
  "Méthode des J : séquence terminée": "J method: sequence finished",
  "Méthode des J : {j} {quand}": "J method: {j} {quand}",
  "en retard de {n} j": "{n} d late",
  "aujourd'hui": "today",
  demain: "tomorrow",
  "dans {n} jour": "in {n} day",
  "dans {n} jours": "in {n} days",
  "{n} jour de retard": "{n} day late",
  "{n} jours de retard": "{n} days late",
  "à commencer": "to start",
  terminé: "finished",
  "{j} · {n} j de retard": "{j} · {n} d late",
  "{j} · aujourd'hui": "{j} · today",
  // The planning screen's periods
  Jour: "Day",
  Semaine: "Week",
  Mois: "Month",
  Année: "Year",
  "Semaine {n} · du {debut} au {fin}": "Week {n} · {debut} to {fin}",
  "L'heure de fin doit être après le début.": "The end time must be after the start.",
  // The bubble of a followed course
  Difficile: "Hard",
  "Le J suivant se rapproche": "The next J comes closer",
  Correct: "Good",
  "La séquence telle quelle": "The sequence as it is",
  Facile: "Easy",
  "Le J suivant s'éloigne": "The next J moves away",
  "Pas encore commencé": "Not started yet",
  "Appris aujourd'hui": "Learnt today",
  "Séquence terminée": "Sequence finished",
  "Un passage de plus": "One more pass",
  "veille d'examen": "exam eve",
  "Comment ça s'est passé ?": "How did it go?",
  "Ensuite {j}, {quand}": "Then {j}, {quand}",
  "Prochain : {j}, {quand}": "Next: {j}, {quand}",
  "Faire {j} aujourd'hui": "Do {j} today",
  "Comme les autres ({jours})": "Like the others ({jours})",
};
