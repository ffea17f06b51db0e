// Card HTML comes from imported packages, shared archives, sheets and other
// devices: it is cleaned before it reaches the page. What the card formats
// need stays (markup, inline styles, classes, `data-mkey` on images, data:
// images); scripts, event handlers, forms, embedded documents, style sheets
// and links other than http(s), mailto and tel go. Inline styles stay, but
// not those that take an element out of the card's own box: a received card
// could otherwise cover the whole window with a fake message.

import DOMPurify, { type Config, type DOMPurify as Purificateur } from "dompurify";

const CONFIG: Config = {
  FORBID_TAGS: [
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
  ],
  FORBID_ATTR: ["srcset", "action", "formaction", "ping"],
  ALLOWED_URI_REGEXP: /^(?:(?:https?|mailto|tel):|#)/i,
  ALLOW_DATA_ATTR: true,
};

// Positions that lift an element out of the flow of the card, and the
// offsets that would move it; a stacking order is kept only when small.
const POSITIONS_HORS_CARTE = new Set(["fixed", "absolute", "sticky", "-webkit-sticky"]);
const DECALAGES = ["top", "right", "bottom", "left", "inset", "inset-block", "inset-inline"];
const Z_INDEX_MAX = 10;

function styleSansSortieDeCarte(style: CSSStyleDeclaration): void {
  const position = style.getPropertyValue("position").trim().toLowerCase();
  if (position !== "" && position !== "static" && position !== "relative") style.removeProperty("position");
  if (POSITIONS_HORS_CARTE.has(position) || position === "relative")
    for (const decalage of DECALAGES) style.removeProperty(decalage);
  const z = style.getPropertyValue("z-index").trim();
  if (z !== "" && z !== "auto" && !(/^-?\d+$/.test(z) && Math.abs(Number(z)) <= Z_INDEX_MAX))
    style.removeProperty("z-index");
}

let purificateur: Purificateur | null | undefined;

function purificateurDeLaPage(): Purificateur | null {
  if (purificateur === undefined) {
    purificateur = typeof window === "undefined" ? null : DOMPurify(window);
    if (purificateur && !purificateur.isSupported) purificateur = null;
    purificateur?.addHook("afterSanitizeAttributes", (noeud) => {
      const style = (noeud as Partial<ElementCSSInlineStyle>).style;
      if (!style || !(noeud as Element).hasAttribute?.("style")) return;
      styleSansSortieDeCarte(style);
      if (style.length === 0) (noeud as Element).removeAttribute("style");
    });
  }
  return purificateur;
}

function echapperTout(html: string): string {
  return html.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;");
}

// Without a DOM to clean with, the HTML is shown as text rather than trusted.
export function sanitiseCardHtml(html: string): string {
  if (html === "") return html;
  const p = purificateurDeLaPage();
  if (!p) return echapperTout(html);
  return p.sanitize(html, CONFIG) as string;
}
