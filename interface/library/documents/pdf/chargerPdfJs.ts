// The PDF renderer, loaded on first use. In the page its worker is a module
// of the program; where there is no page (tools, tests under Node) the
// build made for Node runs its worker in the same thread.

type PdfJs = typeof import("pdfjs-dist");

let chargement: Promise<PdfJs> | null = null;

async function pourLaPage(): Promise<PdfJs> {
  const { installerIterationDesFlux } = await import("./iterationDesFlux");
  installerIterationDesFlux();
  const pdfjs = await import("pdfjs-dist");
  pdfjs.GlobalWorkerOptions.workerPort ??= new Worker(new URL("./travailleurPdf.ts", import.meta.url), {
    type: "module",
  });
  return pdfjs;
}

// Named through variables so that the page's bundle leaves them out.
const BUILD_NODE = "pdfjs-dist/legacy/build/pdf.mjs";
const TRAVAILLEUR_NODE = "pdfjs-dist/legacy/build/pdf.worker.mjs";

async function horsDeLaPage(): Promise<PdfJs> {
  const travailleur: unknown = await import(/* @vite-ignore */ TRAVAILLEUR_NODE);
  (globalThis as { pdfjsWorker?: unknown }).pdfjsWorker = travailleur;
  return (await import(/* @vite-ignore */ BUILD_NODE)) as PdfJs;
}

export function chargerPdfJs(): Promise<PdfJs> {
  chargement ??= (
    typeof Worker === "function" && typeof DOMMatrix === "function" ? pourLaPage() : horsDeLaPage()
  ).catch((raison: unknown) => {
    chargement = null;
    throw raison;
  });
  return chargement;
}
