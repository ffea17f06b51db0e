// Names as the matcher sees them: a normalised text, its words, and the
// expanded form in which course abbreviations are spelt out.

const INVISIBLES = /[\u200B-\u200D\u2060\uFEFF\u00AD]/g;
const DIACRITIQUES = /\p{M}/gu;

export function normaliserNom(nom: string): string {
  return nom
    .replace(INVISIBLES, "")
    .replace(/[œŒ]/g, "oe")
    .replace(/[æÆ]/g, "ae")
    .replace(/ß/g, "ss")
    .normalize("NFKD")
    .replace(DIACRITIQUES, "")
    .toLowerCase()
    .replace(/[’'`´]/g, " ")
    .replace(/[^a-z0-9]+/g, " ")
    .trim();
}

const MOTS_VIDES = new Set(["de", "du", "des", "la", "le", "les", "l", "d", "et", "en", "a", "au", "aux"]);

// A word keeps its written form beside its singular: "stats" must still be
// found among the abbreviations once the plural rule made it "stat".
export interface Mot {
  forme: string;
  ecrit: string;
}

function singulier(mot: string): string {
  return mot.length > 3 && mot.endsWith("s") && !mot.endsWith("ss") ? mot.slice(0, -1) : mot;
}

export function motsDuNom(nom: string): Mot[] {
  const normalise = normaliserNom(nom);
  if (normalise === "") return [];
  return normalise
    .split(" ")
    .filter((mot) => !MOTS_VIDES.has(mot))
    .map((ecrit) => ({ forme: singulier(ecrit), ecrit }));
}

const formes = (mots: readonly Mot[]) => mots.map((mot) => mot.forme);

const ABREVIATIONS_ECRITES: readonly (readonly [string, string])[] = [
  ["cardio", "cardiologie"],
  ["pneumo", "pneumologie"],
  ["anat", "anatomie"],
  ["anato", "anatomie"],
  ["physio", "physiologie"],
  ["histo", "histologie"],
  ["embryo", "embryologie"],
  ["bioch", "biochimie"],
  ["biochim", "biochimie"],
  ["genet", "genetique"],
  ["immuno", "immunologie"],
  ["pharmaco", "pharmacologie"],
  ["semio", "semiologie"],
  ["nephro", "nephrologie"],
  ["endoc", "endocrinologie"],
  ["endocrino", "endocrinologie"],
  ["hemato", "hematologie"],
  ["dermato", "dermatologie"],
  ["rhumato", "rhumatologie"],
  ["gyneco", "gynecologie"],
  ["pedia", "pediatrie"],
  ["pedo", "pediatrie"],
  ["psy", "psychiatrie"],
  ["psychiat", "psychiatrie"],
  ["infectio", "infectiologie"],
  ["ophtalmo", "ophtalmologie"],
  ["opht", "ophtalmologie"],
  ["uro", "urologie"],
  ["gastro", "gastroenterologie"],
  ["hepato", "hepatologie"],
  ["onco", "oncologie"],
  ["geria", "geriatrie"],
  ["microbio", "microbiologie"],
  ["bacterio", "bacteriologie"],
  ["parasito", "parasitologie"],
  ["viro", "virologie"],
  ["biostat", "biostatistique"],
  ["biostats", "biostatistique"],
  ["stats", "statistique"],
  ["anapath", "anatomopathologie"],
  ["anapat", "anatomopathologie"],
  ["biophy", "biophysique"],
  ["biocell", "biologie cellulaire"],
  ["biomol", "biologie moleculaire"],
  ["ssh", "sciences humaines sociales"],
  ["shs", "sciences humaines sociales"],
  ["orl", "oto rhino laryngologie"],
];

// Expansions go through the same word rule as names, so "sciences humaines
// et sociales" written out meets "SHS".
const ABREVIATIONS: ReadonlyMap<string, readonly string[]> = new Map(
  ABREVIATIONS_ECRITES.map(([abrege, developpe]) => [abrege, formes(motsDuNom(developpe))]),
);

function abreviation(...essais: string[]): readonly string[] | undefined {
  for (const essai of essais) {
    const developpe = ABREVIATIONS.get(essai);
    if (developpe) return developpe;
  }
  return undefined;
}

export function jointure(mots: readonly Mot[]): string {
  return formes(mots).join("");
}

export function formeDeveloppeeDesMots(mots: readonly Mot[]): string {
  const entier = abreviation(jointure(mots), mots.map((mot) => mot.ecrit).join(""));
  if (entier) return entier.join("");
  return mots.flatMap((mot) => abreviation(mot.forme, mot.ecrit) ?? [mot.forme]).join("");
}

export function formeDeveloppee(nom: string): string {
  return formeDeveloppeeDesMots(motsDuNom(nom));
}

// The joined words taken as one word: expanded only when the whole text is
// an abbreviation.
export function jointureDeveloppee(mots: readonly Mot[]): string {
  const joint = jointure(mots);
  return abreviation(joint, mots.map((mot) => mot.ecrit).join(""))?.join("") ?? joint;
}

const AUTRES_SPECIALITES = [
  "neurologie",
  "neuroscience",
  "neuroanatomie",
  "neurophysiologie",
  "neurochirurgie",
  "chirurgie",
  "radiologie",
  "urgence",
  "reanimation",
  "sante publique",
  "medecine legale",
  "medecine interne",
  "anesthesie",
  "nutrition",
  "pneumologie",
  "cardiologie",
  "hepatologie",
  "gastroenterologie",
  "genetique",
  "biophysique",
  "biochimie",
  "biologie cellulaire",
  "biologie moleculaire",
  "physiologie",
  "anatomie",
  "anatomopathologie",
  "histologie",
  "embryologie",
  "pharmacologie",
  "immunologie",
  "microbiologie",
  "virologie",
  "bacteriologie",
  "parasitologie",
  "mycologie",
  "hematologie",
  "oncologie",
  "nephrologie",
  "urologie",
  "endocrinologie",
  "dermatologie",
  "rhumatologie",
  "gynecologie",
  "obstetrique",
  "pediatrie",
  "psychiatrie",
  "geriatrie",
  "infectiologie",
  "ophtalmologie",
  "orthopedie",
  "semiologie",
];

const SPECIALITES: ReadonlySet<string> = new Set(
  [...ABREVIATIONS_ECRITES.map(([, developpe]) => developpe), ...AUTRES_SPECIALITES].map(formeDeveloppee),
);

export function estSpecialiteConnue(formeDeveloppee: string): boolean {
  return SPECIALITES.has(formeDeveloppee);
}
