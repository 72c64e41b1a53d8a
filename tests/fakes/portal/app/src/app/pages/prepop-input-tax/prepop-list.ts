import { AfterViewInit, Directive, ElementRef, OnDestroy, inject } from '@angular/core';
import { MessageService } from 'primeng/api';

import { EventLog } from '../../shared/event-log';
import { downloadServedFile } from '../../shared/file-download';
import { LazyList } from '../../shared/lazy-list';
import { MONTHS } from '../../shared/months';
import { keepNextEnabled } from '../../shared/next-never-disables';
import { PortalState } from '../../shared/portal-state';
import { TableLoad } from '../../shared/table-load';

export interface PrepopRow {
  cells: string[];  // NPWP, date, seller, number, status, masa, year
  pdf?: string;     // the name the PDF is served as; none: no PDF button
}

export const PREPOP_DEFAULTS = {
  page_size: 2,
  data: {} as Record<string, Record<string, PrepopRow[]>>,  // year -> months joined by ", " -> rows
  exports: {} as Record<string, string>,  // "<months>|<page>" -> the export's workbook, base64
  export_fails: [] as string[],           // "<months>|<page>" whose export the server answers with 500
  months: MONTHS,                         // what the period list offers
  ignore_ticks: {} as Record<string, number>,  // "<month>": the first n ticks of it miss
  total_ahead: false,                     // the stated total runs one page ahead of the rows
  next_never_disables: false,
  at_list_address: false,  // also served at input-tax and special-input-tax, where the program opens them
};

export interface Applied {
  status: string | null;
  year: string | null;
  period: string[];
}

// What both pre-populated lists share: rows of state prepop.data once a refresh
// applied APPROVED, the year and the period (an empty period lists the whole
// year); a lazy table that keeps its page when a filter changes, a page change
// that takes slow.page_ms; the Excel export of the page shown; a PDF per row.
@Directive()
export abstract class PrepopList implements AfterViewInit, OnDestroy {
  protected state = inject(PortalState);
  protected log = inject(EventLog);
  private toast = inject(MessageService);
  private host = inject(ElementRef<HTMLElement>);
  private observer: MutationObserver | null = null;

  cfg = this.state.section('prepop', PREPOP_DEFAULTS);
  pageSizes = Array.from(new Set([this.cfg.page_size, 10, 25, 50])).sort((a, b) => a - b);
  selected: PrepopRow[] = [];
  protected applied: Applied = { status: null, year: null, period: [] };
  protected page = { first: 0, rows: this.cfg.page_size };
  list = new LazyList<PrepopRow>('prepop', this.state, this.log, () => this.rowsFor());

  // The filters as the page shows them now; refresh applies them.
  protected abstract current(): Applied;

  ngAfterViewInit(): void {
    if (this.cfg.next_never_disables) this.observer = keepNextEnabled(this.host.nativeElement);
  }

  ngOnDestroy(): void {
    this.observer?.disconnect();
  }

  stated(): number {
    return this.list.total + (this.cfg.total_ahead ? this.page.rows : 0);
  }

  refresh(): void {
    this.applied = this.current();
    this.log.report('refresh', { ...this.applied, period: this.label() });
    this.list.load(this.page.first, this.page.rows, {});
  }

  async onLazyLoad(event: TableLoad): Promise<void> {
    this.seen(event);
    const first = event.first ?? 0;
    const moved = first !== this.page.first;
    this.page = { first, rows: event.rows ?? this.cfg.page_size };
    if (moved) {
      this.log.report('page', { page: this.pageNumber() });
      this.list.loading = true;
      await this.state.delay('page');
    }
    this.list.load(this.page.first, this.page.rows, {});
  }

  // The column filters a lazy load carried.
  protected seen(_event: TableLoad): void {}

  async exportPage(): Promise<void> {
    const key = this.label() + '|' + this.pageNumber();
    const panels = Array.from(document.querySelectorAll('.p-dropdown-panel, .p-multiselect-panel'))
      .filter((p) => p.getClientRects().length > 0).length;
    this.log.report('export', { key, selected: this.selected.length, panels });
    await this.state.delay('export');
    const content = this.cfg.exports[key];
    if (this.cfg.export_fails.includes(key) || !content) {
      this.toast.add({ severity: 'error', summary: 'Gagal', detail: 'Gagal mengekspor data (500)' });
      return;
    }
    const bytes = Uint8Array.from(atob(content), (c) => c.charCodeAt(0));
    const url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    const a = document.createElement('a');
    a.href = url;
    a.download = 'Prepopulated_' + Date.now() + '.xlsx';
    a.style.display = 'none';
    document.body.appendChild(a);
    a.click();
    a.remove();
  }

  async pdf(row: PrepopRow): Promise<void> {
    this.log.report('pdf', { file: row.pdf, record: row.cells });
    await this.state.delay('pdf');
    downloadServedFile(row.pdf ?? '');
  }

  protected label(): string {
    return this.applied.period.join(', ');
  }

  private pageNumber(): number {
    return Math.floor(this.page.first / this.page.rows) + 1;
  }

  private rowsFor(): PrepopRow[] {
    const a = this.applied;
    if ((a.status ?? '').trim() !== 'APPROVED' || !a.year) return [];
    const year = this.cfg.data[a.year.trim()] ?? {};
    if (a.period.length) return year[this.label()] ?? [];
    return Object.values(year).flat();
  }
}
