import { Component } from '@angular/core';
import { FormsModule } from '@angular/forms';
import { ButtonModule } from 'primeng/button';
import { DropdownModule } from 'primeng/dropdown';
import { TableModule } from 'primeng/table';

import { CreditList } from '../credit/credit-list';
import { CreditSearch, filterValue } from '../credit/credit-records';

// The special input-tax document list: column filters for number, year and status
// (typed), the period as a single-choice dropdown column filter carrying the id, so
// that its reset icon lies inside it, and the search button. Records: state
// special_input_tax (see credit-records.ts).
@Component({
  standalone: true,
  imports: [FormsModule, ButtonModule, DropdownModule, TableModule],
  template: `
    <h2 id="page-title">Pajak Masukan Khusus</h2>
    <div class="p-toolbar p-component page-toolbar">
      <button pButton type="button" icon="pi pi-search" (click)="refresh()"></button>
    </div>
    <p-table [value]="list.rows" [lazy]="true" (onLazyLoad)="onLazyLoad($event)" [loading]="list.loading"
             [totalRecords]="list.total" [rows]="10" styleClass="p-datatable-gridlines">
      <ng-template pTemplate="header">
        <tr><th>Nomor Dokumen</th><th>Nama Penjual</th><th>Masa Pajak</th><th>Tahun</th><th>Status</th><th>Aksi</th></tr>
        <tr>
          <th><p-columnFilter id="filterDocumentNumber" type="text" field="number" [showMenu]="false" [showClearButton]="false"></p-columnFilter></th>
          <th></th>
          <th>
            <p-columnFilter id="filterPeriod" field="period" [showMenu]="false">
              <ng-template pTemplate="filter" let-value let-filter="filterCallback">
                <p-dropdown #period placeholder="Pilih Masa" appendTo="body" [options]="months" [ngModel]="value"
                            (onChange)="pickPeriod(period, value, $event.value, filter)"></p-dropdown>
              </ng-template>
            </p-columnFilter>
          </th>
          <th><p-columnFilter id="filterYear" type="text" field="year" [showMenu]="false" [showClearButton]="false"></p-columnFilter></th>
          <th><p-columnFilter id="filterSDInvoiceStatus" type="text" field="status" [showMenu]="false" [showClearButton]="false"></p-columnFilter></th>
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
export class SpecialInputTaxPage extends CreditList {
  constructor() {
    super('special_input_tax', 'e-invoice-portal/id-ID/special-input-tax');
  }

  protected search(filters: Record<string, any> | undefined): CreditSearch {
    const period = filterValue(filters, 'period');
    return {
      number: filterValue(filters, 'number') ?? '',
      year: filterValue(filters, 'year') ?? '',
      status: filterValue(filters, 'status') || null,
      period: period ? [period] : [],
    };
  }
}
