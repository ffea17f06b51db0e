// Card HTML comes from imported packages, shared archives, sheets and other
// devices: it is cleaned before it reaches the page. What the card formats
// need stays (markup, inline styles, classes, `data-mkey` on images, data:
// images); scripts, event handlers, forms, embedded documents, style sheets
// and links other than http(s), mailto and tel go.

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

let purificateur: Purificateur | null | undefined;

function purificateurDeLaPage(): Purificateur | null {
  if (purificateur === undefined) {
    purificateur = typeof window === "undefined" ? null : DOMPurify(window);
    if (purificateur && !purificateur.isSupported) purificateur = null;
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
