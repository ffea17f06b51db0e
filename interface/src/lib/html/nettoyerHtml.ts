// HTML that comes from outside (cards from imported packages, shared archives,
// sheets and other devices; Word documents turned into HTML) is cleaned before
// it reaches the page. Each kind of content has its profile:
// - "carte" keeps what the card formats need (markup, inline styles, classes,
//   `data-mkey` on images, data: images); scripts, event handlers, forms,
//   embedded documents, style sheets and links other than http(s), mailto and
//   tel go.
// - "document" keeps only the plain text markup a Word conversion gives
//   (headings, paragraphs, lists, emphasis, tables, links, images); images
//   only from a data: URL of a raster format, so a document cannot call out to
//   a server when it is shown; identifiers prefixed so they cannot shadow the
//   page's own names.
// Inline styles that stay never take an element out of its own box: a
// received content could otherwise cover the whole window with a fake
// message.

import DOMPurify, { type Config, type DOMPurify as Purificateur } from "dompurify";

export type ProfilDeNettoyage = "carte" | "document";

// What the "document" profile puts before every id and name it keeps; a
// converter that writes in-page links (#…) gives its ids this prefix itself
// so that the links still reach them.
export const PREFIXE_DES_IDENTIFIANTS = "user-content-";

const BALISES_INTERDITES = [
  "style",
  "link",
  "meta",
  "base",
  "form",
  "input",
  "button",
  "textarea",
  "select",
  "option",
  "iframe",
  "frame",
  "frameset",
  "object",
  "embed",
  "noscript",
  "template",
];

const ADRESSES_PERMISES = /^(?:(?:https?|mailto|tel):|#)/i;

const CONFIGURATIONS: Record<ProfilDeNettoyage, Config> = {
  carte: {
    FORBID_TAGS: BALISES_INTERDITES,
    FORBID_ATTR: ["srcset", "action", "formaction", "ping"],
    ALLOWED_URI_REGEXP: ADRESSES_PERMISES,
    ALLOW_DATA_ATTR: true,
  },
  document: {
    ALLOWED_TAGS: [
      ...["p", "h1", "h2", "h3", "h4", "h5", "h6", "blockquote", "pre", "code", "hr", "br", "div", "span"],
      ...["ul", "ol", "li", "dl", "dt", "dd"],
      ...["strong", "b", "em", "i", "u", "s", "del", "ins", "sup", "sub", "small", "mark"],
      ...["table", "caption", "colgroup", "col", "thead", "tbody", "tfoot", "tr", "th", "td"],
      ...["a", "img"],
    ],
    ALLOWED_ATTR: ["href", "src", "alt", "title", "id", "colspan", "rowspan"],
    // Numbers, not addresses: without this the address rule would drop them.
    ADD_URI_SAFE_ATTR: ["colspan", "rowspan"],
    FORBID_TAGS: BALISES_INTERDITES,
    ALLOWED_URI_REGEXP: ADRESSES_PERMISES,
    ALLOW_DATA_ATTR: false,
    SANITIZE_NAMED_PROPS: true,
  },
};

// The only image sources a document keeps: the bytes themselves, in a format
// an <img> decodes and nothing more.
const IMAGE_DE_DOCUMENT = /^data:image\/(?:png|jpeg|gif|webp);base64,[A-Za-z0-9+/=\s]*$/;

// Positions that lift an element out of the flow of its box, and the offsets
// that would move it; a stacking order is kept only when small.
const POSITIONS_HORS_DE_LA_BOITE = new Set(["fixed", "absolute", "sticky", "-webkit-sticky"]);
const DECALAGES = ["top", "right", "bottom", "left", "inset", "inset-block", "inset-inline"];
const Z_INDEX_MAX = 10;

function styleSansSortieDeLaBoite(style: CSSStyleDeclaration): void {
  const position = style.getPropertyValue("position").trim().toLowerCase();
  if (position !== "" && position !== "static" && position !== "relative") style.removeProperty("position");
  if (POSITIONS_HORS_DE_LA_BOITE.has(position) || position === "relative")
    for (const decalage of DECALAGES) style.removeProperty(decalage);
  const z = style.getPropertyValue("z-index").trim();
  if (z !== "" && z !== "auto" && !(/^-?\d+$/.test(z) && Math.abs(Number(z)) <= Z_INDEX_MAX))
    style.removeProperty("z-index");
}

function creerPurificateur(profil: ProfilDeNettoyage): Purificateur | null {
  if (typeof window === "undefined") return null;
  const purificateur = DOMPurify(window);
  if (!purificateur.isSupported) return null;
  purificateur.addHook("afterSanitizeAttributes", (noeud) => {
    const element = noeud as Element;
    if (profil === "document" && element.nodeName === "IMG") {
      const source = element.getAttribute("src");
      if (source !== null && !IMAGE_DE_DOCUMENT.test(source)) element.removeAttribute("src");
    }
    const style = (noeud as Partial<ElementCSSInlineStyle>).style;
    if (!style || !element.hasAttribute?.("style")) return;
    styleSansSortieDeLaBoite(style);
    if (style.length === 0) element.removeAttribute("style");
  });
  return purificateur;
}

// One cleaner per profile: hooks belong to a DOMPurify instance, and the
// profiles do not share theirs.
const purificateurs = new Map<ProfilDeNettoyage, Purificateur | null>();

function purificateurDeLaPage(profil: ProfilDeNettoyage): Purificateur | null {
  if (!purificateurs.has(profil)) purificateurs.set(profil, creerPurificateur(profil));
  return purificateurs.get(profil) ?? null;
}

function echapperTout(html: string): string {
  return html.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;");
}

// Without a DOM to clean with, the HTML is shown as text rather than trusted.
export function nettoyerHtml(html: string, profil: ProfilDeNettoyage): string {
  if (html === "") return html;
  const p = purificateurDeLaPage(profil);
  if (!p) return echapperTout(html);
  return p.sanitize(html, CONFIGURATIONS[profil]) as string;
}
