// The files that travel with a document's file when it moves: everything
// else in its own folder, or, in a shared folder, its working files.

import { vaultList, vaultMove, vaultExists } from "../../hote/commandesHote";
import { nomsDeTravail, PREFIXE_ANNOTE } from "./fichiersDeTravail";
import { dossierDe, nomDuFichier, tigeDe } from "./tiges";

export function renommerCompagnon(nom: string, ancienneTige: string, nouvelleTige: string): string {
  if (ancienneTige === nouvelleTige) return nom;
  if (nom.startsWith(ancienneTige)) return nouvelleTige + nom.slice(ancienneTige.length);
  const annote = PREFIXE_ANNOTE + ancienneTige;
  if (nom.startsWith(annote)) return PREFIXE_ANNOTE + nouvelleTige + nom.slice(annote.length);
  return nom.replace(ancienneTige, nouvelleTige);
}

// `autres`: the paths mapped to other documents. Their files, and the
// working files of their stems, stay where they are even in this
// document's folder.
export async function deplacerCompagnons(
  ancien: string,
  nouveau: string,
  autres: ReadonlySet<string>,
): Promise<number> {
  const ancienDossier = dossierDe(ancien);
  const ancienneTige = tigeDe(nomDuFichier(ancien));
  const nouveauDossier = dossierDe(nouveau);
  const nouvelleTige = tigeDe(nomDuFichier(nouveau));
  if (ancienDossier === nouveauDossier && ancienneTige === nouvelleTige) return 0;

  let noms: string[];
  if (nomDuFichier(ancienDossier) === ancienneTige) {
    const voisins = [...autres].filter((rel) => dossierDe(rel) === ancienDossier);
    const aux = new Set([
      ...voisins.map(nomDuFichier),
      ...voisins.flatMap((rel) => nomsDeTravail(tigeDe(nomDuFichier(rel)))),
    ]);
    noms = (await vaultList(ancienDossier))
      .filter((entree) => !entree.isDir && !aux.has(entree.name))
      .map((entree) => entree.name);
  } else {
    noms = [];
    for (const nom of nomsDeTravail(ancienneTige))
      if (await vaultExists(`${ancienDossier}/${nom}`)) noms.push(nom);
  }

  let deplaces = 0;
  for (const nom of noms) {
    const depuis = `${ancienDossier}/${nom}`;
    const vers = `${nouveauDossier}/${renommerCompagnon(nom, ancienneTige, nouvelleTige)}`;
    try {
      await vaultMove(depuis, vers);
      deplaces++;
    } catch (raison) {
      console.warn("[docs] compagnon non déplacé", depuis, vers, raison);
    }
  }
  return deplaces;
}
