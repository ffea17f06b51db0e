// Runs jobs one at a time, in call order; a failed job does not stop the ones
// behind it.

export class SerialQueue {
  private queue: Promise<unknown> = Promise.resolve();

  run<T>(job: () => Promise<T>): Promise<T> {
    const result = this.queue.then(job, job);
    this.queue = result.catch(() => undefined);
    return result;
  }
}
