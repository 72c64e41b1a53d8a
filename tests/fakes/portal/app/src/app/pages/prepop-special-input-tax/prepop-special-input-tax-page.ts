import { Component } from '@angular/core';
import { NgFor, NgIf } from '@angular/common';
import { FormsModule } from '@angular/forms';
import { FilterMetadata } from 'primeng/api';
import { ButtonModule } from 'primeng/button';
import { DropdownModule } from 'primeng/dropdown';
import { TableModule } from 'primeng/table';

import { TableLoad } from '../../shared/table-load';
import { Applied, PrepopList } from '../prepop-input-tax/prepop-list';

// The pre-populated other input-tax documents: status and year typed into column
// filters, the period a single-choice dropdown column filter carrying the id (its
// reset icon inside it), refresh and the Excel export of the page shown.
@Component({
  standalone: true,
  imports: [NgFor, NgIf, FormsModule, ButtonModule, DropdownModule, TableModule],
  template: `
    <h2 id="page-title">Dokumen Lain</h2>
    <div class="p-toolbar p-component page-toolbar" id="filters">
      <button pButton type="button" icon="pi pi-refresh" (click)="refresh()"></button>
      <button pButton type="button" icon="pi pi-file-excel" (click)="exportPage()"></button>
    </div>
    <p-table [value]="list.rows" [lazy]="true" (onLazyLoad)="onLazyLoad($event)" [loading]="list.loading"
             [paginator]="true" [rows]="cfg.page_size" [rowsPerPageOptions]="pageSizes" paginatorDropdownAppendTo="body"
             [totalRecords]="stated()" [(selection)]="selected" styleClass="p-datatable-gridlines">
      <ng-template pTemplate="header">
        <tr>
          <th style="width: 3rem"><p-tableHeaderCheckbox></p-tableHeaderCheckbox></th>
          <th>NPWP Penjual</th><th>Tanggal</th><th>Nama Penjual</th><th>Nomor Dokumen</th><th>Status</th>
          <th>Masa</th><th>Tahun</th>
        </tr>
        <tr>
          <th></th><th></th><th></th><th></th><th></th>
          <th><p-columnFilter id="filterSDInvoiceStatus" type="text" field="status" [showMenu]="false" [showClearButton]="false"></p-columnFilter></th>
          <th>
            <p-columnFilter id="filterPeriod" field="masa" [showMenu]="false">
              <ng-template pTemplate="filter" let-value let-filter="filterCallback">
                <p-dropdown placeholder="Pilih Masa" appendTo="body" [options]="cfg.months" [ngModel]="value"
                            (onChange)="filter($event.value)"></p-dropdown>
              </ng-template>
            </p-columnFilter>
          </th>
          <th><p-columnFilter id="filterYear" type="text" field="year" [showMenu]="false" [showClearButton]="false"></p-columnFilter></th>
        </tr>
      </ng-template>
      <ng-template pTemplate="body" let-row>
        <tr [pSelectableRow]="row">
          <td><p-tableCheckbox [value]="row"></p-tableCheckbox></td>
          <td *ngFor="let cell of row.cells">{{ cell }}</td>
        </tr>
      </ng-template>
      <ng-template pTemplate="emptymessage">
        <tr><td colspan="8">Tidak ada data</td></tr>
      </ng-template>
    </p-table>
    <div class="page-room"></div>
  `,
})
export class PrepopSpecialInputTaxPage extends PrepopList {
  private filters: Record<string, FilterMetadata | FilterMetadata[] | undefined> = {};

  protected current(): Applied {
    const value = (field: string) => (this.filters[field] as FilterMetadata | undefined)?.value ?? null;
    const masa = value('masa') as string | null;
    return { status: value('status'), year: value('year'), period: masa ? [masa] : [] };
  }

  protected override seen(event: TableLoad): void {
    this.filters = event.filters ?? {};
  }
}
