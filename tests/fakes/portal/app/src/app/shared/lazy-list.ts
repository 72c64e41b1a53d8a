import { EventLog } from './event-log';
import { PortalState } from './portal-state';

// The rows of a lazy table, asked for one page at a time the way the portal's
// tables ask their server: each request is logged with the filters it carried
// and takes the time state "slow".list_ms says; a turn to a later page of the same
// filters, as Next asks, takes "slow".next_page_ms on top.
export class LazyList<Row> {
  rows: Row[] = [];
  total = 0;
  loading = false;
  private asked = 0;
  private last: { first: number; filters: string } | null = null;

  constructor(
    private readonly name: string,
    private readonly state: PortalState,
    private readonly log: EventLog,
    private readonly source: (filters: Record<string, unknown>) => Row[],
    private readonly neverAnswers = false,  // a request the server never answers
  ) {}

  async load(first: number, rows: number, filters: Record<string, unknown>): Promise<void> {
    const ticket = ++this.asked;
    this.log.report('list', { list: this.name, first, rows, filters });
    const shown = JSON.stringify(filters);
    const pageTurn = this.last !== null && this.last.filters === shown && first > this.last.first;
    this.last = { first, filters: shown };
    this.loading = true;
    if (this.neverAnswers) return;
    await this.state.delay('list');
    if (pageTurn) await this.state.delay('next_page');
    if (ticket !== this.asked) return;  // a later request overtook this one
    const all = this.source(filters);
    this.total = all.length;
    this.rows = all.slice(first, first + rows);
    this.loading = false;
  }
}
