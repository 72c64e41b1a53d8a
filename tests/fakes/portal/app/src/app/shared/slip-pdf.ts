import { MessageService } from 'primeng/api';

import { EventLog } from './event-log';
import { downloadServedFile } from './file-download';
import { PortalState } from './portal-state';

// A slip row: its cells and how its PDF action behaves.
export interface SlipRow {
  cells: string[];
  pdf?: string;          // the name the PDF is served as
  fail_first?: boolean;  // the first click starts no download, with a "Gagal" notice
  no_button?: boolean;   // no action at all
  icon_only?: boolean;   // the icon without its button
  late_button?: boolean; // no button until another row's PDF has been clicked
  late_ms?: number;      // the PDF is prepared this long before its download starts
}

// The slips a list shows for a period; a list no period was chosen for shows them all.
export function slipsFor<Row extends SlipRow>(data: Record<string, Row[]>, period: unknown): Row[] {
  if (period === null || period === undefined || period === '') return Object.values(data).flat();
  return data[String(period)] ?? [];
}

// The PDF actions of one list's rows: each request is logged with the record it
// acted on and takes state "slow".pdf_ms.
export class SlipPdfActions {
  private failedOnce = new Set<string>();
  private lateShown = false;

  constructor(private state: PortalState, private log: EventLog, private toast: MessageService) {}

  // A new list shows its late buttons late again.
  reset(): void {
    this.lateShown = false;
  }

  shown(row: SlipRow): boolean {
    return !row.no_button && (!row.late_button || this.lateShown);
  }

  async start(row: SlipRow): Promise<void> {
    this.lateShown = true;
    const file = row.pdf ?? '';
    if (row.fail_first && !this.failedOnce.has(file)) {
      this.failedOnce.add(file);
      this.log.report('pdf-failed', { file, record: row.cells });
      this.toast.add({ severity: 'error', summary: 'Gagal', detail: 'Gagal mengunduh PDF' });
      return;
    }
    this.log.report('pdf', { file, record: row.cells });
    await this.state.delay('pdf');
    if (row.late_ms) await new Promise((done) => setTimeout(done, row.late_ms));
    downloadServedFile(file);
  }
}
