import { EcranAnnees } from "./EcranAnnees";
import { dansLeCadre } from "./routesDuCours";

export default dansLeCadre(EcranAnnees);
