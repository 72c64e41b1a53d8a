import { Directive, ViewChild, inject } from '@angular/core';
import { Router } from '@angular/router';
import { Table } from 'primeng/table';

import { EventLog } from '../../shared/event-log';
import { LazyList } from '../../shared/lazy-list';
import { PortalState } from '../../shared/portal-state';
import { TableLoad } from '../../shared/table-load';
import { CREDIT_DEFAULTS, CREDIT_MONTHS, CreditRecord, CreditSearch, LostPicks, matching } from './credit-records';

// What both crediting lists share: a lazy table filtered by its column filters,
// searched by the search button, and an edit button per row that opens the detail
// form at <list>/detail?nomor=<number>.
@Directive()
export abstract class CreditList {
  protected abstract search(filters: Record<string, any> | undefined): CreditSearch;

  @ViewChild(Table) table!: Table;
  protected state = inject(PortalState);
  protected log = inject(EventLog);
  private router = inject(Router);

  months = CREDIT_MONTHS;

  // `key`: the state key and list name; `path`: the list's own path.
  protected constructor(private readonly key: string, private readonly path: string) {}

  private cfgCache: typeof CREDIT_DEFAULTS | null = null;
  private picks: LostPicks | null = null;
  list = new LazyList<CreditRecord>(this.key, this.state, this.log, (f) =>
    matching(this.cfg, this.search(f as Record<string, any>)));

  get cfg(): typeof CREDIT_DEFAULTS {
    return (this.cfgCache ??= this.state.section(this.key, CREDIT_DEFAULTS));
  }

  onLazyLoad(event: TableLoad): void {
    this.list.load(event.first ?? 0, event.rows ?? 10, (event.filters ?? {}) as Record<string, unknown>);
  }

  refresh(): void {
    const filters = this.table.filters as Record<string, any>;
    this.log.report('search', { ...this.search(filters) });
    this.list.load(0, 10, filters);
  }

  // A period pick, unless the harness asked it not to take.
  pickPeriod(component: { writeValue(value: unknown): void }, before: unknown, value: unknown, filter: (v: unknown) => void): void {
    this.picks ??= new LostPicks(this.cfg.period_clicks_lost);
    if (this.picks.take(component, before)) filter(value);
  }

  edit(row: CreditRecord): void {
    this.log.report('edit', { number: row.number });
    this.router.navigate([this.path + '/detail'], { queryParams: { nomor: row.number } });
  }
}
