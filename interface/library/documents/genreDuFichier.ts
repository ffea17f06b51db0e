// What kind of document a file is, from its media type or its name, and the
// extension its copy in the vault gets.

export type GenreDocument = "pdf" | "docx" | "image" | "text" | "other";

export function kindFromMime(mime: string): GenreDocument {
  const type = mime.trim().toLowerCase();
  if (type === "application/pdf") return "pdf";
  if (type.includes("wordprocessingml") || type === "application/msword") return "docx";
  if (type.startsWith("image/")) return "image";
  if (type.startsWith("text/")) return "text";
  return "other";
}

const TYPES_PAR_EXTENSION: Readonly<Record<string, string>> = {
  pdf: "application/pdf",
  docx: "application/vnd.openxmlformats-officedocument.wordprocessingml.document",
  doc: "application/msword",
  png: "image/png",
  jpg: "image/jpeg",
  jpeg: "image/jpeg",
  gif: "image/gif",
  webp: "image/webp",
  avif: "image/avif",
  heic: "image/heic",
  txt: "text/plain",
  md: "text/markdown",
  csv: "text/csv",
  rtf: "text/rtf",
};

// The text after the name's last dot, lower-cased; "" without one.
export function derniereExtension(nom: string): string {
  const point = nom.lastIndexOf(".");
  return point < 0 ? "" : nom.slice(point + 1).toLowerCase();
}

export function mimeFromName(nom: string): string {
  const extension = derniereExtension(nom);
  return Object.hasOwn(TYPES_PAR_EXTENSION, extension)
    ? TYPES_PAR_EXTENSION[extension]!
    : "application/octet-stream";
}

// The imported name's own extension when it has a short one, else one
// guessed from the media type.
export function extensionDImport(nom: string, mime: string): string {
  const extension = derniereExtension(nom);
  if (extension !== "" && Array.from(extension).length <= 5) return extension;
  const type = mime.trim().toLowerCase();
  if (type === "application/pdf") return "pdf";
  if (type.startsWith("image/")) return type.slice("image/".length).split(";")[0]!.trim() || "img";
  return "bin";
}
