// A label that looks like a button over a hidden file field: one image at a
// time, and the field emptied at once so that the same file can be chosen
// again.

import type { ReactNode } from "react";

export function ChoixDImage({
  titre,
  onFichier,
  children,
}: {
  titre: string;
  onFichier: (fichier: File) => void;
  children: ReactNode;
}) {
  return (
    <label className="lien-bouton" title={titre}>
      {children}
      <input
        type="file"
        accept="image/*"
        hidden
        onChange={(e) => {
          const fichier = e.target.files?.[0];
          e.target.value = "";
          if (fichier) onFichier(fichier);
        }}
      />
    </label>
  );
}
