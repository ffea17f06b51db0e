// English for deck files, their sharing and import, and text sheets.

export const fichiersDeDecks: Record<string, string> = {
  "Importer un deck": "Import a deck",
  "Générer des flashcards": "Generate flashcards",
  "avec une IA": "with an AI",
  "Fichier de deck à importer": "Deck file to import",
  "Partager le deck": "Share the deck",
  "images comprises": "images included",
  "Import de deck": "Deck import",
  "Lecture de {nom}…": "Reading {nom}…",
  "Écriture des cartes ({fait} / {total})…": "Writing the cards ({fait} / {total})…",
  "{nom} importé": "{nom} imported",
  "{n} média": "{n} media file",
  "{n} médias": "{n} media files",
  "progression reprise : {n} carte déjà étudiée, {revisions}":
    "progress kept: {n} card already studied, {revisions}",
  "progression reprise : {n} cartes déjà étudiées, {revisions}":
    "progress kept: {n} cards already studied, {revisions}",
  "{n} révision dans l'historique": "{n} review in the history",
  "{n} révisions dans l'historique": "{n} reviews in the history",
  "Ce fichier contenait des échéances. Si ce ne sont pas les tiennes (un deck reçu d'un camarade),":
    "This file held due dates. If they are not yours (a deck from a classmate),",
  "repartir de zéro": "start from scratch",
  "Ranger dans": "File under",
  "{n} image manque dans ce fichier.": "{n} image is missing from this file.",
  "{n} images manquent dans ce fichier.": "{n} images are missing from this file.",
  "Ce deck a été envoyé sans ses images (un {json} seul les laisse derrière lui). Demande à son auteur de le repartager depuis le menu « ⋯ » de sa vignette : il obtiendra un fichier {zip} qui les contient.":
    "This deck was sent without its images (a {json} alone leaves them behind). Ask its author to share it again from the “⋯” menu of its tile: they will get a {zip} file that holds them.",
  "Notes écartées :": "Notes left out:",
  "Partage de deck": "Deck sharing",
  "Préparation de {nom}, images comprises…": "Preparing {nom}, images included…",
  "{fichier} prêt à envoyer": "{fichier} ready to send",
  "{n} image dans le fichier": "{n} image in the file",
  "{n} images dans le fichier": "{n} images in the file",
  "aucune image à joindre": "no image to attach",
  "un seul fichier à joindre : le camarade l'importe tel quel":
    "one single file to attach: your classmate imports it as it is",
  "Enregistrer ou envoyer le fichier": "Save or send the file",
  "Envoyé au système.": "Handed to the system.",
  "Téléchargé.": "Downloaded.",
  "Images absentes de cet ordinateur, donc pas dans le fichier :":
    "Images missing from this computer, so not in the file:",
  "Générer des flashcards avec une IA": "Generate flashcards with an AI",
  "Avec Claude, ChatGPT ou l'IA de ton choix, à partir de ton poly. Orbilane n'envoie rien : tout se passe dans l'outil que tu utilises.":
    "With Claude, ChatGPT or the AI of your choice, from your handout. Orbilane sends nothing: everything happens in the tool you use.",
  "Copie la consigne ci-dessous.": "Copy the instruction below.",
  "Dans l'IA, joins le PDF du cours et colle la consigne.":
    "In the AI, attach the course PDF and paste the instruction.",
  "Télécharge {fichier} qu'elle te rend, puis importe-le ici.":
    "Download {fichier} it gives you back, then import it here.",
  "un fichier .tsv": "a .tsv file",
  "Consigne à copier": "Instruction to copy",
  "Copier la consigne": "Copy the instruction",
  Copiée: "Copied",
  "Copie refusée : sélectionne le texte et copie-le à la main.":
    "Copy refused: select the text and copy it by hand.",
  "Importer le fichier": "Import the file",
  "{n} deck dans le dossier {dossier} n'est pas encore dans l'app":
    "{n} deck in the {dossier} folder is not in the app yet",
  "{n} decks dans le dossier {dossier} ne sont pas encore dans l'app":
    "{n} decks in the {dossier} folder are not in the app yet",
  Voir: "See",
  "Plus tard": "Later",
  "Decks du dossier": "Decks of the folder",
  "Chaque deck va dans la matière que désigne son dossier, comme un poly : les matières et groupes manquants seront créés (marqués {nouveau}). Change la destination d'un deck si elle ne te va pas.":
    "Each deck goes to the subject its folder names, like a handout: missing subjects and groups will be created (marked {nouveau}). Change a deck's destination if it does not suit you.",
  nouveau: "new",
  "Destination de {nom}": "Destination of {nom}",
  "Importer ({n})": "Import ({n})",
  "Import ({fait} / {total})…": "Import ({fait} / {total})…",
  "{n} deck importé": "{n} deck imported",
  "{n} decks importés": "{n} decks imported",
  "Deck importé": "Imported deck",
  "un paquet porte déjà ce nom": "a deck already has this name",
  "fichier vide : aucune ligne à importer": "empty file: no line to import",
  "fichier vide": "empty file",
  "le fichier n'a qu'une ligne d'en-tête": "the file has only a header line",
  "aucune ligne n'a deux colonnes : vérifiez le séparateur (tabulation, point-virgule ou virgule)":
    "no line has two columns: check the separator (tab, semicolon or comma)",
  "aucune ligne n'a deux colonnes": "no line has two columns",
  "ce fichier n'est pas un deck Orbilane": "this file is not an Orbilane deck",
  "deck créé par une version plus récente de Orbilane (v{})":
    "deck made by a newer version of Orbilane (v{})",
  "archive sans deck.json": "archive without deck.json",
  "c'est un fichier de progression : ouvre-le avec « Importer » dans les flashcards":
    "this is a progress file: open it with “Import” in the flashcards",
  "c'est un fichier de progression": "this is a progress file",
  "archive trop volumineuse pour être importée": "archive too large to be imported",
  "archive illisible": "unreadable archive",
  "archive refusée : un de ses chemins sort de son dossier":
    "archive refused: one of its paths leaves its folder",
  "archive refusée": "archive refused",
  "dossier {}/ illisible : {}": "folder {}/ unreadable: {}",
  "fichier trop volumineux": "file too large",
  "format non reconnu": "unknown format",
  "format non reconnu : {} (attendu .zip, .json, .csv, .tsv ou .txt)":
    "unknown format: {} (expected .zip, .json, .csv, .tsv or .txt)",
  "deck introuvable": "deck not found",
  "ce deck n'a aucune carte : il n'y a rien à partager": "this deck has no card: there is nothing to share",
  "ce deck n'a aucune carte": "this deck has no card",
  "cloze sans texte": "cloze without text",
  "cloze sans aucun trou {{c1::…}}": "cloze without any hole {{c1::…}}",
  "occlusion d'Anki 23.10 en pixels (réenregistre-la dans un Anki récent)":
    "Anki 23.10 occlusion in pixels (save it again in a recent Anki)",
  "occlusion sans masque": "occlusion without mask",
  "occlusion sans image": "occlusion without image",
  "carte sans recto": "card without front",
  "type de carte inconnu ({})": "unknown card type ({})",
  // The instruction for an outside AI assistant.
  [`Tu es un enseignant qui prépare des flashcards de révision à partir du cours joint (PDF).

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
- réponds dans la langue du cours.`]:
    `You are a teacher preparing review flashcards from the attached course (PDF).

Cover all the important content of the course, without inventing anything: one idea per card.

Give me a file to download (do not paste the content into the chat), in this format:
- a tab-separated text file named after the course title, with the extension .tsv (example: Renal physiology.tsv);
- first line exactly: recto<TAB>verso<TAB>texte<TAB>remarque<TAB>tags (tabs, not the letters <TAB>);
- then one line per card, with five cells:
  - question card: the question in "recto", the answer in "verso", "texte" empty;
  - cloze card: "recto" and "verso" empty, the sentence in "texte" with the holes written {{c1::…}}, {{c2::…}};
  - "remarque" is optional;
  - "tags" holds one or two keywords without spaces, separated by a comma (example: kidney,filtration);
- no tab or line break inside a cell (write <br> for a line break), no quotes around cells, no numbering, no empty line.

Content rules:
- short and precise questions;
- complete but concise answers;
- keep the figures, units and exact terms of the course;
- answer in the language of the course.`,
};
