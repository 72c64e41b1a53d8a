import { Component, OnDestroy, inject } from '@angular/core';
import { FormsModule } from '@angular/forms';
import { InputTextModule } from 'primeng/inputtext';

import { PortalState } from '../../shared/portal-state';

const DEFAULTS = { field_id: 'TaxInvoiceNumber', number: '04002500000000001' };

// A document's detail form. The number field is filled some time after the page
// opened (state "slow".detail_ms), as the portal fills it from its server.
@Component({
  standalone: true,
  imports: [FormsModule, InputTextModule],
  template: `
    <h2>Detail Dokumen</h2>
    <div class="p-fluid">
      <label id="label-number">Nomor</label>
      <input pInputText type="text" [id]="cfg.field_id" [(ngModel)]="number">
      <label id="label-year">Tahun Pajak</label>
      <input pInputText type="text" id="year-field">
    </div>
  `,
})
export class ToolkitDetailPage implements OnDestroy {
  private state = inject(PortalState);
  cfg = this.state.section('detail', DEFAULTS);
  number = '';
  private alive = true;

  constructor() {
    this.state.delay('detail').then(() => {
      if (this.alive) this.number = this.cfg.number;
    });
  }

  ngOnDestroy(): void {
    this.alive = false;
  }
}
