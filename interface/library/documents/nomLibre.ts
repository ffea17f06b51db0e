// The first free file name in a folder: the name itself, then "-2" to "-499"
// before the extension, then the current time in milliseconds.

const DERNIER_NUMERO = 499;

export function* nomsCandidats(tige: string, extension: string, maintenant: () => number): Generator<string> {
  const fin = extension === "" ? "" : `.${extension}`;
  yield `${tige}${fin}`;
  for (let numero = 2; numero <= DERNIER_NUMERO; numero++) yield `${tige}-${numero}${fin}`;
  yield `${tige}-${maintenant()}${fin}`;
}

// `existe` answers for a rel; the answer is the free rel inside `dossier`.
export async function nomLibre(
  dossier: string,
  tige: string,
  extension: string,
  existe: (rel: string) => Promise<boolean>,
  maintenant: () => number = Date.now,
): Promise<string> {
  let rel = "";
  for (const nom of nomsCandidats(tige, extension, maintenant)) {
    rel = `${dossier}/${nom}`;
    if (!(await existe(rel))) return rel;
  }
  return rel;
}
