import { MONTHS } from '../../shared/months';

// One record of a crediting list.
export interface CreditRecord {
  number: string;
  seller?: string;
  period: string;
  year: string;
  status?: string;  // default APPROVED
}

// What a crediting page (list and detail) reads under its state key.
export const CREDIT_DEFAULTS = {
  data: [] as CreditRecord[],
  detail_blank: [] as string[],     // numbers whose detail form keeps its number field empty
  detail_no_period: false,          // the detail form does not show the record's period
  refuse: [] as string[],           // numbers whose action the portal answers with a "Gagal" notice
  period_clicks_lost: 0,            // how many picks in the period filter do not take
  ignore_number_filter: false,      // the search shows every record whatever the number filter says
  no_action_buttons: false,         // the detail form offers neither credit nor un-credit
};

export type CreditSection = typeof CREDIT_DEFAULTS;

// What a search asked for, as the list logs it.
export interface CreditSearch {
  number: string;
  year: string;
  status: string | null;
  period: string[];
}

// The portal's number search ignores letter case and the separators a number is written with.
function key(number: string): string {
  return number.toLowerCase().replace(/[\s.\-/]/g, '');
}

export function matching(cfg: CreditSection, f: CreditSearch): CreditRecord[] {
  return cfg.data.filter((r) => {
    if (f.number && !cfg.ignore_number_filter && !key(r.number).includes(key(f.number))) return false;
    if (f.year && r.year !== f.year) return false;
    if (f.period.length && !f.period.includes(r.period)) return false;
    if (f.status && (r.status ?? 'APPROVED') !== f.status) return false;
    return true;
  });
}

// The value a column filter of the table holds (PrimeNG keeps one constraint per field in row display).
export function filterValue(filters: Record<string, any> | undefined, field: string): any {
  const constraint = filters?.[field];
  return Array.isArray(constraint) ? constraint[0]?.value : constraint?.value;
}

// A pick in a filter that does not take: the component is set back to what it held.
export class LostPicks {
  constructor(private left: number) {}

  take(component: { writeValue(value: unknown): void }, before: unknown): boolean {
    if (this.left <= 0) return true;
    this.left--;
    setTimeout(() => component.writeValue(before));
    return false;
  }
}

export const CREDIT_MONTHS = MONTHS;
