import { AfterViewInit, Component, ElementRef, OnDestroy, inject } from '@angular/core';
import { NgFor, NgIf } from '@angular/common';
import { FormsModule } from '@angular/forms';
import { LazyLoadEvent, MessageService } from 'primeng/api';
import { ButtonModule } from 'primeng/button';
import { DropdownModule } from 'primeng/dropdown';
import { TableModule } from 'primeng/table';

import { EventLog } from '../../shared/event-log';
import { LazyList } from '../../shared/lazy-list';
import { LostOptionClicks } from '../../shared/lost-option-clicks';
import { keepNextEnabled } from '../../shared/next-never-disables';
import { periodLabels } from '../../shared/period-labels';
import { PortalState } from '../../shared/portal-state';
import { rowsPerPageOptions } from '../../shared/rows-per-page';
import { SlipPdfActions, SlipRow, slipsFor } from '../../shared/slip-pdf';

const DEFAULTS = {
  page_size: 10,
  data: {} as Record<string, SlipRow[]>,  // "<Bulan> <tahun>" -> rows of 10 cells
  periods: periodLabels([2024, 2025]),
  trigger_hidden: false,
  next_never_disables: false,
  period_clicks_lost: {} as Record<string, number>,  // label -> how many clicks on its option do not take
};

// The issued unified e-Bupot slips: one period dropdown ("Pilih Masa Pajak") whose
// pick loads the lazy table by itself, on the page the table is on.
@Component({
  standalone: true,
  imports: [NgFor, NgIf, FormsModule, ButtonModule, DropdownModule, TableModule],
  template: `
    <h2 id="page-title">eBupot Unifikasi - Telah Terbit</h2>
    <div class="p-toolbar p-component page-toolbar" id="filters">
      <p-dropdown id="filterPeriod" placeholder="Pilih Masa Pajak" appendTo="body" [options]="cfg.periods"
                  [styleClass]="cfg.trigger_hidden ? 'trigger-hidden' : ''" [(ngModel)]="period"
                  (onChange)="pick($event.value)"></p-dropdown>
    </div>
    <p-table [value]="list.rows" [lazy]="true" (onLazyLoad)="onLazyLoad($event)" [loading]="list.loading"
             [paginator]="true" [rows]="cfg.page_size" [rowsPerPageOptions]="pageSizes" paginatorDropdownAppendTo="body"
             [totalRecords]="list.total" [(selection)]="selected" styleClass="p-datatable-gridlines">
      <ng-template pTemplate="header">
        <tr>
          <th style="width: 3rem"><p-tableHeaderCheckbox></p-tableHeaderCheckbox></th>
          <th *ngFor="let c of columns">{{ c }}</th><th>Aksi</th>
        </tr>
      </ng-template>
      <ng-template pTemplate="body" let-row>
        <tr [pSelectableRow]="row">
          <td><p-tableCheckbox [value]="row"></p-tableCheckbox></td>
          <td *ngFor="let cell of row.cells" class="cell-text">{{ cell }}</td>
          <td>
            <ng-container *ngIf="pdf.shown(row)">
              <span *ngIf="row.icon_only" class="pi pi-file-pdf" (click)="pdf.start(row)"></span>
              <button *ngIf="!row.icon_only" pButton type="button" icon="pi pi-file-pdf"
                      class="p-button-rounded p-button-text" (click)="pdf.start(row)"></button>
            </ng-container>
          </td>
        </tr>
      </ng-template>
      <ng-template pTemplate="emptymessage">
        <tr><td [attr.colspan]="columns.length + 2">Tidak ada data</td></tr>
      </ng-template>
    </p-table>
    <div class="page-room"></div>
  `,
})
export class EbupotPage implements AfterViewInit, OnDestroy {
  private state = inject(PortalState);
  private log = inject(EventLog);
  private host = inject(ElementRef<HTMLElement>);
  private observer: MutationObserver | null = null;

  cfg = this.state.section('ebupot', DEFAULTS);
  columns = ['NPWP', 'Masa', 'Nomor Bukti Potong', 'Status', 'Kode Objek', 'DPP', 'Tarif', 'PPh', 'NITKU', 'Nama'];
  pageSizes = rowsPerPageOptions(this.cfg.page_size);
  period: string | null = null;
  selected: SlipRow[] = [];
  pdf = new SlipPdfActions(this.state, this.log, inject(MessageService));
  private lostClicks = new LostOptionClicks(this.cfg.period_clicks_lost, this.log);
  private page = { first: 0, rows: this.cfg.page_size };
  list = new LazyList<SlipRow>('ebupot', this.state, this.log, (f) => slipsFor(this.cfg.data, f['period']));

  ngAfterViewInit(): void {
    if (this.cfg.next_never_disables) this.observer = keepNextEnabled(this.host.nativeElement);
  }

  ngOnDestroy(): void {
    this.observer?.disconnect();
    this.lostClicks.dispose();
  }

  pick(label: string): void {
    this.log.report('load-period', { period: label });
    this.pdf.reset();
    this.list.load(this.page.first, this.page.rows, { period: label });
  }

  onLazyLoad(event: LazyLoadEvent): void {
    this.page = { first: event.first ?? 0, rows: event.rows ?? this.cfg.page_size };
    this.list.load(this.page.first, this.page.rows, { period: this.period });
  }
}
