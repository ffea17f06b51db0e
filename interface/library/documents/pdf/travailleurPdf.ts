// The PDF renderer's worker, started from the program's own resources.
import { installerIterationDesFlux } from "./iterationDesFlux";

installerIterationDesFlux();
await import("pdfjs-dist/build/pdf.worker.mjs");
