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
};
