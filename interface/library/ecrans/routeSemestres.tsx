import { EcranSemestres } from "./EcranSemestres";
import { dansLeCadre } from "./routesDuCours";

export default dansLeCadre(EcranSemestres);
