import { MONTHS } from './months';

// "Januari 2024" .. "Desember <last year>".
export function periodLabels(years: number[]): string[] {
  return years.flatMap((y) => MONTHS.map((m) => m + ' ' + y));
}
