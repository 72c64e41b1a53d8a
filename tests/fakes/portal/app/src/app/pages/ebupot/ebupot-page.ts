import { AfterViewInit, Component, ElementRef, OnDestroy, inject } from '@angular/core';
import { NgIf } from '@angular/common';
import { FormsModule } from '@angular/forms';
import { MessageService } from 'primeng/api';
import { DropdownModule } from 'primeng/dropdown';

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
  imports: [NgIf, FormsModule, DropdownModule, SlipTable, ChoiceLabel],
  template: `
    <h2 id="page-title">eBupot Unifikasi - Telah Terbit</h2>
    <div class="p-toolbar p-component page-toolbar" id="filters">
      <p-dropdown [attr.id]="hostId(m, 'filterPeriod')" [inputId]="$any(focusId(m, 'filterPeriod'))"
                  placeholder="Pilih Masa Pajak" appendTo="body" [options]="cfg.periods"
                  [editable]="m.editable" [filter]="m.editable"
                  [styleClass]="cfg.trigger_hidden ? 'trigger-hidden' : ''" [(ngModel)]="period"
                  (onChange)="pick($event.value)">
        <ng-container *ngIf="m.label_template">
          <ng-template pTemplate="selectedItem" let-item><choice-label [look]="m.label_template" [option]="item"></choice-label></ng-template>
        </ng-container>
      </p-dropdown>
    </div>
    <slip-table [list]="list" [columns]="columns" [pageSize]="cfg.page_size" [pdf]="pdf"
                (lazyLoad)="onLazyLoad($event)"></slip-table>
    <div class="page-room"></div>
  `,
})
export class EbupotPage implements AfterViewInit, OnDestroy {
  private state = inject(PortalState);
  private log = inject(EventLog);
  private host = inject(ElementRef<HTMLElement>);
  private observer: MutationObserver | null = null;

  cfg = this.state.section('ebupot', DEFAULTS);
  m = markup(this.state);
  hostId = hostId;
  focusId = focusId;
  columns = ['NPWP', 'Masa', 'Nomor Bukti Potong', 'Status', 'Kode Objek', 'DPP', 'Tarif', 'PPh', 'NITKU', 'Nama'];
  period: string | null = null;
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

  onLazyLoad(event: TableLoad): void {
    this.page = { first: event.first ?? 0, rows: event.rows ?? this.cfg.page_size };
    this.list.load(this.page.first, this.page.rows, { period: this.period });
  }
}
