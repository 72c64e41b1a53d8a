import { Component } from '@angular/core';
import { NgFor } from '@angular/common';
import { FormsModule } from '@angular/forms';
import { ButtonModule } from 'primeng/button';
import { DropdownModule } from 'primeng/dropdown';
import { MultiSelectModule } from 'primeng/multiselect';
import { TableModule } from 'primeng/table';

import { CreditList } from '../credit/credit-list';
import { CreditSearch, filterValue } from '../credit/credit-records';

// The input-tax invoice list: column filters for number, year and status, the
// period as a multiselect column filter of at most two months, and the search
// button. Records: state input_tax (see credit-records.ts).
@Component({
  standalone: true,
  imports: [NgFor, FormsModule, ButtonModule, DropdownModule, MultiSelectModule, TableModule],
  template: `
    <h2 id="page-title">Pajak Masukan</h2>
    <div class="p-toolbar p-component page-toolbar">
      <button pButton type="button" icon="pi pi-search" (click)="refresh()"></button>
    </div>
    <p-table [value]="list.rows" [lazy]="true" (onLazyLoad)="onLazyLoad($event)" [loading]="list.loading"
             [totalRecords]="list.total" [rows]="10" styleClass="p-datatable-gridlines">
      <ng-template pTemplate="header">
        <tr><th>Nomor Faktur</th><th>Nama Penjual</th><th>Masa Pajak</th><th>Tahun</th><th>Status</th><th>Aksi</th></tr>
        <tr>
          <th><p-columnFilter id="filterTaxInvoiceNumber" type="text" field="number" [showMenu]="false" [showClearButton]="false"></p-columnFilter></th>
          <th></th>
          <th>
            <p-columnFilter field="period" matchMode="in" [showMenu]="false">
              <ng-template pTemplate="filter" let-value let-filter="filterCallback">
                <p-multiSelect #period id="filterTaxInvoicePeriod" placeholder="Pilih Masa" appendTo="body" [options]="months"
                               [selectionLimit]="2" [showHeader]="false" [ngModel]="value"
                               (onChange)="pickPeriod(period, value, $event.value, filter)"></p-multiSelect>
              </ng-template>
            </p-columnFilter>
          </th>
          <th><p-columnFilter id="filterTaxInvoiceYear" type="text" field="year" [showMenu]="false" [showClearButton]="false"></p-columnFilter></th>
          <th>
            <p-columnFilter field="status" [showMenu]="false" [showClearButton]="false">
              <ng-template pTemplate="filter" let-value let-filter="filterCallback">
                <p-dropdown id="filterTaxInvoiceStatus" placeholder="Pilih Status" appendTo="body" [options]="statuses"
                            [ngModel]="value" (onChange)="filter($event.value)"></p-dropdown>
              </ng-template>
            </p-columnFilter>
          </th>
          <th></th>
        </tr>
      </ng-template>
      <ng-template pTemplate="body" let-row>
        <tr>
          <td>{{ row.number }}</td><td>{{ row.seller }}</td><td>{{ row.period }}</td><td>{{ row.year }}</td>
          <td>{{ row.status ?? 'APPROVED' }}</td>
          <td><button pButton type="button" icon="pi pi-pencil" class="p-button-rounded p-button-text" (click)="edit(row)"></button></td>
        </tr>
      </ng-template>
      <ng-template pTemplate="emptymessage"><tr><td colspan="6">Tidak ada data</td></tr></ng-template>
    </p-table>
    <div class="page-room"></div>
  `,
})
export class InputTaxPage extends CreditList {
  statuses = ['CREATED', 'APPROVED', 'REJECTED'];

  constructor() {
    super('input_tax', 'e-invoice-portal/id-ID/input-tax');
  }

  protected search(filters: Record<string, any> | undefined): CreditSearch {
    return {
      number: filterValue(filters, 'number') ?? '',
      year: filterValue(filters, 'year') ?? '',
      status: filterValue(filters, 'status') ?? null,
      period: filterValue(filters, 'period') ?? [],
    };
  }
}
