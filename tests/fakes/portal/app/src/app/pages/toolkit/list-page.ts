import { Component, inject } from '@angular/core';
import { NgFor, NgIf } from '@angular/common';
import { FormsModule } from '@angular/forms';
import { MessageService } from 'primeng/api';
import { ButtonModule } from 'primeng/button';
import { TableModule } from 'primeng/table';

import { EventLog } from '../../shared/event-log';
import { exportServedFile } from '../../shared/export-file';
import { LazyList } from '../../shared/lazy-list';
import { PortalState } from '../../shared/portal-state';
import { rowsPerPageOptions } from '../../shared/rows-per-page';
import { TableLoad } from '../../shared/table-load';

const DEFAULTS = {
  columns: ['Nomor Faktur', 'Tanggal', 'NPWP Penjual', 'Nama Penjual', 'Status'],
  rows: [] as string[][],
  page_size: 10,
  overlay_stays: false,          // the list request never answers
  no_data_text: 'Tidak ada data',
  header_checkbox: { disabled: false, hidden: false },
  export_button: { disabled: false },
  export_file: null as string | null,  // what the export serves (state "files" sets how)
  edit_href: '/fake/detail',
};

// A list page for the toolkit's waits and controls: toolbar with refresh and Excel
// export, then a lazy table with header check box, loading overlay, no-data row and
// a pencil per row. state.table sets the rows and the faults of its controls.
@Component({
  standalone: true,
  imports: [NgFor, NgIf, FormsModule, ButtonModule, TableModule],
  template: `
    <h2 id="page-title">Daftar</h2>
    <div class="p-toolbar p-component page-toolbar" id="toolbar">
      <button pButton type="button" icon="pi pi-refresh" (click)="refresh()"></button>
      <button pButton type="button" label="Ekspor" icon="pi pi-file-excel" [disabled]="cfg.export_button.disabled"
              (click)="exportRows()"></button>
    </div>
    <p-table [value]="list.rows" [lazy]="true" (onLazyLoad)="onLazyLoad($event)" [loading]="list.loading"
             [paginator]="true" [rows]="cfg.page_size" [rowsPerPageOptions]="pageSizes" paginatorDropdownAppendTo="body"
             [totalRecords]="list.total" [(selection)]="selected" (onHeaderCheckboxToggle)="selectAll($event.checked)"
             styleClass="p-datatable-gridlines">
      <ng-template pTemplate="header">
        <tr>
          <th style="width: 3rem">
            <p-tableHeaderCheckbox [disabled]="cfg.header_checkbox.disabled"
                                   [style.display]="cfg.header_checkbox.hidden ? 'none' : null"></p-tableHeaderCheckbox>
          </th>
          <th *ngFor="let c of cfg.columns">{{ c }}</th>
          <th>Aksi</th>
        </tr>
      </ng-template>
      <ng-template pTemplate="body" let-row let-i="rowIndex">
        <tr [pSelectableRow]="row">
          <td><p-tableCheckbox [value]="row"></p-tableCheckbox></td>
          <td *ngFor="let cell of row">{{ cell }}</td>
          <td><button pButton type="button" icon="pi pi-pencil" class="p-button-rounded p-button-text" (click)="edit(i)"></button></td>
        </tr>
      </ng-template>
      <ng-template pTemplate="emptymessage">
        <tr><td [attr.colspan]="cfg.columns.length + 2">{{ cfg.no_data_text }}</td></tr>
      </ng-template>
    </p-table>
  `,
})
export class ToolkitListPage {
  private state = inject(PortalState);
  private log = inject(EventLog);
  private toast = inject(MessageService);

  cfg = this.state.section('table', DEFAULTS);
  pageSizes = rowsPerPageOptions(this.cfg.page_size);
  selected: string[][] = [];
  private page = { first: 0, rows: this.cfg.page_size };
  list = new LazyList<string[]>('table', this.state, this.log, () => this.cfg.rows, this.cfg.overlay_stays);

  onLazyLoad(event: TableLoad): void {
    this.page = { first: event.first ?? 0, rows: event.rows ?? this.cfg.page_size };
    this.list.load(this.page.first, this.page.rows, {});
  }

  refresh(): void {
    this.log.report('refresh');
    this.list.load(this.page.first, this.page.rows, {});
  }

  selectAll(checked: boolean): void {
    this.log.report('select-all', { checked });
  }

  edit(index: number): void {
    location.href = this.cfg.edit_href + '?row=' + index;
  }

  async exportRows(): Promise<void> {
    this.log.report('export', { records: this.selected });
    if (!this.cfg.export_file) return;
    await this.state.delay('export');
    const status = await exportServedFile(this.cfg.export_file);
    if (status !== 200) this.toast.add({ severity: 'error', summary: 'Gagal', detail: 'Gagal mengekspor data (HTTP ' + status + ')' });
  }
}
