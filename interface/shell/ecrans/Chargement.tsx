import { traduire } from "../../src/lib/i18n/traduire";

export function Chargement() {
  return (
    <div className="ecran-plein">
      <div className="chargement" role="status">
        {traduire("Chargement…")}
      </div>
    </div>
  );
}
