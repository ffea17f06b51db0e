import { EcranMatieres } from "./EcranMatieres";
import { dansLeCadre } from "./routesDuCours";

export default dansLeCadre(EcranMatieres);
