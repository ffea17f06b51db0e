// Card HTML comes from imported packages, shared archives, sheets and other
// devices: it is cleaned with the card profile before it reaches the page.

import { nettoyerHtml } from "../../src/lib/html/nettoyerHtml";

export function sanitiseCardHtml(html: string): string {
  return nettoyerHtml(html, "carte");
}
