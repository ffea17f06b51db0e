// The two faces of one card, as HTML still holding media keys and TeX.

import { remplacerDeletions } from "./cloze";
import { decoderEntites } from "./entites";
import { clozeNumbers } from "./templates";
import { lireChamps, texteChamp } from "./types";
import { aTraduire } from "../../src/lib/i18n/traduire";

export interface CardFaces {
  front: string;
  back: string;
}

function facesCloze(texte: string, index: number): CardFaces {
  const numeros = clozeNumbers(texte);
  if (numeros.length === 0) return { front: texte, back: texte };
  const teste = numeros[index] ?? numeros[0];
  const front = remplacerDeletions(texte, (d) => {
    const classe = d.numero === teste ? "cloze-blank active" : "cloze-blank sibling";
    return `<span class="${classe}">${d.indice ?? "…"}</span>`;
  });
  const back = remplacerDeletions(texte, (d) =>
    d.numero === teste ? `<span class="cloze-answer">${d.reponse}</span>` : d.reponse,
  );
  return { front, back };
}

export function cardFaces(type: unknown, fields: unknown, templateIndex: number): CardFaces {
  const champs = lireChamps(fields);
  const front = texteChamp(champs, "front");
  const back = texteChamp(champs, "back");
  switch (type) {
    case "cloze":
      return facesCloze(texteChamp(champs, "text") ?? "", templateIndex);
    case "basic_reversed":
      return templateIndex === 1
        ? { front: back ?? "", back: front ?? "" }
        : { front: front ?? "", back: back ?? "" };
    case "latex": {
      const latex = texteChamp(champs, "latex") ?? "";
      return { front: front ?? latex, back: back ?? latex };
    }
    case "image_occlusion":
      return { front: "", back: "" };
    default:
      return { front: front ?? "", back: back ?? "" };
  }
}

// The card's name in the deck browser, as a French text to translate and
// its values: cloze cards are named after their cloze number, not their rank.
export function titreDeCarte(
  type: unknown,
  fields: unknown,
  templateIndex: number,
): { modele: string; n?: number } {
  if (type === "cloze") {
    const numeros = clozeNumbers(lireChamps(fields).text);
    const numero = numeros[templateIndex] ?? numeros[0];
    return numero === undefined
      ? { modele: aTraduire("La carte") }
      : { modele: aTraduire("Trou {n}"), n: numero };
  }
  if (type === "basic_reversed")
    return { modele: templateIndex === 1 ? aTraduire("Verso → recto") : aTraduire("Recto → verso") };
  return { modele: aTraduire("La carte") };
}

// The same name, in French.
export function cardTitle(type: unknown, fields: unknown, templateIndex: number): string {
  const { modele, n } = titreDeCarte(type, fields, templateIndex);
  return n === undefined ? modele : modele.replace("{n}", String(n));
}

// The answer a "basic" note with `typein` expects: the text of its back.
export function expectedTypeIn(type: unknown, fields: unknown): string | undefined {
  const champs = lireChamps(fields);
  if (type !== "basic" || champs.typein !== true) return undefined;
  return decoderEntites((texteChamp(champs, "back") ?? "").replace(/<[^>]*>/g, "")).trim();
}
