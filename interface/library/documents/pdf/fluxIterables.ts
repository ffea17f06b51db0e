// Imported first by the worker, so the iterator is there before the
// renderer's own modules run.
import { installerIterationDesFlux } from "./iterationDesFlux";

installerIterationDesFlux();
