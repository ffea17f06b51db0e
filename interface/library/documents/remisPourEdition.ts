// The documents handed to another application for editing during this
// window's life: the outside-edit watch looks at their files again when the
// student comes back.

const remis = new Set<string>();

export function remettrePourEdition(id: string): void {
  remis.add(String(id));
}

export function documentsRemis(): string[] {
  return [...remis];
}

export function reprendreDeLEdition(id: string): void {
  remis.delete(String(id));
}

// The vault changed: its documents are no longer out.
export function oublierLesRemis(): void {
  remis.clear();
}
