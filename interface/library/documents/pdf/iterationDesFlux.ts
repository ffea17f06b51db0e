// WebKitGTK's streams cannot be walked with `for await`, which pdf.js 5
// does: the page and the worker both get the missing iterator.

interface FluxIterable {
  getReader(): ReadableStreamDefaultReader<unknown>;
  [Symbol.asyncIterator]?: () => AsyncGenerator<unknown>;
}

export function installerIterationDesFlux(): void {
  const prototype = (globalThis as { ReadableStream?: { prototype: FluxIterable } }).ReadableStream
    ?.prototype;
  if (!prototype || Symbol.asyncIterator in prototype) return;
  prototype[Symbol.asyncIterator] = async function* (this: FluxIterable) {
    const lecteur = this.getReader();
    try {
      for (;;) {
        const { done, value } = await lecteur.read();
        if (done) return;
        yield value;
      }
    } finally {
      lecteur.releaseLock();
    }
  };
}
