import { Component, OnInit, inject } from '@angular/core';
import { NgIf } from '@angular/common';
import { FormsModule } from '@angular/forms';
import { ActivatedRoute } from '@angular/router';
import { ConfirmationService, MessageService } from 'primeng/api';
import { ButtonModule } from 'primeng/button';
import { DialogModule } from 'primeng/dialog';
import { DropdownModule } from 'primeng/dropdown';
import { InputTextModule } from 'primeng/inputtext';

import { EventLog } from '../../shared/event-log';
import { PortalState } from '../../shared/portal-state';
import { CREDIT_DEFAULTS, CREDIT_MONTHS, CreditRecord } from './credit-records';

// The route data that sets the two detail forms apart.
export interface CreditDetailKind {
  key: string;            // state key of the list
  title: string;
  numberFieldId: string;  // TaxInvoiceNumber or DocumentNumber
  labelTahun: string;
  labelMasa: string;
}

// The detail form of a record of a crediting list (?nomor=<number>&masa=<period>):
// its number and period (none with detail_no_period), the target year and period, and the credit and un-credit buttons. Each button asks
// for confirmation, then requests /api/credit/<number>: a failing request (state
// faults) shows no notice at all, a refused one a "Gagal" toast, an accepted one
// the "Berhasil" dialog. The number field fills after slow.detail_ms.
@Component({
  standalone: true,
  imports: [NgIf, FormsModule, ButtonModule, DialogModule, DropdownModule, InputTextModule],
  template: `
    <h2 id="page-title">{{ kind.title }}</h2>
    <form class="p-fluid detail-form" (submit)="$event.preventDefault()">
      <div class="field"><label [for]="kind.numberFieldId">Nomor</label>
        <input pInputText [id]="kind.numberFieldId" type="text" readonly [value]="shownNumber"></div>
      <div *ngIf="!cfg.detail_no_period" class="field"><label>Masa Pajak</label>
        <input pInputText type="text" readonly [value]="record?.period ?? ''"></div>
      <div class="field"><label>{{ kind.labelTahun }}</label>
        <input pInputText type="text" name="tahun" [(ngModel)]="tahun"></div>
      <div class="field"><label>{{ kind.labelMasa }}</label>
        <p-dropdown name="masa" appendTo="body" placeholder="Pilih Masa" [options]="months" [(ngModel)]="masa"></p-dropdown></div>
      <div *ngIf="!cfg.no_action_buttons" class="page-toolbar">
        <button pButton type="button" label="Kredit" aria-label="Credit" (click)="act('credit')"></button>
        <button pButton type="button" label="Tidak Dikreditkan" aria-label="Uncredit" (click)="act('uncredit')"></button>
      </div>
    </form>
    <p-dialog header="Berhasil" [(visible)]="saved" [modal]="true">
      <p>Data berhasil disimpan</p>
      <ng-template pTemplate="footer"><button pButton type="button" label="OK" (click)="saved = false"></button></ng-template>
    </p-dialog>
  `,
})
export class CreditDetailPage implements OnInit {
  private state = inject(PortalState);
  private log = inject(EventLog);
  private confirm = inject(ConfirmationService);
  private toast = inject(MessageService);
  private route = inject(ActivatedRoute);

  kind = this.route.snapshot.data as CreditDetailKind;
  cfg = this.state.section(this.kind.key, CREDIT_DEFAULTS);
  number = this.route.snapshot.queryParamMap.get('nomor') ?? '';
  // A number can be listed under more than one period: the row's period picks the record.
  period = this.route.snapshot.queryParamMap.get('masa');
  record: CreditRecord | undefined =
    this.cfg.data.find((r) => r.number === this.number && (this.period === null || r.period === this.period));
  months = CREDIT_MONTHS;
  shownNumber = '';
  tahun = this.record?.year ?? '';
  masa: string | null = this.record?.period ?? null;
  saved = false;

  async ngOnInit(): Promise<void> {
    await this.state.delay('detail');
    if (!this.cfg.detail_blank.includes(this.number)) this.shownNumber = this.number;
  }

  act(action: 'credit' | 'uncredit'): void {
    this.confirm.confirm({
      header: 'Konfirmasi', message: 'Apakah Anda yakin?', acceptLabel: 'Ya', rejectLabel: 'Batal',
      accept: () => this.submit(action),
    });
  }

  private async submit(action: string): Promise<void> {
    const record = { number: this.shownNumber, period: this.record?.period, action, masa: this.masa, tahun: this.tahun };
    const answer = await fetch('/api/credit/' + encodeURIComponent(this.number));
    if (!answer.ok) {
      this.log.report('credit_failed', record);
      return;
    }
    if (this.cfg.refuse.includes(this.number)) {
      this.log.report('refused', record);
      // long enough to still show while the next row is acted on
      this.toast.add({ severity: 'error', summary: 'Gagal', detail: 'Faktur sudah dikreditkan', life: 20000 });
      return;
    }
    this.log.report('credit', record);
    this.saved = true;
  }
}
