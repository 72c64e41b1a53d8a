import { AfterViewInit, Component, ElementRef, OnDestroy, inject } from '@angular/core';
import { NgIf } from '@angular/common';
import { FormsModule } from '@angular/forms';
import { MessageService } from 'primeng/api';
import { ButtonModule } from 'primeng/button';
import { DropdownModule } from 'primeng/dropdown';
import { InputNumberModule } from 'primeng/inputnumber';

import { breakPageReading } from '../../shared/break-page-reading';
import { ChoiceLabel } from '../../shared/choice-label';
import { EventLog } from '../../shared/event-log';
import { LazyList } from '../../shared/lazy-list';
import { LostOptionClicks } from '../../shared/lost-option-clicks';
import { focusId, hostId, markup } from '../../shared/markup';
import { MONTHS } from '../../shared/months';
import { keepNextEnabled } from '../../shared/next-never-disables';
import { PortalState } from '../../shared/portal-state';
import { SlipTable } from '../../shared/slip-table';
import { SlipPdfActions, SlipRow, slipsFor } from '../../shared/slip-pdf';
import { TableLoad } from '../../shared/table-load';

// A slip issued to the taxpayer; `type` is its slip type's code, BPPU unless said.
interface MySlip extends SlipRow {
  type?: string;
}

const SLIP_TYPES = ['BP21 - Bukti Potong PPh 21', 'BPPU - Bukti Potong Unifikasi', 'BPNR - Bukti Potong Non Residen'];

const DEFAULTS = {
  page_size: 10,
  data: {} as Record<string, Record<string, MySlip[]>>,  // year -> month -> rows of 6 cells
  months: MONTHS,                      // what the tax-period list offers
  slip_types: SLIP_TYPES,              // what the slip-type list offers
  type_preselected: null as string | null,  // the code of a type chosen when the page loads
  type_clicks_lost: 0,                 // how many clicks on a slip type land but never reach the option
  period_clicks_lost: {} as Record<string, number>,  // month -> how many clicks on its option do not take
  year_shown: 2026 as number | null,   // the tax-year field's starting value
  year_disabled: false,                // the tax-year field cannot be written
  no_slip_type: false,
  slip_type_no_id: false,              // the type list has no id: only its label names it
  no_year: false,
  no_search: false as boolean | string,  // true: no search button; a month: none while it is chosen
  period_filter_box: true,             // the tax-period list has its search box
  next_never_disables: false,
  break_reading_in: null as string | null,  // a month whose search breaks the page's scripts
};

// The taxpayer's own withholding slips: slip type, tax year (a number field, which
// takes a value from keys or when it loses the focus), tax period (a dropdown with a
// search box), search, and the table's refresh, which loads the last search again.
// Without a slip type the list holds every type, without a period every month. The
// lazy table asks for the page it is on, so a new search keeps the page, as the
// portal's does.
@Component({
  standalone: true,
  imports: [NgIf, FormsModule, ButtonModule, DropdownModule, InputNumberModule, SlipTable, ChoiceLabel],
  template: `
    <h2 id="page-title">Bukti Potong Saya</h2>
    <div class="p-toolbar p-component page-toolbar" id="filters">
      <label *ngIf="!cfg.no_slip_type" class="filter-label">Jenis Bukti Potong</label>
      <p-dropdown *ngIf="!cfg.no_slip_type" [attr.id]="hostId(m, slipTypeId)" [inputId]="$any(focusId(m, slipTypeId))"
                  placeholder="Jenis Bukti Potong" appendTo="body" [editable]="m.editable" [filter]="m.editable"
                  [options]="cfg.slip_types" [(ngModel)]="slipType" (onShow)="opened('JenisBuktiPotong')"
                  (onChange)="chosen('JenisBuktiPotong', $event.value)">
        <ng-container *ngIf="m.label_template">
          <ng-template pTemplate="selectedItem" let-item><choice-label [look]="m.label_template" [option]="item"></choice-label></ng-template>
        </ng-container>
      </p-dropdown>
      <p-inputNumber *ngIf="!cfg.no_year" [attr.id]="hostId(m, 'TaxYear')" [inputId]="$any(focusId(m, 'TaxYear'))"
                     placeholder="Tahun Pajak" [useGrouping]="false" [disabled]="cfg.year_disabled" [(ngModel)]="year"></p-inputNumber>
      <p-dropdown [attr.id]="hostId(m, 'TaxPeriod')" [inputId]="$any(focusId(m, 'TaxPeriod'))" placeholder="Masa Pajak"
                  appendTo="body" [filter]="cfg.period_filter_box" [editable]="m.editable"
                  [options]="periodOptions" optionLabel="label" optionValue="value" [(ngModel)]="month"
                  (onShow)="opened('TaxPeriod')"
                  (onChange)="chosen('TaxPeriod', $event.value)">
        <ng-container *ngIf="m.label_template">
          <ng-template pTemplate="selectedItem" let-item><choice-label [look]="m.label_template" [option]="item"></choice-label></ng-template>
        </ng-container>
      </p-dropdown>
      <button *ngIf="cfg.no_search !== true && cfg.no_search !== month" pButton type="button" id="search" label="Cari"
              icon="pi pi-search" (click)="search()"></button>
      <button pButton type="button" icon="pi pi-refresh" (click)="refresh()"></button>
    </div>
    <slip-table [list]="list" [columns]="columns" [pageSize]="cfg.page_size" [pdf]="pdf"
                (lazyLoad)="onLazyLoad($event)"></slip-table>
    <div class="page-room"></div>
  `,
})
export class MySlipsPage implements AfterViewInit, OnDestroy {
  private state = inject(PortalState);
  private log = inject(EventLog);
  private host = inject(ElementRef<HTMLElement>);
  private observer: MutationObserver | null = null;

  cfg = this.state.section('pihak_lain', DEFAULTS);
  m = markup(this.state);
  hostId = hostId;
  focusId = focusId;
  slipTypeId = this.cfg.slip_type_no_id ? '' : 'JenisBuktiPotong';
  columns = ['Masa Pajak', 'Nomor Bukti Potong', 'Status', 'NPWP Pemotong', 'Kode Objek', 'Nama Pemotong'];
  // Objects, as a filtered dropdown needs: its search box matches their labels.
  periodOptions = this.cfg.months.map((m) => ({ label: m, value: m }));
  slipType: string | null = this.preselectedType();
  year: number | null = this.cfg.year_shown;
  month: string | null = null;
  pdf = new SlipPdfActions(this.state, this.log, inject(MessageService));
  private lostTypeClicks = 0;
  private lostPeriodClicks = new LostOptionClicks(this.cfg.period_clicks_lost, this.log);
  private query: { slip_type: string; year: string; month: string | null } | null = null;
  private page = { first: 0, rows: this.cfg.page_size };
  list = new LazyList<MySlip>('my-slips', this.state, this.log, (f) => this.rowsFor(f));

  constructor() {
    document.addEventListener('click', this.loseTypeClick, true);
  }

  ngAfterViewInit(): void {
    if (this.cfg.next_never_disables) this.observer = keepNextEnabled(this.host.nativeElement);
  }

  ngOnDestroy(): void {
    this.observer?.disconnect();
    document.removeEventListener('click', this.loseTypeClick, true);
    this.lostPeriodClicks.dispose();
  }

  opened(id: string): void {
    this.log.report('dropdown-open', { id });
  }

  chosen(id: string, value: string): void {
    this.log.report('select', { id, value });
  }

  search(): void {
    this.query = { slip_type: this.slipType ?? '', year: this.year === null ? '' : String(this.year), month: this.month };
    this.load('search');
    if (this.cfg.break_reading_in !== null && this.cfg.break_reading_in === this.month) breakPageReading(this.log);
  }

  refresh(): void {
    if (this.query) this.load('refresh');
  }

  onLazyLoad(event: TableLoad): void {
    this.page = { first: event.first ?? 0, rows: event.rows ?? this.cfg.page_size };
    if (this.query) this.list.load(this.page.first, this.page.rows, this.query);
  }

  private load(how: 'search' | 'refresh'): void {
    this.log.report(how, this.query ?? {});
    this.pdf.reset();
    this.list.load(this.page.first, this.page.rows, this.query ?? {});
  }

  private rowsFor(f: Record<string, unknown>): MySlip[] {
    const rows = slipsFor(this.cfg.data[String(f['year'])] ?? {}, f['month']);
    const code = String(f['slip_type'] ?? '').split(' ')[0];
    return code ? rows.filter((r) => (r.type ?? 'BPPU') === code) : rows;
  }

  private preselectedType(): string | null {
    const code = this.cfg.type_preselected;
    return code ? this.cfg.slip_types.find((t) => t.startsWith(code)) ?? null : null;
  }

  // The click reaches the item but never its option, so the type stays as it was.
  private loseTypeClick = (event: Event) => {
    if (this.lostTypeClicks >= this.cfg.type_clicks_lost) return;
    const item = (event.target as Element | null)?.closest?.('.p-dropdown-item');
    const label = item?.getAttribute('aria-label') ?? '';
    if (!item || !this.cfg.slip_types.includes(label)) return;
    this.lostTypeClicks++;
    this.log.report('click-lost', { id: 'JenisBuktiPotong', value: label });
    event.stopPropagation();
  };
}
