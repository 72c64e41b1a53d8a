import { Component, OnDestroy, inject } from '@angular/core';
import { NgIf } from '@angular/common';
import { FormsModule } from '@angular/forms';
import { FilterMetadata } from 'primeng/api';
import { DropdownModule } from 'primeng/dropdown';
import { InputNumberModule } from 'primeng/inputnumber';
import { InputTextModule } from 'primeng/inputtext';
import { MultiSelectModule } from 'primeng/multiselect';
import { PaginatorModule } from 'primeng/paginator';
import { TableModule } from 'primeng/table';

import { ChoiceLabel } from '../../shared/choice-label';
import { EventLog } from '../../shared/event-log';
import { focusId, hostId, markup } from '../../shared/markup';
import { MONTHS } from '../../shared/months';
import { PortalState } from '../../shared/portal-state';
import { TableLoad } from '../../shared/table-load';

const DEFAULTS = {
  period: [] as string[],              // months ticked in the period column filter
  period_limit: 2,                     // the portal takes two months at most
  single: null as string | null,       // month chosen in the single-month column filter
  options_after_ms: 0,                 // the single-month options arrive late
  target_month: null as string | null, // the detail form's labelled period
  target_year: null as number | null,
  rows_per_page: null as number | null, // null: no paginator
};

// The portal's filters: a period column filter (multiselect, clear button beside
// it), a single-month column filter (dropdown, reset icon inside it), a detail
// form's labelled period dropdown and year field, and a paginator with its
// rows-per-page dropdown. Every filter change asks the lazy table again.
@Component({
  standalone: true,
  imports: [NgIf, FormsModule, DropdownModule, InputNumberModule, InputTextModule, MultiSelectModule, PaginatorModule, TableModule,
    ChoiceLabel],
  template: `
    <h2>Filter</h2>
    <p-table [value]="[]" [lazy]="true" (onLazyLoad)="onLazyLoad($event)" [filters]="initialFilters">
      <ng-template pTemplate="header">
        <tr><th>Masa Pajak</th><th>Masa</th><th>Nomor</th></tr>
        <tr>
          <th>
            <p-columnFilter field="period" matchMode="in" [showMenu]="false">
              <ng-template pTemplate="filter" let-value let-filter="filterCallback">
                <p-multiSelect [attr.id]="hostId(m, 'filterTaxInvoicePeriod')" [inputId]="$any(focusId(m, 'filterTaxInvoicePeriod'))"
                               placeholder="Pilih" appendTo="body" [options]="months" [display]="m.chips ? 'chip' : 'comma'"
                               [selectionLimit]="cfg.period_limit" [ngModel]="value" (onChange)="filter($event.value)"></p-multiSelect>
              </ng-template>
            </p-columnFilter>
          </th>
          <th>
            <p-columnFilter id="filterPeriod" field="single" matchMode="equals" [showMenu]="false">
              <ng-template pTemplate="filter" let-value let-filter="filterCallback">
                <p-dropdown placeholder="Pilih Masa" appendTo="body" [options]="singleOptions" [ngModel]="value"
                            [editable]="m.editable" [filter]="m.editable"
                            (onShow)="offerSingleOptions()" (onChange)="filter($event.value)">
                  <ng-container *ngIf="m.label_template">
                    <ng-template pTemplate="selectedItem" let-item><choice-label [look]="m.label_template" [option]="item"></choice-label></ng-template>
                  </ng-container>
                </p-dropdown>
              </ng-template>
            </p-columnFilter>
          </th>
          <th><input pInputText id="filterNumber" type="text"></th>
        </tr>
      </ng-template>
      <ng-template pTemplate="emptymessage">
        <tr><td colspan="3">Tidak ada data</td></tr>
      </ng-template>
    </p-table>
    <form id="detail">
      <div>
        <label for="target-month">Masa Pajak Dikreditkan</label>
        <p-dropdown inputId="target-month" id="targetMonth" placeholder="Pilih" appendTo="body" [options]="months"
                    name="targetMonth" [(ngModel)]="cfg.target_month"></p-dropdown>
      </div>
      <div>
        <label for="target-year">Tahun Pajak Dikreditkan</label>
        <p-inputNumber inputId="target-year" name="targetYear" [useGrouping]="false" [(ngModel)]="cfg.target_year"></p-inputNumber>
      </div>
    </form>
    <div style="height: 1500px"></div>
    <p-paginator *ngIf="cfg.rows_per_page !== null" [rows]="cfg.rows_per_page" [totalRecords]="500"
                 [rowsPerPageOptions]="[5, 10, 20, 50, 100]" dropdownAppendTo="body"
                 (onPageChange)="log.report('rows', { rows: $event.rows })"></p-paginator>
  `,
})
export class ToolkitFiltersPage implements OnDestroy {
  private state = inject(PortalState);
  log = inject(EventLog);
  cfg = this.state.section('filters', DEFAULTS);
  m = markup(this.state);
  hostId = hostId;
  focusId = focusId;
  months = MONTHS;
  singleOptions: string[] = this.cfg.options_after_ms > 0 ? [] : MONTHS;
  initialFilters: { [field: string]: FilterMetadata } = {
    period: { value: this.cfg.period.length ? [...this.cfg.period] : null, matchMode: 'in' },
    single: { value: this.cfg.single, matchMode: 'equals' },
  };
  private timer: ReturnType<typeof setTimeout> | null = null;

  onLazyLoad(event: TableLoad): void {
    this.log.report('list', { list: 'filters', first: event.first, rows: event.rows, filters: event.filters });
  }

  offerSingleOptions(): void {
    if (this.singleOptions.length || this.timer !== null) return;
    this.timer = setTimeout(() => (this.singleOptions = MONTHS), this.cfg.options_after_ms);
  }

  ngOnDestroy(): void {
    if (this.timer !== null) clearTimeout(this.timer);
  }
}
