// English for the application shell: start screens, layout, badges,
// windows, device names.

export const lib: Record<string, string> = {
  "Chargement…": "Loading…",
  "Oups, une erreur est survenue": "Oops, something went wrong",
  Recharger: "Reload",
  "Passer en clair": "Switch to light",
  "Passer en sombre": "Switch to dark",
  Clair: "Light",
  Sombre: "Dark",
  "cet ordinateur": "this computer",
  "cet iPad": "this iPad",
  "cette tablette": "this tablet",
  "cet appareil": "this device",
  Navigation: "Navigation",
  "Tableau de bord": "Dashboard",
  "Disque local inaccessible": "Local disk unavailable",
  "Écriture locale impossible : {erreur}. Vérifie que le dossier Orbilane est bien accessible.":
    "Local write failed: {erreur}. Check that the Orbilane folder is reachable.",
  "« {titre} » a été modifié hors de l'app — c'est pris en compte.":
    "“{titre}” was changed outside the app — that's taken into account.",
  "{n} documents modifiés hors de l'app — c'est pris en compte.":
    "{n} documents changed outside the app — that's taken into account.",
  "Ouvrir cet écran dans une autre fenêtre": "Open this screen in another window",
  "La fenêtre n'a pas pu s'ouvrir (bloquée par le navigateur ?)":
    "The window couldn't open (blocked by the browser?)",
  "Tourne ton iPad": "Turn your iPad",
  "Le portrait reste ouvert là où il sert vraiment : la lecture d'un cours dans l'atelier.":
    "Portrait stays available where it really helps: reading a course in the workshop.",

  // Vault set-up screen
  "Où ranger tes cours ?": "Where should your courses go?",
  "Orbilane garde tout sur ton disque : la base de révision, tes polys et tes decks. Tu peux réviser, créer des cartes et lire tes documents sans connexion.":
    "Orbilane keeps everything on your disk: the revision database, your handouts and your decks. You can review, make cards and read your documents offline.",
  "Choisir le dossier": "Choose the folder",
  "Choisir le dossier Orbilane": "Choose the Orbilane folder",
  "Préparation…": "Preparing…",
  "Le dossier contiendra {db}, {cours} et {decks}. Tu pourras le sauvegarder ou le déplacer comme n'importe quel dossier.":
    "The folder will hold {db}, {cours} and {decks}. You can back it up or move it like any other folder.",
  "Tu utilisais {ancien} ? Choisis ton dossier {dossier} existant : tout y est repris tel quel, rien n'est effacé ni renommé.":
    "Used {ancien} before? Choose your existing {dossier} folder: everything in it is taken over as is, nothing is deleted or renamed.",
  "dossier inutilisable": "unusable folder",

  // Page of the loopback shell without its token
  "Page non reliée à Orbilane": "Page not connected to Orbilane",
  "Ouvre l'adresse qu'Orbilane a affichée à son lancement : elle contient la clé qui relie cette page au programme.":
    "Open the address Orbilane printed when it started: it holds the key that connects this page to the program.",
  "Tes cours ne sont pas touchés : ils restent dans ton dossier Orbilane.":
    "Your courses are untouched: they stay in your Orbilane folder.",

  // Store error screen
  "Base locale inaccessible": "Local database unavailable",
  Réessayer: "Try again",
  "Retrouver mon dossier": "Find my folder",
  "Tes cours ne sont pas dans l'application : ils sont dans ton dossier Orbilane, sur le disque. Le désigner ici suffit à tout retrouver.":
    "Your courses aren't inside the app: they're in your Orbilane folder, on the disk. Pointing at it here is enough to find everything again.",
  // Local store and device link
  "Un autre onglet Orbilane bloque la mise à jour de la base locale : ferme-le puis recharge.":
    "Another Orbilane tab is blocking the local database update: close it, then reload.",
  "Changement d'un autre appareil refusé : le coffre auquel il était destiné n'est plus ouvert.":
    "Change from another device refused: the vault it was meant for is no longer open.",
  "Des lignes modifiées n'ont pas atteint la base locale : ce qui devait les suivre n'a pas été enregistré.":
    "Some changed rows did not reach the local database: what was to follow them was not saved.",
  "semestre sans année": "semester without a year",
  "matière sans semestre": "subject without a semester",
  "chapitre sans matière": "chapter without a subject",
  semestre: "semester",
  matière: "subject",
  chapitre: "chapter",
  aperçu: "preview",
  "l'aperçu n'écrit rien dans iCloud": "the preview writes nothing to iCloud",
};
