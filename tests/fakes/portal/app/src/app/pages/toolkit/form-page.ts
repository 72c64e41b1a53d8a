import { Component, OnDestroy, inject } from '@angular/core';
import { FormsModule } from '@angular/forms';
import { InputTextModule } from 'primeng/inputtext';

import { EventLog } from '../../shared/event-log';
import { Popup, PopupSpec } from '../../shared/popup';
import { PortalState } from '../../shared/portal-state';

// Inputs for value entry and a confirmation pop-up with its result notice.
// state.form: prefill, enable_after_ms; state.popup: open, header, message, buttons, notice.
@Component({
  standalone: true,
  imports: [FormsModule, InputTextModule, Popup],
  template: `
    <h2>Formulir</h2>
    <div>
      <label for="entry">Nomor</label>
      <input pInputText id="entry" type="text" [disabled]="disabled" [(ngModel)]="entry">
      <label for="next">Berikutnya</label>
      <input pInputText id="next" type="text">
    </div>
    <portal-popup [spec]="popup"></portal-popup>
  `,
})
export class ToolkitFormPage implements OnDestroy {
  private state = inject(PortalState);
  private log = inject(EventLog);
  form = this.state.section('form', { prefill: '', enable_after_ms: 0 });
  popup = this.state.section<PopupSpec>('popup', { open: false, header: '', message: '', buttons: [] });
  entry = this.form.prefill;
  disabled = this.form.enable_after_ms > 0;
  private timer = this.disabled
    ? setTimeout(() => {
        this.disabled = false;
        this.log.report('enabled', { id: 'entry' });
      }, this.form.enable_after_ms)
    : null;

  ngOnDestroy(): void {
    if (this.timer !== null) clearTimeout(this.timer);
  }
}
