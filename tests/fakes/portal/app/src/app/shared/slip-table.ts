import { Component, EventEmitter, Input, Output } from '@angular/core';
import { NgFor, NgIf } from '@angular/common';
import { ButtonModule } from 'primeng/button';
import { TableModule } from 'primeng/table';

import { LazyList } from './lazy-list';
import { rowsPerPageOptions } from './rows-per-page';
import { SlipPdfActions, SlipRow } from './slip-pdf';
import { TableLoad } from './table-load';

// The lazy slip table the slip lists share: header check box, one PDF action per
// row (a button, or its bare icon), the paginator with its rows-per-page list and
// the empty-message row. The page owns the list and answers its lazy loads.
@Component({
  selector: 'slip-table',
  standalone: true,
  imports: [NgFor, NgIf, ButtonModule, TableModule],
  template: `
    <p-table [value]="list.rows" [lazy]="true" (onLazyLoad)="lazyLoad.emit($event)" [loading]="list.loading"
             [paginator]="true" [rows]="pageSize" [rowsPerPageOptions]="pageSizes" paginatorDropdownAppendTo="body"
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
  `,
})
export class SlipTable {
  @Input() list!: LazyList<SlipRow>;
  @Input() columns: string[] = [];
  @Input() pdf!: SlipPdfActions;
  @Input() set pageSize(size: number) {
    this.rows = size;
    this.pageSizes = rowsPerPageOptions(size);
  }
  get pageSize(): number {
    return this.rows;
  }
  @Output() lazyLoad = new EventEmitter<TableLoad>();

  pageSizes: number[] = [];
  selected: SlipRow[] = [];
  private rows = 10;
}
