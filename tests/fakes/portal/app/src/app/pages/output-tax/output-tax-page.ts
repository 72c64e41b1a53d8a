import { AfterViewInit, Component, ElementRef, OnDestroy, inject } from '@angular/core';
import { NgFor, NgIf } from '@angular/common';
import { FormsModule } from '@angular/forms';
import { MessageService } from 'primeng/api';
import { ButtonModule } from 'primeng/button';
import { DropdownModule } from 'primeng/dropdown';
import { InputNumberModule } from 'primeng/inputnumber';
import { MultiSelectModule } from 'primeng/multiselect';
import { TableModule } from 'primeng/table';

import { ChoiceLabel } from '../../shared/choice-label';
import { EventLog } from '../../shared/event-log';
import { LazyList } from '../../shared/lazy-list';
import { LostOptionClicks } from '../../shared/lost-option-clicks';
import { focusId, hostId, markup } from '../../shared/markup';
import { MONTHS } from '../../shared/months';
import { keepNextEnabled } from '../../shared/next-never-disables';
import { PortalState } from '../../shared/portal-state';
import { rowsPerPageOptions } from '../../shared/rows-per-page';
import { SlipPdfActions, SlipRow } from '../../shared/slip-pdf';
import { TableLoad } from '../../shared/table-load';

// An invoice row: NPWP, date, buyer, status and invoice number, with the PDF
// action of a slip row.
type OutputTaxRow = SlipRow;

const DEFAULTS = {
  page_size: 10,
  data: {} as Record<string, Record<string, OutputTaxRow[]>>,  // year -> month -> rows
  months: MONTHS,
  approved_preticked: false,
  other_statuses_kept: [] as string[],  // statuses ticked on load that the reset leaves ticked
  year_disabled: false,           // the year field cannot be written
  next_never_disables: false,
  keep_state: false,              // filters and page kept across Back (session storage)
  period_clicks_lost: {} as Record<string, number>,  // month -> how many clicks on its option do not take
};

interface Filters {
  year: number | null;
  status: string[];
  month: string | null;
}

// The output-tax invoice list: toolbar filters (reset, year, status, month) outside
// the table, applied by refresh; the lazy table asks for the page it is on, so a new
// filter keeps the page, as the portal's does. Rows: output_tax.data[year][month],
// shown once APPROVED is ticked.
@Component({
  standalone: true,
  imports: [NgFor, NgIf, FormsModule, ButtonModule, DropdownModule, InputNumberModule, MultiSelectModule, TableModule,
    ChoiceLabel],
  template: `
    <h2 id="page-title">Faktur Keluaran</h2>
    <div class="p-toolbar p-component page-toolbar" id="filters">
      <button pButton type="button" icon="pi pi-filter-slash" (click)="reset()"></button>
      <p-inputNumber [attr.id]="hostId(m, 'filterTaxInvoiceYear')" [inputId]="$any(focusId(m, 'filterTaxInvoiceYear'))"
                     placeholder="Tahun" [useGrouping]="false" [disabled]="cfg.year_disabled"
                     [(ngModel)]="filters.year"></p-inputNumber>
      <p-multiSelect [attr.id]="hostId(m, 'filterStatus')" [inputId]="$any(focusId(m, 'filterStatus'))" placeholder="Pilih Status"
                     appendTo="body" [options]="statuses" [display]="m.chips ? 'chip' : 'comma'"
                     [(ngModel)]="filters.status"></p-multiSelect>
      <p-dropdown [attr.id]="hostId(m, 'filterMonth')" [inputId]="$any(focusId(m, 'filterMonth'))" placeholder="Pilih Masa Pajak"
                  appendTo="body" [options]="cfg.months" [editable]="m.editable" [filter]="m.editable"
                  [(ngModel)]="filters.month">
        <ng-container *ngIf="m.label_template">
          <ng-template pTemplate="selectedItem" let-item><choice-label [look]="m.label_template" [option]="item"></choice-label></ng-template>
        </ng-container>
      </p-dropdown>
      <button pButton type="button" icon="pi pi-refresh" (click)="refresh()"></button>
    </div>
    <p-table [value]="list.rows" [lazy]="true" (onLazyLoad)="onLazyLoad($event)" [loading]="list.loading"
             [paginator]="true" [rows]="cfg.page_size" [rowsPerPageOptions]="pageSizes" paginatorDropdownAppendTo="body"
             [totalRecords]="list.total" [(selection)]="selected" styleClass="p-datatable-gridlines"
             stateStorage="session" [stateKey]="$any(cfg.keep_state ? 'output-tax' : null)">
      <ng-template pTemplate="header">
        <tr>
          <th style="width: 3rem"><p-tableHeaderCheckbox></p-tableHeaderCheckbox></th>
          <th>NPWP Pembeli</th><th>Tanggal</th><th>Nama Pembeli</th><th>Status</th><th>Nomor Faktur</th><th>Aksi</th>
        </tr>
      </ng-template>
      <ng-template pTemplate="body" let-row>
        <tr [pSelectableRow]="row">
          <td><p-tableCheckbox [value]="row"></p-tableCheckbox></td>
          <td *ngFor="let cell of row.cells" class="cell-text">{{ cell }}</td>
          <td>
            <button *ngIf="!row.no_button" pButton type="button" icon="pi pi-file-pdf"
                    class="p-button-rounded p-button-text" (click)="pdf.start(row)"></button>
          </td>
        </tr>
      </ng-template>
      <ng-template pTemplate="emptymessage">
        <tr><td colspan="7">Tidak ada data</td></tr>
      </ng-template>
    </p-table>
    <div class="page-room"></div>
  `,
})
export class OutputTaxPage implements AfterViewInit, OnDestroy {
  private state = inject(PortalState);
  private log = inject(EventLog);
  private host = inject(ElementRef<HTMLElement>);
  private observer: MutationObserver | null = null;

  cfg = this.state.section('output_tax', DEFAULTS);
  m = markup(this.state);
  hostId = hostId;
  focusId = focusId;
  statuses = ['CREATED', 'APPROVED', 'REJECTED', 'CANCELLED'];
  pageSizes = rowsPerPageOptions(this.cfg.page_size);
  filters: Filters = this.saved() ?? this.initialFilters();
  applied: Filters = { ...this.filters };
  selected: OutputTaxRow[] = [];
  pdf = new SlipPdfActions(this.state, this.log, inject(MessageService));
  private page = { first: 0, rows: this.cfg.page_size };
  private lostClicks = new LostOptionClicks(this.cfg.period_clicks_lost, this.log);
  list = new LazyList<OutputTaxRow>('output-tax', this.state, this.log, (f) => this.rowsFor(f as unknown as Filters));

  ngAfterViewInit(): void {
    if (this.cfg.next_never_disables) this.observer = keepNextEnabled(this.host.nativeElement);
  }

  ngOnDestroy(): void {
    this.observer?.disconnect();
    this.lostClicks.dispose();
  }

  reset(): void {
    this.log.report('reset');
    this.filters = this.initialFilters();
  }

  refresh(): void {
    const sent = { year: this.filters.year === null ? '' : String(this.filters.year), status: [...this.filters.status], month: this.filters.month };
    this.log.report('refresh', sent);
    this.applied = { ...this.filters, status: [...this.filters.status] };
    if (this.cfg.keep_state) sessionStorage.setItem('output-tax-filters', JSON.stringify(this.applied));
    this.list.load(this.page.first, this.page.rows, this.applied as unknown as Record<string, unknown>);
  }

  onLazyLoad(event: TableLoad): void {
    this.page = { first: event.first ?? 0, rows: event.rows ?? this.cfg.page_size };
    this.list.load(this.page.first, this.page.rows, this.applied as unknown as Record<string, unknown>);
  }

  private rowsFor(f: Filters): OutputTaxRow[] {
    if (!f.status.includes('APPROVED') || f.year === null || f.month === null) return [];
    return this.cfg.data[String(f.year)]?.[f.month] ?? [];
  }

  private initialFilters(): Filters {
    const status = [...this.cfg.other_statuses_kept, ...(this.cfg.approved_preticked ? ['APPROVED'] : [])];
    return { year: null, status, month: null };
  }

  private saved(): Filters | null {
    if (!this.cfg.keep_state) return null;
    const text = sessionStorage.getItem('output-tax-filters');
    return text ? (JSON.parse(text) as Filters) : null;
  }
}
