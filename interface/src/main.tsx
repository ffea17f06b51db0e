import { demarrer } from "../shell/demarrage";

const racine = document.getElementById("root");
if (racine) void demarrer(racine);
