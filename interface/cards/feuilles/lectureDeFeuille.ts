// A text sheet (CSV, TSV or plain text, one card per line) read by hand into
// a parsed deck of "basic" and "cloze" notes. Spreadsheets and AI assistants
// write these files loosely, so the rules below are forgiving and fixed:
// the separator is guessed from the first line, quotes only mean something
// with ";" and ",", and a header is recognised by its column names.

import { aTraduire } from "../../src/lib/i18n/traduire";
import type { DeckLu, NoteLue } from "../fichiers/deckLu";
import { NOM_PAR_DEFAUT_A_L_IMPORT } from "../fichiers/deckLu";
import { champDeLaColonne, champDeLEnTete, type ChampDeFeuille } from "./colonnes";

export const FEUILLE_VIDE = aTraduire("fichier vide : aucune ligne à importer");
export const EN_TETE_SEUL = aTraduire("le fichier n'a qu'une ligne d'en-tête");
export const UNE_SEULE_COLONNE = aTraduire(
  "aucune ligne n'a deux colonnes : vérifiez le séparateur (tabulation, point-virgule ou virgule)",
);

export type Separateur = "\t" | ";" | ",";

const ORDRE_DES_SEPARATEURS: readonly Separateur[] = ["\t", ";", ","];

export function deviner(texte: string): Separateur {
  const premiere = texte.split("\n").find((ligne) => ligne.trim() !== "") ?? "";
  let meilleur: Separateur = "\t";
  let plus = 0;
  for (const separateur of ORDRE_DES_SEPARATEURS) {
    const n = premiere.split(separateur).length - 1;
    if (n > plus) [meilleur, plus] = [separateur, n];
  }
  return meilleur;
}

// A quoted cell that still begins and ends with a quote after reading loses
// them, and its doubled quotes are undone.
function defaireLesGuillemets(cellule: string): string {
  if (cellule.length >= 2 && cellule.startsWith('"') && cellule.endsWith('"'))
    return cellule.slice(1, -1).replace(/""/g, '"');
  return cellule;
}

export function decouper(texte: string, separateur: Separateur): string[][] {
  const lignes: string[][] = [];
  let ligne: string[] = [];
  let cellule = "";
  const guillemets = separateur !== "\t";
  let i = 0;
  const finDeCellule = () => {
    ligne.push(guillemets ? defaireLesGuillemets(cellule) : cellule);
    cellule = "";
  };
  const finDeLigne = () => {
    finDeCellule();
    lignes.push(ligne);
    ligne = [];
  };
  while (i < texte.length) {
    const c = texte[i]!;
    if (guillemets && c === '"' && cellule === "") {
      // A quoted cell: "" stands for one quote, a lone quote ends it.
      i++;
      while (i < texte.length) {
        if (texte[i] === '"') {
          if (texte[i + 1] === '"') {
            cellule += '"';
            i += 2;
            continue;
          }
          i++;
          break;
        }
        cellule += texte[i];
        i++;
      }
      continue;
    }
    if (c === separateur) finDeCellule();
    else if (c === "\n") finDeLigne();
    else cellule += c;
    i++;
  }
  if (cellule !== "" || ligne.length > 0) finDeLigne();
  return lignes.filter((cellules) => cellules.some((c) => c.trim() !== ""));
}

const TROU = /\{\{c\d+::/;

const BALISES = "br|b|i|u|em|strong|span|div|p|sub|sup|ul|ol|li|table|tbody|tr|td|th|img|a|code|pre";
// The tag name, then ">" or "/>" or an attribute: "a < b" is no markup.
const BALISE_CONNUE = new RegExp(`</?(?:${BALISES})(?:\\s*/?>|\\s+[^\\s<>/=]+)`, "i");

export function estDuHtml(cellule: string): boolean {
  return BALISE_CONNUE.test(cellule);
}

function enHtml(cellule: string): string {
  if (estDuHtml(cellule)) return cellule;
  return cellule.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;").replace(/\n/g, "<br>");
}

function enTeteDe(premiere: readonly string[]): (ChampDeFeuille | undefined)[] | null {
  if (premiere.length < 2) return null;
  const [a, b] = [champDeLEnTete(premiere[0]!), champDeLEnTete(premiere[1]!)];
  if (a === undefined || b === undefined || a === b) return null;
  return premiere.map(champDeLEnTete);
}

export function nomDuDeck(nomDeFichier: string): string {
  const dernier = nomDeFichier.split(/[/\\]/).pop() ?? "";
  const nom = dernier.replace(/\.(csv|tsv|txt)$/i, "").trim();
  return nom === "" ? NOM_PAR_DEFAUT_A_L_IMPORT : nom;
}

function noteDeLaLigne(
  cellules: readonly string[],
  champs: readonly (ChampDeFeuille | undefined)[],
): NoteLue {
  const valeurs = new Map<ChampDeFeuille, string>();
  let tags: string[] = [];
  cellules.forEach((brute, position) => {
    const champ = champs[position];
    const cellule = brute.trim();
    if (champ === undefined || cellule === "") return;
    if (champ === "tags") {
      tags = [...tags, ...cellule.split(/[,;\s]+/).filter((t) => t !== "")];
      return;
    }
    const html = enHtml(cellule);
    const avant = valeurs.get(champ);
    valeurs.set(champ, avant === undefined ? html : `${avant}<br>${html}`);
  });
  const seule = cellules.filter((c) => c.trim() !== "").length === 1;
  const candidat = valeurs.get("text") ?? (seule ? valeurs.get("front") : undefined);
  if (candidat !== undefined && TROU.test(candidat))
    return { type: "cloze", fields: { text: candidat }, tags, scheduling: null };
  const fields: Record<string, unknown> = {};
  for (const [champ, valeur] of valeurs) if (champ !== "text") fields[champ] = valeur;
  const texte = valeurs.get("text");
  if (texte !== undefined && fields.front === undefined) fields.front = texte;
  return { type: "basic", fields, tags, scheduling: null };
}

// Sheets carry no images: each one they refer to is missing.
function imagesDe(notes: readonly NoteLue[]): string[] {
  const manquantes: string[] = [];
  for (const note of notes)
    for (const valeur of Object.values(note.fields))
      if (typeof valeur === "string")
        for (const [balise] of valeur.matchAll(/<img\b[^>]*>?/gi))
          manquantes.push(/\ssrc\s*=\s*["']?([^"'\s>]+)/i.exec(balise)?.[1] ?? "image");
  return manquantes;
}

export function readSheet(contenu: string, nomDeFichier: string): DeckLu {
  const texte = contenu.replace(/^\uFEFF/, "").replace(/\r\n?/g, "\n");
  let lignes = decouper(texte, deviner(texte));
  if (lignes.length === 0) throw new Error(FEUILLE_VIDE);
  const enTete = enTeteDe(lignes[0]!);
  if (enTete !== null) {
    lignes = lignes.slice(1);
    if (lignes.length === 0) throw new Error(EN_TETE_SEUL);
  }
  const deuxColonnes = lignes.some((l) => (l[1] ?? "").trim() !== "");
  if (!deuxColonnes && !lignes.some((l) => l.some((c) => TROU.test(c)))) throw new Error(UNE_SEULE_COLONNE);
  const notes = lignes.map((cellules) =>
    noteDeLaLigne(cellules, enTete ?? cellules.map((_, position) => champDeLaColonne(position))),
  );
  return {
    name: nomDuDeck(nomDeFichier),
    notes,
    media: new Map(),
    mediaManquants: imagesDe(notes),
    source: "texte",
  };
}
