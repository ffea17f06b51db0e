// Pulling: read the other devices' new packets and merge them in.

import { empreinteDuCatalogue } from "./controle";
import { CLE_LUS, CLE_REPORTES } from "./fenetres";
import { fusionnerPaquet } from "./fusion";
import { appliquerEntrees, META_JOURNALISEES } from "./metaJournalisee";
import type { NoyauLien } from "./noyau";
import { journaliser } from "./noyau";
import type { Presence, ValeurJson } from "./operations";
import type { FichierJournal } from "./contrats";
import {
  enTelechargement,
  lirePaquet,
  lirePresence,
  NOM_PRESENCE,
  textePresence,
  type LecturePaquet,
} from "./paquets";
import { isoDe } from "./versions";

export const PAQUETS_ENTRE_SAUVEGARDES = 20;
export const INTERVALLE_PRESENCE_MS = 600_000;

export interface BilanTirage {
  // Row writes and meta entries that took effect.
  appliquees: number;
  // Packets applied.
  lus: number;
  // Packets not yet fully present.
  enAttente: number;
  // Packets that could not be read or parsed.
  illisibles: number;
  // Operations refused by the checks on received packets.
  invalides: number;
  // Operations naming what only a later version of the program knows: their
  // packets are read again once the program is updated.
  inconnues: number;
  appareils: Presence[];
}

export function bilanVide(): BilanTirage {
  return { appliquees: 0, lus: 0, enAttente: 0, illisibles: 0, invalides: 0, inconnues: 0, appareils: [] };
}

function lireMarques(valeur: ValeurJson | undefined): Map<string, string[]> {
  const marques = new Map<string, string[]>();
  if (valeur === null || typeof valeur !== "object" || Array.isArray(valeur)) return marques;
  for (const [appareil, noms] of Object.entries(valeur)) {
    if (Array.isArray(noms))
      marques.set(
        appareil,
        noms.filter((n): n is string => typeof n === "string"),
      );
  }
  return marques;
}

// Packets held back under another catalogue are read again: the program was
// updated since.
function lireReportes(valeur: ValeurJson | undefined, empreinte: string): Map<string, string[]> {
  if (valeur === null || typeof valeur !== "object" || Array.isArray(valeur)) return new Map();
  if (valeur.empreinte !== empreinte) return new Map();
  return lireMarques(valeur.appareils);
}

// Merges one packet's operations; the number that took effect.
export async function fusionnerOperations(
  noyau: NoyauLien,
  brutes: unknown[],
): Promise<{ appliquees: number; invalides: number; inconnues: number }> {
  const { ops, invalides, inconnues } = noyau.admettre(brutes);
  const horloges = await noyau.horloges.charger();
  for (const op of ops) noyau.horloge.observer(op.at);
  const meta = new Map<string, ValeurJson | undefined>();
  for (const op of ops) {
    if (op.t === "meta" && !meta.has(op.cle)) meta.set(op.cle, await noyau.base.getMeta(op.cle));
  }
  await noyau.base.pret?.();
  // From reading the rows to handing the writes over, nothing yields: a local
  // write cannot land in between and be overwritten by an older decision.
  const resultat = fusionnerPaquet(ops, {
    ligne: (table, id) => noyau.base.ligne(table, id),
    horloge: (cle) => horloges.get(cle),
    meta,
  });
  if (resultat.ecritures.length > 0) await noyau.base.appliquer(resultat.ecritures);
  for (const [cle, valeur] of resultat.metas) {
    const genre = META_JOURNALISEES.get(cle);
    const entrees = resultat.entrees.get(cle) ?? [];
    if (noyau.base.modifierMetaBrut && genre) {
      await noyau.base.modifierMetaBrut(cle, (actuelle) => appliquerEntrees(genre, actuelle, entrees));
    } else {
      await noyau.base.setMetaBrut(cle, valeur);
    }
  }
  for (const [cle, t] of resultat.horloges) horloges.lever(cle, t);
  return { appliquees: resultat.appliquees, invalides, inconnues };
}

type LectureDUnPaquet = LecturePaquet | { genre: "en-attente" };

// Never rejects: a failure is one of the outcomes a pull counts.
async function lireUnPaquet(
  noyau: NoyauLien,
  appareil: string,
  fichier: FichierJournal,
): Promise<LectureDUnPaquet> {
  if (!fichier.pret) return { genre: "en-attente" };
  let texte: string;
  try {
    texte = await noyau.transport.lire(appareil, fichier.nom);
  } catch (raison) {
    return enTelechargement(raison) ? { genre: "en-attente" } : { genre: "illisible" };
  }
  return lirePaquet(texte);
}

export class Tirage {
  private presenceEcriteA: number | null = null;

  constructor(private readonly noyau: NoyauLien) {}

  async tirer(): Promise<BilanTirage> {
    const noyau = this.noyau;
    const bilan = bilanVide();
    if (noyau.estFenetreSecondaire) return bilan;
    await noyau.restaurer();
    const journaux = await noyau.transport.lister();
    const marques = lireMarques(await noyau.base.getMeta(CLE_LUS));
    const empreinte = empreinteDuCatalogue(noyau.catalogue);
    const reportesStockes = await noyau.base.getMeta(CLE_REPORTES);
    const reportes = lireReportes(reportesStockes, empreinte);
    await noyau.horloges.rafraichir();

    // Clocks first: read marks saved without the clocks they depend on would
    // skip, after a stop, packets whose deletions were never kept.
    const sauvegarder = async () => {
      await noyau.horloges.sauver();
      await noyau.base.setMetaBrut(CLE_LUS, Object.fromEntries(marques));
      if (reportes.size > 0 || reportesStockes !== undefined)
        await noyau.base.setMetaBrut(CLE_REPORTES, { empreinte, appareils: Object.fromEntries(reportes) });
    };

    let depuisSauvegarde = 0;
    for (const journal of journaux) {
      if (journal.appareil === noyau.moi.id) continue;
      if (journal.fichiers.some((f) => f.nom === NOM_PRESENCE && f.pret)) {
        try {
          const presence = lirePresence(await noyau.transport.lire(journal.appareil, NOM_PRESENCE));
          if (presence) bilan.appareils.push(presence);
        } catch {
          // A presence file is a courtesy; an unreadable one is skipped.
        }
      }
      const listes = new Set(journal.fichiers.map((f) => f.nom));
      const lus = (marques.get(journal.appareil) ?? []).filter((nom) => listes.has(nom));
      const tenus = (reportes.get(journal.appareil) ?? []).filter((nom) => listes.has(nom));
      const dejaLus = new Set([...lus, ...tenus]);
      marques.set(journal.appareil, lus);
      if (tenus.length > 0) reportes.set(journal.appareil, tenus);
      else reportes.delete(journal.appareil);
      const aLire = journal.fichiers.filter((f) => f.nom !== NOM_PRESENCE && !dejaLus.has(f.nom));
      // The next packet is read and parsed while the current one's writes
      // reach the database; merges themselves stay one after the other.
      let suivante = aLire[0] ? lireUnPaquet(noyau, journal.appareil, aLire[0]) : null;
      for (const [rang, fichier] of aLire.entries()) {
        const courante = suivante;
        const apres = aLire[rang + 1];
        suivante = apres ? lireUnPaquet(noyau, journal.appareil, apres) : null;
        const lecture = await courante!;
        if (lecture.genre === "en-attente") {
          bilan.enAttente++;
          continue;
        }
        if (lecture.genre === "illisible") {
          bilan.illisibles++;
          continue;
        }
        if (lecture.genre === "autre-version") continue;
        const { appliquees, invalides, inconnues } = await fusionnerOperations(noyau, lecture.ops);
        if (invalides > 0) {
          journaliser(
            "paquet",
            `${invalides} opération(s) refusée(s) dans ${journal.appareil}/${fichier.nom}`,
          );
        }
        bilan.appliquees += appliquees;
        bilan.invalides += invalides;
        bilan.inconnues += inconnues;
        if (inconnues > 0) {
          // The rest of the packet took effect; the whole of it is read
          // again by the version that knows these operations. Merging is
          // idempotent, so reading its other operations twice changes nothing.
          journaliser(
            "paquet",
            `${inconnues} opération(s) d'une version ultérieure gardée(s) dans ${journal.appareil}/${fichier.nom}`,
          );
          tenus.push(fichier.nom);
          reportes.set(journal.appareil, tenus);
        } else {
          lus.push(fichier.nom);
          bilan.lus++;
        }
        if (++depuisSauvegarde >= PAQUETS_ENTRE_SAUVEGARDES) {
          depuisSauvegarde = 0;
          await sauvegarder();
        }
      }
    }
    await sauvegarder();
    await this.ecrirePresence();
    return bilan;
  }

  private async ecrirePresence(): Promise<void> {
    const noyau = this.noyau;
    if (!noyau.presence) return;
    const maintenant = noyau.maintenant();
    if (this.presenceEcriteA !== null && maintenant - this.presenceEcriteA < INTERVALLE_PRESENCE_MS) return;
    try {
      await noyau.transport.ecrire(noyau.moi.id, NOM_PRESENCE, textePresence(noyau.moi, isoDe(maintenant)));
      this.presenceEcriteA = maintenant;
    } catch (raison) {
      journaliser("présence", raison);
    }
  }
}
