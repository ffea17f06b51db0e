// The occlusion view's zoom stays between 1 (fitted) and 6.
export const ZOOM_MIN = 1;
export const ZOOM_MAX = 6;

export function zoomBorne(zoom: number): number {
  return Math.min(ZOOM_MAX, Math.max(ZOOM_MIN, zoom));
}
