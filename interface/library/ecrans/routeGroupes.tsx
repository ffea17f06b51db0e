import { EcranGroupes } from "./EcranGroupes";
import { dansLeCadre } from "./routesDuCours";

export default dansLeCadre(EcranGroupes);
