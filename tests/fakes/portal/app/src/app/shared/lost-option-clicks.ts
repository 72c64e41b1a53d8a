import { EventLog } from './event-log';

// Clicks on a dropdown's option that land but do not take, as a click on a panel
// being redrawn does: the first n clicks on the option labelled l never reach it
// (`lost`: {l: n}), the filter keeps what it held and the panel stays open.
export class LostOptionClicks {
  private left: Record<string, number>;

  constructor(lost: Record<string, number>, private log: EventLog) {
    this.left = { ...lost };
    document.addEventListener('click', this.swallow, true);
  }

  dispose(): void {
    document.removeEventListener('click', this.swallow, true);
  }

  private swallow = (event: Event) => {
    const item = (event.target as Element | null)?.closest?.('.p-dropdown-item');
    const label = item?.getAttribute('aria-label') ?? '';
    if (!item || !(this.left[label] > 0)) return;
    this.left[label]--;
    event.stopPropagation();
    this.log.report('click-lost', { label });
  };
}
