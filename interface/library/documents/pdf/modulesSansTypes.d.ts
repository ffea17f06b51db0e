// The renderer's worker module ships without types; it is only evaluated.
declare module "pdfjs-dist/build/pdf.worker.mjs";
