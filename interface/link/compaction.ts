// Compaction: once this device's journal holds too many files, rewrite it as
// one operation per key, the one every device would keep.

import { cleDOperation, lEmporte } from "./fusion";
import type { NoyauLien } from "./noyau";
import type { Operation } from "./operations";
import { lirePaquet, NOM_PRESENCE } from "./paquets";

export async function compacter(noyau: NoyauLien): Promise<number> {
  if (noyau.estFenetreSecondaire) return 0;
  const journaux = await noyau.transport.lister();
  const fichiers = (journaux.find((j) => j.appareil === noyau.moi.id)?.fichiers ?? []).filter(
    (f) => f.pret && f.nom !== NOM_PRESENCE,
  );
  if (fichiers.length <= noyau.seuilCompaction) return 0;

  const gardees = new Map<string, Operation>();
  const anciens: string[] = [];
  for (const fichier of fichiers) {
    const lecture = lirePaquet(await noyau.transport.lire(noyau.moi.id, fichier.nom));
    // An unreadable file of our own stops the compaction: deleting it would
    // lose whatever it holds.
    if (lecture.genre === "illisible") throw new Error(`paquet illisible : ${fichier.nom}`);
    // A packet of another format version is left as it is.
    if (lecture.genre === "autre-version") continue;
    const { ops, inconnues } = noyau.admettre(lecture.ops);
    // Written here by a later version of the program before this one came
    // back: rewriting the journal would drop what this version cannot read.
    if (inconnues > 0) throw new Error(`paquet d'une version ultérieure : ${fichier.nom}`);
    for (const op of ops) {
      const cle = cleDOperation(op);
      const avant = gardees.get(cle);
      // At equal standing the later file wins.
      if (avant === undefined || lEmporte(op, avant) !== avant) gardees.set(cle, op);
    }
    anciens.push(fichier.nom);
  }
  await noyau.ecrirePaquets([...gardees.values()]);
  return noyau.transport.supprimer(noyau.moi.id, anciens);
}
