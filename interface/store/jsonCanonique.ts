// Canonical JSON: one text per value whatever the key order, so that two
// devices holding the same value compare it the same way.

export function jsonCanonique(valeur: unknown): string {
  if (valeur === null || valeur === undefined) return "null";
  switch (typeof valeur) {
    case "number":
    case "boolean":
      return JSON.stringify(valeur);
    case "string":
      return JSON.stringify(valeur);
    case "object": {
      if (Array.isArray(valeur)) return `[${valeur.map(jsonCanonique).join(",")}]`;
      const objet = valeur as Record<string, unknown>;
      const parties: string[] = [];
      for (const cle of Object.keys(objet).sort()) {
        const v = objet[cle];
        if (v === undefined) continue;
        parties.push(`${JSON.stringify(cle)}:${jsonCanonique(v)}`);
      }
      return `{${parties.join(",")}}`;
    }
    default:
      return "null";
  }
}

// True when `a` comes strictly after `b`, code unit by code unit.
export function canoniquementPlusGrand(a: unknown, b: unknown): boolean {
  return jsonCanonique(a) > jsonCanonique(b);
}
