// A Word document is stored as it is; to be read in the library it is turned
// into HTML, then cleaned like any other outside content. The file is hostile
// until proven otherwise: a style map hidden in the package could turn its
// paragraphs into any element, its relationships can point anywhere, and its
// images can claim any type.

import { aTraduire } from "../../src/lib/i18n/traduire";
import { nettoyerHtml, PREFIXE_DES_IDENTIFIANTS } from "../../src/lib/html/nettoyerHtml";
import { verifierArchive } from "./archiveBornee";

export const WORD_TROP_VOLUMINEUX = aTraduire("Ce document Word est trop volumineux pour être affiché.");
export const WORD_ILLISIBLE = aTraduire("Ce document Word n'a pas pu être lu. Il est peut-être abîmé.");

export interface LimitesDuWord {
  // size of the .docx file
  octets: number;
  // length of the HTML before cleaning, images included
  caracteres: number;
  // what the package's parts inflate to, together (a few kilobytes of a
  // crafted package can inflate to gigabytes inside the converter)
  decompresses: number;
}

// Images travel inside the HTML as data URLs (a third larger than their
// bytes): past these sizes the page would hold more than a reader needs.
export const LIMITES_DU_WORD: LimitesDuWord = {
  octets: 100 * 1024 * 1024,
  caracteres: 64 * 1024 * 1024,
  decompresses: 512 * 1024 * 1024,
};

// Formats an <img> shows from a data URL without anything else to run. Other
// images (Word's EMF and WMF, SVG) would be dropped by the cleaner anyway:
// their bytes are not read, so they cost nothing toward the size limit.
const TYPES_D_IMAGE: Record<string, string> = {
  "image/png": "image/png",
  "image/jpeg": "image/jpeg",
  "image/jpg": "image/jpeg",
  "image/gif": "image/gif",
  "image/webp": "image/webp",
};

function tampon(octets: Uint8Array): ArrayBuffer {
  const { buffer, byteOffset, byteLength } = octets;
  if (buffer instanceof ArrayBuffer && byteOffset === 0 && byteLength === buffer.byteLength) return buffer;
  return octets.slice().buffer as ArrayBuffer;
}

export async function docxEnHtml(
  octets: Uint8Array,
  limites: LimitesDuWord = LIMITES_DU_WORD,
): Promise<string> {
  if (octets.byteLength > limites.octets) throw new Error(WORD_TROP_VOLUMINEUX);
  const verdict = verifierArchive(octets, {
    entrees: 10_000,
    octetsParEntree: limites.decompresses,
    octetsEnTout: limites.decompresses,
  });
  if (verdict === "trop-grande") throw new Error(WORD_TROP_VOLUMINEUX);
  if (verdict === "illisible") throw new Error(WORD_ILLISIBLE);
  // The converter is large and only the reading of a Word file needs it.
  const { default: mammoth } = await import("mammoth");
  let html: string;
  try {
    const resultat = await mammoth.convertToHtml(
      { arrayBuffer: tampon(octets) },
      {
        includeEmbeddedStyleMap: false,
        externalFileAccess: false,
        // In-document links (#…) keep reaching their targets once the
        // cleaner has prefixed every id.
        idPrefix: PREFIXE_DES_IDENTIFIANTS,
        convertImage: mammoth.images.imgElement(async (image) => {
          const type = TYPES_D_IMAGE[image.contentType.toLowerCase()];
          if (type === undefined) return { src: "" };
          // An image the converter cannot read (one linked outside the
          // package) is left out by the converter itself, with a warning.
          return { src: `data:${type};base64,${await image.readAsBase64String()}` };
        }),
      },
    );
    html = resultat.value;
  } catch {
    throw new Error(WORD_ILLISIBLE);
  }
  if (html.length > limites.caracteres) throw new Error(WORD_TROP_VOLUMINEUX);
  return nettoyerHtml(html, "document");
}
