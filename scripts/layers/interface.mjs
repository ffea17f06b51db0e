#!/usr/bin/env node
// Checks that the interface's imports point one way, from the floor a file
// sits on to its own floor or below, and that no files import each other in
// a circle. Usage: node scripts/layers/interface.mjs [interface folder]
//
// Floors, from the ground up:
//   0 hote/                 the host bridge: invoke, typed host wrappers,
//                           host events, local settings, file names, the
//                           device; with src/, translation (it reads the
//                           stored language through the local settings)
//   1 store/                rows and tables, no domain
//   2 cards/ library/ planning/ qcm/ dashboard/ link/
//                           domain modules: rules, then store-bound operations
//   3 shell/                application shell and the api façade
//   4 any ecrans/ folder    screens
//   5 src/main.tsx, shell/demarrage.tsx
//                           the page's entry and start-up
// Tests (*.test.ts, *.test.tsx), test support (essais/) and the build's
// configuration (vite.config.ts, which copies resources the domain names)
// may import from any floor; product files never import them. A lazy import() may reach the
// screens floor from the shell: that is how the route table loads screens.
import fs from "node:fs";
import path from "node:path";

const racine = path.resolve(process.argv[2] ?? path.join(import.meta.dirname, "../../interface"));
const DOMAINES = new Set(["cards", "library", "planning", "qcm", "dashboard", "link"]);
const NOMS_ETAGES = ["pont hôte", "magasin", "domaine", "coquille", "écrans", "entrée"];
const ENTREES = new Set(["src/main.tsx", "shell/demarrage.tsx"]);

function etage(rel) {
  const parties = rel.split("/");
  if (ENTREES.has(rel)) return 5;
  if (parties.slice(0, -1).includes("ecrans")) return 4;
  switch (parties[0]) {
    case "hote":
    case "src":
      return 0;
    case "store":
      return 1;
    case "shell":
      return 3;
    default:
      return DOMAINES.has(parties[0]) ? 2 : null;
  }
}

const OUTILS_DE_CONSTRUCTION = new Set(["vite.config.ts", "vitest.config.ts"]);
const estEssai = (rel) =>
  /\.test\.tsx?$/.test(rel) || rel.startsWith("essais/") || OUTILS_DE_CONSTRUCTION.has(rel);

const fichiers = [];
(function parcourir(dossier) {
  for (const entree of fs.readdirSync(dossier, { withFileTypes: true })) {
    if (["node_modules", "dist", "public"].includes(entree.name)) continue;
    const chemin = path.join(dossier, entree.name);
    if (entree.isDirectory()) parcourir(chemin);
    else if (/\.tsx?$/.test(entree.name) && !/\.d\.ts$/.test(entree.name)) fichiers.push(chemin);
  }
})(racine);

// Static imports and re-exports (type-only ones too: they still tie the
// floors together), lazy import() and vi.mock().
const MOTIF =
  /(?:^|[\n;])\s*(?:import|export)\s+(?:type\s+)?(?:[^"';]*?\sfrom\s+)?["']([^"']+)["']|import\(\s*["']([^"']+)["']\s*\)|vi\.mock\(\s*["']([^"']+)["']/g;

function resoudre(depuis, specifiant) {
  if (!specifiant.startsWith(".")) return null;
  const base = path.resolve(path.dirname(depuis), specifiant.replace(/\?.*$/, ""));
  for (const candidat of [base, `${base}.ts`, `${base}.tsx`, `${base}/index.ts`, `${base}/index.tsx`]) {
    if (fs.existsSync(candidat) && fs.statSync(candidat).isFile()) return candidat;
  }
  return null;
}

const fautes = [];
const aretes = new Map();
for (const fichier of fichiers) {
  const rel = path.relative(racine, fichier).split(path.sep).join("/");
  const texte = fs.readFileSync(fichier, "utf8").replace(/\/\*[\s\S]*?\*\//g, "").replace(/^\s*\/\/.*$/gm, "");
  const suivants = [];
  for (const m of texte.matchAll(MOTIF)) {
    const specifiant = m[1] ?? m[2] ?? m[3];
    const cible = resoudre(fichier, specifiant);
    if (cible === null) continue;
    const relCible = path.relative(racine, cible).split(path.sep).join("/");
    if (!/\.tsx?$/.test(relCible)) continue;
    suivants.push(relCible);
    if (estEssai(rel)) continue;
    if (estEssai(relCible)) {
      fautes.push(`${rel}: importe ${relCible} (code d'essai dans le produit)`);
      continue;
    }
    const de = etage(rel);
    const vers = etage(relCible);
    if (de === null || vers === null) {
      fautes.push(`${rel}: importe ${relCible} (hors des étages connus)`);
      continue;
    }
    const paresseux = m[2] !== undefined;
    if (vers > de && !(paresseux && de === 3 && vers === 4)) {
      fautes.push(`${rel}: importe ${relCible} (étage ${NOMS_ETAGES[vers]} au-dessus de ${NOMS_ETAGES[de]})`);
    }
  }
  aretes.set(rel, suivants);
}

// Circles of files (Tarjan's strongly connected components), tests left out.
let rang = 0;
const index = new Map();
const bas = new Map();
const pile = [];
const surPile = new Set();
function visiter(noeud) {
  index.set(noeud, rang);
  bas.set(noeud, rang);
  rang += 1;
  pile.push(noeud);
  surPile.add(noeud);
  for (const suivant of aretes.get(noeud) ?? []) {
    if (estEssai(suivant) || !aretes.has(suivant)) continue;
    if (!index.has(suivant)) {
      visiter(suivant);
      bas.set(noeud, Math.min(bas.get(noeud), bas.get(suivant)));
    } else if (surPile.has(suivant)) {
      bas.set(noeud, Math.min(bas.get(noeud), index.get(suivant)));
    }
  }
  if (bas.get(noeud) === index.get(noeud)) {
    const composante = [];
    let membre;
    do {
      membre = pile.pop();
      surPile.delete(membre);
      composante.push(membre);
    } while (membre !== noeud);
    if (composante.length > 1) fautes.push(`cercle d'imports : ${composante.sort().join(" → ")}`);
  }
}
for (const noeud of aretes.keys()) if (!estEssai(noeud) && !index.has(noeud)) visiter(noeud);

for (const faute of fautes) console.log(faute);
if (fautes.length > 0) {
  console.log(`couches de l'interface : ${fautes.length} faute(s)`);
  process.exit(1);
}
console.log(`couches de l'interface : ${aretes.size} fichiers, aucune faute`);
