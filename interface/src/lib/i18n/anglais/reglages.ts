// English for the user's standing choices: modules, study profile and the
// first-run chooser.

export const reglages: Record<string, string> = {
  Cours: "Courses",
  Flashcards: "Flashcards",
  QCM: "MCQs",
  Planning: "Planner",
  "Méthode des J": "J-method",
  "Ranger et annoter ses polys": "File and annotate your handouts",
  "Retenir par la répétition espacée": "Remember through spaced repetition",
  "S'entraîner sur des séries de questions": "Practise on question sets",
  "Examens, agenda et révisions à venir": "Exams, calendar and upcoming revision",
  "Revoir chaque cours à J1, J3, J7… sur une page à part":
    "Go over each course on D1, D3, D7… on a page of its own",
  Tout: "Everything",
  "Flashcards uniquement": "Flashcards only",
  "QCM uniquement": "MCQs only",
  "Cours et flashcards": "Courses and flashcards",

  Médecine: "Medicine",
  "PASS ou LAS": "PASS or LAS (first year)",
  "2e et 3e année": "2nd and 3rd year",
  "Externat (EDN)": "Clinical years (EDN)",
  Internat: "Residency",
  "Autre filière de santé": "Other health studies",
  "Après la 1re année": "After the first year",
  Droit: "Law",
  "Sciences, ingénierie": "Science, engineering",
  "Lettres, langues, sciences humaines": "Humanities, languages, social sciences",
  Lycée: "High school",
  Seconde: "Year 10 (Seconde)",
  Première: "Year 11 (Première)",
  Terminale: "Year 12 (Terminale)",
  Autre: "Other",
  Licence: "Bachelor's",
  Master: "Master's",
  "Prépa ou concours": "Preparatory class or competitive exam",
  Doctorat: "Doctorate",
  "Ajouter des items": "Add items",
  "Suivre un cours": "Follow a course",

  "Qu'est-ce que tu viens faire ici ?": "What brings you here?",
  "Ce que tu n'utilises pas disparaît des onglets. Rien n'est effacé : tu peux tout rallumer ici quand tu veux.":
    "What you don't use disappears from the tabs. Nothing is deleted: you can switch everything back on here whenever you like.",
  "Tes études": "Your studies",
  "Je préfère ne pas dire": "I'd rather not say",
  "Pour commencer": "To start with",
  Modules: "Modules",
  Terminé: "Done",
  "Avec les 367 items des EDN, à chercher par numéro ou par mot.":
    "With the 367 EDN items, searchable by number or by word.",
  "Tes polys et tes chapitres. Les items des EDN s'ajoutent à l'externat.":
    "Your handouts and chapters. The EDN items are added in the clinical years.",
  "Utile pour les auteurs et les notions. La dissertation, elle, s'entraîne en écrivant.":
    "Useful for authors and concepts. Essay writing, though, is practised by writing.",
};
