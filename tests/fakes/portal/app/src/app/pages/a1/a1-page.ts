import { AfterViewInit, Component, ElementRef, OnDestroy, inject } from '@angular/core';
import { NgIf } from '@angular/common';
import { FormsModule } from '@angular/forms';
import { MessageService } from 'primeng/api';
import { ButtonModule } from 'primeng/button';
import { DropdownModule } from 'primeng/dropdown';

import { breakPageReading } from '../../shared/break-page-reading';
import { ChoiceLabel } from '../../shared/choice-label';
import { EventLog } from '../../shared/event-log';
import { LazyList } from '../../shared/lazy-list';
import { LostOptionClicks } from '../../shared/lost-option-clicks';
import { focusId, hostId, markup } from '../../shared/markup';
import { keepNextEnabled } from '../../shared/next-never-disables';
import { periodLabels } from '../../shared/period-labels';
import { PortalState } from '../../shared/portal-state';
import { SlipTable } from '../../shared/slip-table';
import { SlipPdfActions, SlipRow, slipsFor } from '../../shared/slip-pdf';
import { TableLoad } from '../../shared/table-load';

const DEFAULTS = {
  page_size: 10,
  data: {} as Record<string, SlipRow[]>,  // "<Bulan> <tahun>" -> rows of 11 cells
  periods: periodLabels([2024, 2025]),
  trigger_hidden: false,
  next_never_disables: false,
  period_clicks_lost: {} as Record<string, number>,  // label -> how many clicks on its option do not take
  no_reset: false,
  no_refresh: false,
  break_reading_in: null as string | null,  // a period whose refresh breaks the page's scripts
};

// The issued 1721-A1 slips: filter reset, the income-period end dropdown with a
// search box in its panel, and refresh, which loads the lazy table for the period
// picked, on the page the table is on.
@Component({
  standalone: true,
  imports: [NgIf, FormsModule, ButtonModule, DropdownModule, SlipTable, ChoiceLabel],
  template: `
    <h2 id="page-title">Bukti Potong 1721-A1 - Telah Terbit</h2>
    <div class="p-toolbar p-component page-toolbar" id="filters">
      <button *ngIf="!cfg.no_reset" pButton type="button" icon="pi pi-filter-slash" (click)="reset()"></button>
      <p-dropdown [attr.id]="hostId(m, 'filterIncomePeriodCodeEnd')" [inputId]="$any(focusId(m, 'filterIncomePeriodCodeEnd'))"
                  placeholder="Masa Penghasilan Akhir" appendTo="body" [filter]="true" [editable]="m.editable"
                  [options]="periodOptions" optionLabel="label" optionValue="value" [styleClass]="cfg.trigger_hidden ? 'trigger-hidden' : ''"
                  [(ngModel)]="period">
        <ng-container *ngIf="m.label_template">
          <ng-template pTemplate="selectedItem" let-item><choice-label [look]="m.label_template" [option]="item"></choice-label></ng-template>
        </ng-container>
      </p-dropdown>
      <button *ngIf="!cfg.no_refresh" pButton type="button" icon="pi pi-refresh" (click)="refresh()"></button>
    </div>
    <slip-table [list]="list" [columns]="columns" [pageSize]="cfg.page_size" [pdf]="pdf"
                (lazyLoad)="onLazyLoad($event)"></slip-table>
    <div class="page-room"></div>
  `,
})
export class A1Page implements AfterViewInit, OnDestroy {
  private state = inject(PortalState);
  private log = inject(EventLog);
  private host = inject(ElementRef<HTMLElement>);
  private observer: MutationObserver | null = null;

  cfg = this.state.section('a1', DEFAULTS);
  m = markup(this.state);
  hostId = hostId;
  focusId = focusId;
  columns = ['NPWP Pemotong', 'Masa Awal', 'Masa Akhir', 'Nomor Bukti Potong', 'Status', 'Jenis', 'Bruto', 'PPh',
    'NIK', 'NPWP', 'Nama'];
  // Objects, as a filtered dropdown needs: its search box matches their labels.
  periodOptions = this.cfg.periods.map((p) => ({ label: p, value: p }));
  period: string | null = null;
  pdf = new SlipPdfActions(this.state, this.log, inject(MessageService));
  private lostClicks = new LostOptionClicks(this.cfg.period_clicks_lost, this.log);
  private page = { first: 0, rows: this.cfg.page_size };
  list = new LazyList<SlipRow>('a1', this.state, this.log, (f) => slipsFor(this.cfg.data, f['period']));

  ngAfterViewInit(): void {
    if (this.cfg.next_never_disables) this.observer = keepNextEnabled(this.host.nativeElement);
  }

  ngOnDestroy(): void {
    this.observer?.disconnect();
    this.lostClicks.dispose();
  }

  reset(): void {
    this.log.report('reset');
    this.period = null;
  }

  refresh(): void {
    this.log.report('refresh', { period: this.period });
    this.pdf.reset();
    this.list.load(this.page.first, this.page.rows, { period: this.period });
    if (this.cfg.break_reading_in !== null && this.cfg.break_reading_in === this.period) breakPageReading(this.log);
  }

  onLazyLoad(event: TableLoad): void {
    this.page = { first: event.first ?? 0, rows: event.rows ?? this.cfg.page_size };
    this.list.load(this.page.first, this.page.rows, { period: this.period });
  }
}
