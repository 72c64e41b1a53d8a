import { AfterViewInit, Component, OnDestroy } from '@angular/core';
import { NgFor, NgIf } from '@angular/common';
import { FormsModule } from '@angular/forms';
import { FilterMetadata } from 'primeng/api';
import { ButtonModule } from 'primeng/button';
import { DropdownModule } from 'primeng/dropdown';
import { InputNumberModule } from 'primeng/inputnumber';
import { MultiSelectModule } from 'primeng/multiselect';
import { TableModule } from 'primeng/table';

import { TableLoad } from '../../shared/table-load';
import { Applied, PrepopList } from './prepop-list';

// The pre-populated input-tax invoices: status dropdown and year outside the
// table, the period multiselect (two months at most) as a column filter in its
// header, refresh, the Excel export of the page shown and a PDF per row.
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
    <p-table [value]="list.rows" [lazy]="true" (onLazyLoad)="onLazyLoad($event)" [loading]="list.loading"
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
export class PrepopInputTaxPage extends PrepopList implements AfterViewInit, OnDestroy {
  statuses = ['CREATED', 'APPROVED', 'REJECTED'];
  status: string | null = null;
  year: number | null = null;
  private period: string[] = [];
  private misses = { ...this.cfg.ignore_ticks };
  monthOptions = this.offered();

  // A month whose ticks are to miss is offered disabled, so that its click changes
  // nothing, until it has missed as often as asked.
  private missed = (e: Event) => {
    const month = (e.target as Element | null)?.closest?.('li.p-multiselect-item.p-disabled')?.getAttribute('aria-label');
    if (!month || !(this.misses[month] > 0)) return;
    this.misses[month]--;
    this.log.report('tick-missed', { month });
    this.monthOptions = this.offered();
  };

  override ngAfterViewInit(): void {
    super.ngAfterViewInit();
    document.addEventListener('click', this.missed, true);
  }

  override ngOnDestroy(): void {
    super.ngOnDestroy();
    document.removeEventListener('click', this.missed, true);
  }

  protected current(): Applied {
    return { status: this.status, year: this.year === null ? null : String(this.year), period: [...this.period] };
  }

  protected override seen(event: TableLoad): void {
    const masa = (event.filters?.['masa'] as FilterMetadata | undefined)?.value as string[] | null | undefined;
    this.period = masa ?? [];
  }

  private offered() {
    return this.cfg.months.map((m) => ({ label: m, value: m, inactive: (this.misses[m] ?? 0) > 0 }));
  }
}
