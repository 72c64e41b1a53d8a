import { EventLog } from './event-log';

// Makes a script that reads which table page is shown fail, as a page whose script
// breaks would, until the page is loaded again. The page's own code never asks this.
export function breakPageReading(log: EventLog): void {
  const original = document.querySelector.bind(document);
  document.querySelector = ((selector: string) => {
    if (String(selector).includes('tbody tr')) throw new Error('page reading broken');
    return original(selector);
  }) as typeof document.querySelector;
  log.report('reading-broken');
}
