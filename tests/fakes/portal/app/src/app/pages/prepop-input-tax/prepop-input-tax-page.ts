import { AfterViewInit, Component, ElementRef, OnDestroy, inject } from '@angular/core';
import { NgFor, NgIf } from '@angular/common';
import { FormsModule } from '@angular/forms';
import { FilterMetadata, LazyLoadEvent, MessageService } from 'primeng/api';
import { ButtonModule } from 'primeng/button';
import { DropdownModule } from 'primeng/dropdown';
import { InputNumberModule } from 'primeng/inputnumber';
import { MultiSelectModule } from 'primeng/multiselect';
import { TableModule } from 'primeng/table';

import { EventLog } from '../../shared/event-log';
import { downloadServedFile } from '../../shared/file-download';
import { LazyList } from '../../shared/lazy-list';
import { MONTHS } from '../../shared/months';
import { keepNextEnabled } from '../../shared/next-never-disables';
import { PortalState } from '../../shared/portal-state';

export interface PrepopRow {
  cells: string[];  // NPWP, date, seller, invoice number, status, masa, year
  pdf?: string;     // the name the PDF is served as; none: no PDF button
}

const DEFAULTS = {
  page_size: 2,
  data: {} as Record<string, Record<string, PrepopRow[]>>,  // year -> months joined by ", " -> rows
  exports: {} as Record<string, string>,  // "<months>|<page>" -> the export's workbook, base64
  export_fails: [] as string[],           // "<months>|<page>" whose export the server answers with 500
  months: MONTHS,                         // what the period list offers
  ignore_ticks: {} as Record<string, number>,  // "<month>": the first n ticks of it miss
  total_ahead: false,                     // the stated total runs one page ahead of the rows
  next_never_disables: false,
};

// The pre-populated input-tax invoices: status dropdown and year outside the
// table, the period multiselect (two months at most) as a column filter in its
// header, refresh, the Excel export of the page shown and a PDF per row. The lazy
// table keeps its page when a filter changes. An empty period lists the whole year.
@Component({
  standalone: true,
  imports: [NgFor, NgIf, FormsModule, ButtonModule, DropdownModule, InputNumberModule, MultiSelectModule, TableModule],
  template: `
    <h2 id="page-title">Pajak Masukan</h2>
    <div class="p-toolbar p-component page-toolbar" id="filters">
      <p-dropdown id="filterTaxInvoiceStatus" placeholder="Pilih Status" appendTo="body" [options]="statuses"
                  [(ngModel)]="status"></p-dropdown>
      <p-inputNumber id="filterTaxInvoiceYear" placeholder="Tahun" [useGrouping]="false" [(ngModel)]="year"></p-inputNumber>
      <button pButton type="button" icon="pi pi-refresh" (click)="refresh()"></button>
      <button pButton type="button" icon="pi pi-file-excel" (click)="exportPage()"></button>
    </div>
    <p-table #table [value]="list.rows" [lazy]="true" (onLazyLoad)="onLazyLoad($event)" [loading]="list.loading"
             [paginator]="true" [rows]="cfg.page_size" [rowsPerPageOptions]="pageSizes" paginatorDropdownAppendTo="body"
             [showCurrentPageReport]="true" currentPageReportTemplate="Menampilkan {first} - {last} dari {totalRecords} data"
             [totalRecords]="stated()" [(selection)]="selected" styleClass="p-datatable-gridlines">
      <ng-template pTemplate="header">
        <tr>
          <th style="width: 3rem"><p-tableHeaderCheckbox></p-tableHeaderCheckbox></th>
          <th>NPWP Penjual</th><th>Tanggal</th><th>Nama Penjual</th><th>Nomor Faktur</th><th>Status</th>
          <th>Masa</th><th>Tahun</th><th>Aksi</th>
        </tr>
        <tr>
          <th></th><th></th><th></th><th></th><th></th><th></th>
          <th>
            <p-columnFilter field="masa" matchMode="in" [showMenu]="false">
              <ng-template pTemplate="filter" let-value let-filter="filterCallback">
                <p-multiSelect id="filterTaxInvoicePeriod" placeholder="Pilih" appendTo="body" [options]="monthOptions"
                               optionLabel="label" optionValue="value" optionDisabled="inactive" [selectionLimit]="2"
                               [ngModel]="value" (onChange)="filter($event.value.length ? $event.value : null)"></p-multiSelect>
              </ng-template>
            </p-columnFilter>
          </th>
          <th></th><th></th>
        </tr>
      </ng-template>
      <ng-template pTemplate="body" let-row>
        <tr [pSelectableRow]="row">
          <td><p-tableCheckbox [value]="row"></p-tableCheckbox></td>
          <td *ngFor="let cell of row.cells">{{ cell }}</td>
          <td>
            <button *ngIf="row.pdf" pButton type="button" icon="pi pi-file-pdf"
                    class="p-button-rounded p-button-text" (click)="pdf(row)"></button>
          </td>
        </tr>
      </ng-template>
      <ng-template pTemplate="emptymessage">
        <tr><td colspan="9">Tidak ada data</td></tr>
      </ng-template>
    </p-table>
    <div class="page-room"></div>
  `,
})
export class PrepopInputTaxPage implements AfterViewInit, OnDestroy {
  private state = inject(PortalState);
  private log = inject(EventLog);
  private toast = inject(MessageService);
  private host = inject(ElementRef<HTMLElement>);
  private observer: MutationObserver | null = null;

  cfg = this.state.section('prepop', DEFAULTS);
  statuses = ['CREATED', 'APPROVED', 'REJECTED'];
  pageSizes = Array.from(new Set([this.cfg.page_size, 10, 25, 50])).sort((a, b) => a - b);
  status: string | null = null;
  year: number | null = null;
  selected: PrepopRow[] = [];
  private misses = { ...this.cfg.ignore_ticks };
  private period: string[] = [];
  private applied = { status: null as string | null, year: null as number | null, period: [] as string[] };
  private page = { first: 0, rows: this.cfg.page_size };
  list = new LazyList<PrepopRow>('prepop-input-tax', this.state, this.log, () => this.rowsFor());

  ngAfterViewInit(): void {
    if (this.cfg.next_never_disables) this.observer = keepNextEnabled(this.host.nativeElement);
    document.addEventListener('click', this.missed, true);
  }

  ngOnDestroy(): void {
    this.observer?.disconnect();
    document.removeEventListener('click', this.missed, true);
  }

  // A month whose ticks are to miss is offered disabled, so that its click changes
  // nothing, until it has missed as often as asked.
  private missed = (e: Event) => {
    const item = (e.target as Element | null)?.closest?.('li.p-multiselect-item.p-disabled');
    const month = item?.getAttribute('aria-label');
    if (!month || !(this.misses[month] > 0)) return;
    this.misses[month]--;
    this.log.report('tick-missed', { month });
    this.monthOptions = this.offered();
  };
  monthOptions = this.offered();

  private offered() {
    return this.cfg.months.map((m) => ({ label: m, value: m, inactive: (this.misses[m] ?? 0) > 0 }));
  }

  stated(): number {
    return this.list.total + (this.cfg.total_ahead ? this.page.rows : 0);
  }

  refresh(): void {
    this.applied = { status: this.status, year: this.year, period: [...this.period] };
    this.log.report('refresh', { ...this.applied, period: this.label() });
    this.list.load(this.page.first, this.page.rows, this.applied);
  }

  async onLazyLoad(event: LazyLoadEvent): Promise<void> {
    const masa = (event.filters?.['masa'] as FilterMetadata | undefined)?.value as string[] | null | undefined;
    this.period = masa ?? [];
    const first = event.first ?? 0;
    const moved = first !== this.page.first;
    this.page = { first, rows: event.rows ?? this.cfg.page_size };
    if (moved) {
      this.log.report('page', { page: this.pageNumber() });
      this.list.loading = true;
      await this.state.delay('page');
    }
    this.list.load(this.page.first, this.page.rows, this.applied);
  }

  async exportPage(): Promise<void> {
    const key = this.label() + '|' + this.pageNumber();
    const open = Array.from(document.querySelectorAll('.p-dropdown-panel, .p-multiselect-panel'));
    const panels = open.filter((p) => p.getClientRects().length > 0).length;
    this.log.report('export', { key, selected: this.selected.length, panels, in_page: open.map((p) => (p.textContent ?? '').slice(0, 60)) });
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
    a.download = 'Faktur_Masukan_' + Date.now() + '.xlsx';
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

  private label(): string {
    return this.applied.period.join(', ');
  }

  private pageNumber(): number {
    return Math.floor(this.page.first / this.page.rows) + 1;
  }

  private rowsFor(): PrepopRow[] {
    const a = this.applied;
    if (a.status !== 'APPROVED' || a.year === null) return [];
    const year = this.cfg.data[String(a.year)] ?? {};
    if (a.period.length) return year[this.label()] ?? [];
    return Object.values(year).flat();
  }
}
