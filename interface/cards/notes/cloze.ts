// Cloze deletions: "{{c" N "::" answer ["::" hint] "}}" with N a positive
// integer, matched lazily from "{{c" to the first "}}", without nesting.

export interface Deletion {
  numero: number;
  reponse: string;
  indice: string | undefined;
}

const DELETION = /\{\{c(0*[1-9]\d*)::([\s\S]*?)\}\}/g;

function lireDeletion(numero: string, contenu: string): Deletion {
  const separation = contenu.indexOf("::");
  if (separation < 0) return { numero: Number(numero), reponse: contenu, indice: undefined };
  return {
    numero: Number(numero),
    reponse: contenu.slice(0, separation),
    indice: contenu.slice(separation + 2),
  };
}

export function remplacerDeletions(texte: string, rendre: (deletion: Deletion) => string): string {
  return texte.replace(DELETION, (_, numero: string, contenu: string) =>
    rendre(lireDeletion(numero, contenu)),
  );
}
