// Preparing the cards of the queue: their images start loading as soon as
// they join it, then their faces are rendered once and kept per card id.
// Until then a card shows with its math rendered and its images unresolved.

import { cardFaces } from "../notes/faces";
import { clesMedia, type ResolveurImage } from "../notes/media";
import { renderCardFace, renderCardFaceSansImages } from "../notes/rendu";
import { texteChamp, type NoteFields } from "../notes/types";
import type { QueueItem } from "../queue/items";

export interface ChampContexte {
  label: string;
  html: string;
}

export interface FacesPreparees {
  front: string;
  back: string;
  extra: string;
  contextes: ChampContexte[];
  // False while the images are not resolved yet.
  complete: boolean;
}

export function champsDeContexte(fields: NoteFields): ChampContexte[] {
  if (!Array.isArray(fields.context)) return [];
  return fields.context
    .filter(
      (c): c is ChampContexte =>
        !!c && typeof c === "object" && typeof (c as { html?: unknown }).html === "string",
    )
    .map((c) => ({ label: typeof c.label === "string" ? c.label : "", html: c.html }));
}

// Every media key the card's note refers to: the occlusion background and
// every keyed image of every text field.
export function clesDImagesDeLaCarte(item: Pick<QueueItem, "fields">): string[] {
  const cles = new Set<string>();
  if (typeof item.fields.imageKey === "string" && item.fields.imageKey !== "") cles.add(item.fields.imageKey);
  const parcourir = (valeur: unknown): void => {
    if (typeof valeur === "string") for (const cle of clesMedia(valeur)) cles.add(cle);
    else if (Array.isArray(valeur)) valeur.forEach(parcourir);
    else if (valeur && typeof valeur === "object") Object.values(valeur).forEach(parcourir);
  };
  parcourir(item.fields);
  return [...cles];
}

function sources(item: QueueItem): {
  front: string;
  back: string;
  extra: string;
  contextes: ChampContexte[];
} {
  const { front, back } = cardFaces(item.noteType, item.fields, item.templateIndex);
  return {
    front,
    back,
    extra: texteChamp(item.fields, "extra") ?? "",
    contextes: champsDeContexte(item.fields),
  };
}

export function facesProvisoires(item: QueueItem): FacesPreparees {
  const s = sources(item);
  return {
    front: renderCardFaceSansImages(s.front),
    back: renderCardFaceSansImages(s.back),
    extra: renderCardFaceSansImages(s.extra),
    contextes: s.contextes.map((c) => ({ label: c.label, html: renderCardFaceSansImages(c.html) })),
    complete: false,
  };
}

export async function facesCompletes(item: QueueItem, resoudre: ResolveurImage): Promise<FacesPreparees> {
  const s = sources(item);
  const [front, back, extra, ...contextes] = await Promise.all([
    renderCardFace(s.front, resoudre),
    renderCardFace(s.back, resoudre),
    renderCardFace(s.extra, resoudre),
    ...s.contextes.map((c) => renderCardFace(c.html, resoudre)),
  ]);
  return {
    front: front ?? "",
    back: back ?? "",
    extra: extra ?? "",
    contextes: s.contextes.map((c, i) => ({ label: c.label, html: contextes[i] ?? "" })),
    complete: true,
  };
}

// One resolver per session: each key is asked once, and its bytes start
// loading as soon as the address is known.
export function resolveurDeSeance(
  urlImage: ResolveurImage,
  precharger: (url: string) => void = prechargerImage,
): ResolveurImage {
  const adresses = new Map<string, Promise<string>>();
  return (cle) => {
    let adresse = adresses.get(cle);
    if (!adresse) {
      adresse = urlImage(cle).then((url) => {
        precharger(url);
        return url;
      });
      // A failed key may be asked again later (the file may have arrived).
      adresse.catch(() => adresses.delete(cle));
      adresses.set(cle, adresse);
    }
    return adresse;
  };
}

function prechargerImage(url: string): void {
  if (typeof Image === "undefined") return;
  const image = new Image();
  image.decoding = "async";
  image.src = url;
}

// Starts the images of every card newly in the queue, then renders them;
// `pret` receives each card's faces once they are complete.
export function preparerLesCartes(
  items: readonly QueueItem[],
  dejaPreparees: Set<string>,
  resoudre: ResolveurImage,
  pret: (cardId: string, faces: FacesPreparees) => void,
): void {
  for (const item of items) {
    if (dejaPreparees.has(item.cardId)) continue;
    dejaPreparees.add(item.cardId);
    for (const cle of clesDImagesDeLaCarte(item)) resoudre(cle).catch(() => undefined);
    facesCompletes(item, resoudre).then(
      (faces) => pret(item.cardId, faces),
      (raison: unknown) => console.warn("[revision] carte non rendue", raison),
    );
  }
}
