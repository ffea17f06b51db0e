// The MCQ screens' looks, put in the page once.

import feuille from "./qcm.css?inline";

export function poserLaFeuilleQcm(): void {
  if (typeof document === "undefined" || document.getElementById("qcm-feuille")) return;
  const style = document.createElement("style");
  style.id = "qcm-feuille";
  style.textContent = feuille;
  document.head.append(style);
}
