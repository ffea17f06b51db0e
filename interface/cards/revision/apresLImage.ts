// Work the next card need not wait for (the band counts, the next batch)
// runs once the frame that shows it has been drawn.
export function apresLImage(travail: () => void): void {
  if (typeof requestAnimationFrame === "function") requestAnimationFrame(() => setTimeout(travail, 0));
  else setTimeout(travail, 0);
}
