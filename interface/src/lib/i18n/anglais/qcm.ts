// English for the MCQ series, sittings and copies.

export const qcm: Record<string, string> = {
  "Non traitée": "Not reached",
  "Passée sans réponse": "Skipped, no answer",
  Juste: "Right",
  Fausse: "Wrong",
  Partielle: "Partial",
  "{signe}{v} pt": "{signe}{v} pt",
  "{signe}{v} pts": "{signe}{v} pts",
  "Annulée : une proposition indispensable n'est pas cochée.":
    "Cancelled: an indispensable option is not ticked.",
  "Annulée : une proposition inacceptable est cochée.": "Cancelled: an unacceptable option is ticked.",
  "{justes} bonnes réponses sur {attendues} attendues.":
    "{justes} right answers out of {attendues} expected.",
  "{justes} bonnes réponses sur {attendues} attendue.": "{justes} right answers out of {attendues} expected.",
  "{justes} bonne réponse sur {attendues} attendues.": "{justes} right answer out of {attendues} expected.",
  "{justes} bonne réponse sur {attendues} attendue.": "{justes} right answer out of {attendues} expected.",
  "Aucune discordance.": "No discordance.",
  "{n} discordance (0 : 1 pt, 1 : 0,5, 2 : 0,2, 3 et plus : 0).":
    "{n} discordance (0: 1 pt, 1: 0.5, 2: 0.2, 3 or more: 0).",
  "{n} discordances (0 : 1 pt, 1 : 0,5, 2 : 0,2, 3 et plus : 0).":
    "{n} discordances (0: 1 pt, 1: 0.5, 2: 0.2, 3 or more: 0).",
  "{n} question atteinte sur {total}": "{n} question reached out of {total}",
  "{n} questions atteintes sur {total}": "{n} questions reached out of {total}",
  "cette épreuve n'a aucune question prête : il n'y a rien à envoyer":
    "this test has no ready question: there is nothing to send",
  "épreuve introuvable": "test not found",
  "question sans énoncé": "question without a prompt",
  "moins de deux propositions": "fewer than two options",
  "aucune bonne réponse indiquée": "no right answer given",
  "{nom} n'est pas un fichier d'épreuve lisible (JSON attendu)":
    "{nom} is not a readable test file (JSON expected)",
  "ce fichier n'est pas une épreuve Orbilane": "this file is not an Orbilane test",
  "épreuve créée par une version plus récente de Orbilane (v{version})":
    "test created by a newer version of Orbilane (v{version})",
  Épreuve: "Test",
  "Épreuve importée": "Imported test",
  "aucune question exploitable dans ce fichier": "no usable question in this file",
};
