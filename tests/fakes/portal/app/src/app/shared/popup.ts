import { Component, Input, inject } from '@angular/core';
import { NgFor } from '@angular/common';
import { MessageService } from 'primeng/api';
import { ButtonModule } from 'primeng/button';
import { DialogModule } from 'primeng/dialog';

import { EventLog } from './event-log';

export interface PopupButton {
  label: string;
  hidden?: boolean;
  icon?: string;
}

export interface PopupSpec {
  open: boolean;
  header: string;
  message: string;
  buttons: PopupButton[];
  // What answers a button: a dialog (the default) or a toast ("kind": "toast");
  // none when it is left out.
  notice?: { kind?: 'dialog' | 'toast'; message?: string; buttons?: PopupButton[] } | null;
}

// A confirmation pop-up as the portal's pages show one: a modal p-dialog whose
// buttons are logged as "dialog" and close it, then the notice that answers it.
@Component({
  selector: 'portal-popup',
  standalone: true,
  imports: [NgFor, ButtonModule, DialogModule],
  template: `
    <p-dialog [(visible)]="spec.open" [modal]="true" [header]="spec.header" [closable]="false" appendTo="body">
      <span class="p-confirm-dialog-message">{{ spec.message }}</span>
      <ng-template pTemplate="footer">
        <button *ngFor="let b of spec.buttons" pButton type="button" [label]="b.label" [icon]="b.icon ?? ''"
                [style.display]="b.hidden ? 'none' : null" (click)="press(spec.header, b, true)"></button>
      </ng-template>
    </p-dialog>
    <p-dialog [(visible)]="noticeOpen" [modal]="true" header="Informasi" [closable]="false" appendTo="body">
      <span class="p-confirm-dialog-message">{{ spec.notice?.message }}</span>
      <ng-template pTemplate="footer">
        <button *ngFor="let b of spec.notice?.buttons ?? []" pButton type="button" [label]="b.label"
                [style.display]="b.hidden ? 'none' : null" (click)="press('Informasi', b, false)"></button>
      </ng-template>
    </p-dialog>
  `,
})
export class Popup {
  @Input() spec!: PopupSpec;
  noticeOpen = false;
  private log = inject(EventLog);
  private toast = inject(MessageService);

  press(header: string, button: PopupButton, confirming: boolean): void {
    this.log.report('dialog', { header, button: button.label });
    if (!confirming) {
      this.noticeOpen = false;
      return;
    }
    this.spec.open = false;
    const notice = this.spec.notice;
    if (!notice) return;
    if (notice.kind === 'toast') {
      const failed = (notice.message ?? '').startsWith('Gagal');
      this.toast.add({ severity: failed ? 'error' : 'success', summary: failed ? 'Gagal' : 'Berhasil', detail: notice.message });
    } else {
      this.noticeOpen = true;
    }
  }
}
