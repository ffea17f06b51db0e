// Which page to recognise next while a document is open. Recognition is
// slow (seconds per page), so only pages near the one being read wait, the
// nearest first; pages behind the reader yield to those ahead at equal
// distance, since reading goes forward.

export const PAGES_EN_ATTENTE_MAX = 24;

export class FileDesPages {
  private readonly attente = new Set<number>();
  // Recognised, or failed, during this opening: not proposed again.
  private readonly faites = new Set<number>();
  private courante = 1;
  private suspendue = false;

  get estSuspendue(): boolean {
    return this.suspendue;
  }

  // Pages waiting, in the order they would be taken.
  enAttente(): number[] {
    return [...this.attente].sort((a, b) => this.rang(a) - this.rang(b));
  }

  placer(pageCourante: number): void {
    this.courante = pageCourante;
  }

  // A page whose own text came out empty; refused while stopped. True when
  // it waits.
  proposer(page: number): boolean {
    if (this.suspendue || this.faites.has(page)) return false;
    this.attente.add(page);
    this.tailler();
    return this.attente.has(page);
  }

  // The student asks again: automatic pages are taken once more.
  reprendre(): void {
    this.suspendue = false;
  }

  // The student asks for a page: the queue works again, and a page that
  // failed earlier is tried once more.
  demander(page: number): void {
    this.reprendre();
    this.faites.delete(page);
    this.attente.add(page);
    this.tailler();
  }

  // The next page to work, taken out of the queue.
  suivante(): number | undefined {
    const page = this.enAttente()[0];
    if (page !== undefined) this.attente.delete(page);
    return page;
  }

  terminer(page: number): void {
    this.faites.add(page);
    this.attente.delete(page);
  }

  estFaite(page: number): boolean {
    return this.faites.has(page);
  }

  arreter(): void {
    this.attente.clear();
    this.suspendue = true;
  }

  // Distance first; at equal distance the page ahead comes first.
  private rang(page: number): number {
    return Math.abs(page - this.courante) * 2 + (page < this.courante ? 1 : 0);
  }

  private tailler(): void {
    const ordre = this.enAttente();
    for (const page of ordre.slice(PAGES_EN_ATTENTE_MAX)) this.attente.delete(page);
  }
}
