// English for the course library and documents. Entries join as those screens are written.

export const bibliotheque: Record<string, string> = {
  "chemin hors du dossier des cours": "path outside the course folder",
  "Ce document n'est pas sur cet ordinateur.": "This document is not on this computer.",
  "Ce poly vient de ton autre appareil et son fichier n'est pas encore arrivé par iCloud. Il apparaîtra tout seul dès qu'il sera envoyé : si ça dure, l'espace iCloud est peut-être plein (Orbilane te le signale sur l'autre appareil).":
    "This handout comes from your other device and its file has not arrived through iCloud yet. It will appear on its own as soon as it is sent: if it takes a while, your iCloud storage may be full (Orbilane tells you on the other device).",
  "« {} » est dans ton iCloud mais n'a pas encore été téléchargé sur cet appareil. Vérifie ta connexion, puis réessaie.":
    "“{}” is in your iCloud but has not been downloaded to this device yet. Check your connection, then try again.",
};
