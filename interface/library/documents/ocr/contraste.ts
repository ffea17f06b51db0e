// The contrast stretch applied to a page image before recognition: the
// paper goes to white and the ink to black, so that faint or greyish scans
// are read as well as clean ones.

export const PART_DES_EXTREMES = 0.02;
export const ECART_MINIMUM = 40;
// Fewer dark pixels than this share of the page are dust, not writing: a
// page made of paper and specks is left as it is.
export const PART_MINIMALE_D_ENCRE = 0.0002;

export const luminance = (r: number, g: number, b: number): number =>
  Math.floor((299 * r + 587 * g + 114 * b) / 1000);

export interface Bornes {
  lo: number;
  hi: number;
}

function histogramme(rgba: ArrayLike<number>): { bins: Uint32Array; total: number } {
  const bins = new Uint32Array(256);
  const total = Math.floor(rgba.length / 4);
  for (let i = 0; i < total * 4; i += 4) bins[luminance(rgba[i]!, rgba[i + 1]!, rgba[i + 2]!)]!++;
  return { bins, total };
}

// The first level, walking from `depart` by `pas`, where the pixels met so
// far reach `seuil`.
function niveauAtteint(bins: Uint32Array, seuil: number, depart: number, pas: 1 | -1): number {
  let cumul = 0;
  for (let niveau = depart; niveau >= 0 && niveau <= 255; niveau += pas) {
    cumul += bins[niveau]!;
    if (cumul >= seuil) return niveau;
  }
  return depart + 255 * pas;
}

// lo and hi of the stretch, or null when the image is left as it is. The
// dark end is taken at 2 % of the pixels; on a page with less ink than that
// (a few lines on a white sheet) the 2 % point falls in the paper, so the
// dark end is then taken from the ink itself: the middle level of the
// pixels clearly darker than the paper.
export function bornesDuContraste(rgba: ArrayLike<number>): Bornes | null {
  const { bins, total } = histogramme(rgba);
  if (total === 0) return null;
  const seuil = Math.max(1, total * PART_DES_EXTREMES);
  const hi = niveauAtteint(bins, seuil, 255, -1);
  const lo = niveauAtteint(bins, seuil, 0, 1);
  if (hi - lo >= ECART_MINIMUM) return { lo, hi };
  const plafondDeLEncre = hi - ECART_MINIMUM;
  let encre = 0;
  for (let niveau = 0; niveau <= plafondDeLEncre; niveau++) encre += bins[niveau]!;
  if (encre === 0 || encre < total * PART_MINIMALE_D_ENCRE) return null;
  return { lo: niveauAtteint(bins, encre / 2, 0, 1), hi };
}

// Stretches the RGBA pixels in place; true when they were changed.
export function etirerLeContraste(rgba: Uint8ClampedArray | Uint8Array): boolean {
  const bornes = bornesDuContraste(rgba);
  if (!bornes) return false;
  const { lo, hi } = bornes;
  const table = new Uint8Array(256);
  for (let y = 0; y < 256; y++)
    table[y] = Math.min(255, Math.max(0, Math.round(((y - lo) * 255) / (hi - lo))));
  for (let i = 0; i + 3 < rgba.length; i += 4) {
    const gris = table[luminance(rgba[i]!, rgba[i + 1]!, rgba[i + 2]!)]!;
    rgba[i] = gris;
    rgba[i + 1] = gris;
    rgba[i + 2] = gris;
    rgba[i + 3] = 255;
  }
  return true;
}
