// English for the calendar: events, exams, types and calendar-file imports.

export const calendrier: Record<string, string> = {
  "Aucun événement trouvé dans ce fichier .ics.": "No event found in this .ics file.",
  "Rien de nouveau : l'événement de ce fichier est déjà au calendrier.":
    "Nothing new: the event of this file is already in the calendar.",
  "Rien de nouveau : les {n} événements de ce fichier sont déjà au calendrier.":
    "Nothing new: the {n} events of this file are already in the calendar.",
  "{n} événement importé.": "{n} event imported.",
  "{n} événements importés.": "{n} events imported.",
  "{n} marqué comme épreuve.": "{n} marked as an exam.",
  "{n} marqués comme épreuves.": "{n} marked as exams.",
  "{n} typé automatiquement d'après son intitulé.": "{n} typed automatically from its title.",
  "{n} typés automatiquement d'après leur intitulé.": "{n} typed automatically from their titles.",
  "{n} rattaché à une matière.": "{n} linked to a subject.",
  "{n} rattachés à une matière.": "{n} linked to a subject.",
  "{n} déjà présent, ignoré.": "{n} already there, skipped.",
  "{n} déjà présents, ignorés.": "{n} already there, skipped.",
  "{n} événement annulé, non importé.": "{n} cancelled event, not imported.",
  "{n} événements annulés, non importés.": "{n} cancelled events, not imported.",
  "{n} événement sans date ou sans titre, ignoré.": "{n} event without date or title, skipped.",
  "{n} événements sans date ou sans titre, ignorés.": "{n} events without date or title, skipped.",
  "{n} événement illisible, ignoré.": "{n} unreadable event, skipped.",
  "{n} événements illisibles, ignorés.": "{n} unreadable events, skipped.",
  "{n} événement au-delà de la limite du fichier, ignoré.": "{n} event past the file's limit, skipped.",
  "{n} événements au-delà de la limite du fichier, ignorés.": "{n} events past the file's limit, skipped.",
  "{n} série sans fin, importée sur les {mois} prochains mois.":
    "{n} series without end, imported over the next {mois} months.",
  "{n} séries sans fin, importées sur les {mois} prochains mois.":
    "{n} series without end, imported over the next {mois} months.",
  "{n} série arrêtée à {max} occurrences.": "{n} series stopped at {max} occurrences.",
  "{n} séries arrêtées à {max} occurrences.": "{n} series stopped at {max} occurrences.",
  "Fuseau horaire inconnu, lu à l'heure de cet appareil : {fuseaux}.":
    "Unknown time zone, read as this device's time: {fuseaux}.",
  "Import impossible : {erreur}": "Import failed: {erreur}",
  "fichier trop volumineux": "file too large",
};
