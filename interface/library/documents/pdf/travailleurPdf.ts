// The PDF renderer's worker, started from the program's own resources.
import "./fluxIterables";
import "pdfjs-dist/build/pdf.worker.mjs";
