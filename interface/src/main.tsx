import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { PremierePage } from "./PremierePage";

const racine = document.getElementById("root");
if (racine) {
  createRoot(racine).render(
    <StrictMode>
      <PremierePage />
    </StrictMode>,
  );
}
