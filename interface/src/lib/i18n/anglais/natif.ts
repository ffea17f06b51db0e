// English for the native host's failure texts (and the host façade's own).
// Host texts are a French head, often followed by " : " and a detail that
// stays as written (a path, a system message).

export const natif: Record<string, string> = {
  "vault non ouvert": "vault not open",
  "message invalide": "invalid message",
  "chemin absolu refusé": "absolute path refused",
  "remontée de dossier refusée": "going up out of the folder refused",
  "chemin hors du dossier scanné": "path outside the scanned folder",
  "fichier introuvable": "file not found",
  "dossier introuvable": "folder not found",
  "dossier personnel introuvable": "home folder not found",
  "dossier d'accueil introuvable": "destination folder not found",
  "impossible de trouver un nom libre": "could not find a free name",
  "décompression zstd échouée": "zstd decompression failed",
  "réglages SQLite refusés": "SQLite settings refused",
  "la base est occupée, réessaie dans un instant": "the database is busy, try again in a moment",
  "copie de la base impossible": "the database could not be copied",
  "emplacement de coffre incomplet": "incomplete vault location",
  "reprise de la base posée dans iCloud impossible": "the database placed in iCloud could not be taken back",
  "la reprise d'un ancien dossier n'existe que sur Android":
    "taking over an old folder only exists on Android",
  "signet refusé par le système": "bookmark refused by the system",
  "déplacement impossible": "move impossible",
  "c'est déjà le dossier utilisé": "that is already the folder in use",
  "c'est déjà le nom et l'emplacement actuels": "that is already the current name and place",
  "il faut un nom de dossier": "a folder name is needed",
  "le coffre n'a pas de dossier parent": "the vault has no parent folder",
  "le coffre n'a pas de nom de dossier": "the vault has no folder name",
  "le nouveau dossier ne peut pas être à l'intérieur de l'actuel":
    "the new folder cannot be inside the current one",
  "le nouveau dossier ne peut pas contenir l'actuel": "the new folder cannot contain the current one",
  "le nouvel emplacement ne peut pas être à l'intérieur du dossier déplacé":
    "the new place cannot be inside the folder being moved",
  "tes cours sont dans iCloud": "your courses are in iCloud",
  "ce dossier est dans iCloud Drive. Pour mettre tes cours dans iCloud, passe par le bouton « Mettre mes cours dans iCloud »":
    "this folder is in iCloud Drive. To put your courses in iCloud, use the “Put my courses in iCloud” button",
  "ce dossier contient déjà un coffre Orbilane. Choisis un dossier vide ou neuf":
    "this folder already holds an Orbilane vault. Choose an empty or new folder",
  "choix de dossier indisponible": "folder picker unavailable",
  "choix de dossier indisponible dans le navigateur": "folder picker unavailable in the browser",
  "ouverture refusée hors du coffre": "opening refused outside the vault",
  "adresse refusée": "address refused",
  "fenêtre refusée": "window refused",
  "adresse de fenêtre refusée": "window address refused",
  "fenêtres secondaires indisponibles": "secondary windows unavailable",
  "fenêtres secondaires indisponibles dans le navigateur": "secondary windows unavailable in the browser",
  "fichier hors de portée": "file out of reach",
  "affichage de fichiers indisponible": "file display unavailable",
  "chemin absolu attendu": "absolute path expected",
  "mise de côté de l'ancienne base impossible": "the old database could not be set aside",
  "iCloud n'est pas disponible": "iCloud is not available",
  "iCloud n'est pas disponible. Vérifie que tu es connecté à iCloud et qu'iCloud Drive est activé pour Orbilane (Réglages > ton nom > iCloud).":
    "iCloud is not available. Check that you are signed in to iCloud and that iCloud Drive is on for Orbilane (Settings > your name > iCloud).",
  "le fil principal n'a pas répondu à temps": "the main thread did not answer in time",
  "journal trop volumineux": "journal too large",
  "mémoire insuffisante pour décompresser": "not enough memory to decompress",
  "trame zstd tronquée": "truncated zstd frame",
  "nom de journal refusé": "journal name refused",
  "hôte indisponible": "host unavailable",
  "hôte injoignable": "host unreachable",
  "réponse illisible de l'hôte": "unreadable answer from the host",
};
