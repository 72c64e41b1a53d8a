import { Injectable } from '@angular/core';

declare global {
  interface Window {
    PORTAL_STATE?: Record<string, any>;
  }
}

// What the harness set for the pages: filled into the page when it is served,
// fetched again by a page that must see a change made after it loaded.
@Injectable({ providedIn: 'root' })
export class PortalState {
  private state: Record<string, any> = window.PORTAL_STATE ?? {};

  // One page's part of the state over that page's own defaults.
  section<T extends object>(key: string, defaults: T): T {
    return { ...defaults, ...(this.state[key] ?? {}) };
  }

  value(key: string): any {
    return this.state[key];
  }

  reload(): void {
    try {
      const xhr = new XMLHttpRequest();
      xhr.open('GET', '/__fake/state', false);
      xhr.send();
      if (xhr.status === 200) this.state = JSON.parse(xhr.responseText);
    } catch {
      // the harness is gone; the page keeps what it had
    }
  }

  // Milliseconds the harness asked a kind of request to take (state "slow": {"<kind>_ms": n}).
  delay(kind: 'list' | 'next_page' | 'detail' | 'export' | 'pdf' | 'page' | 'rows'): Promise<void> {
    const ms = Number((this.state['slow'] ?? {})[kind + '_ms'] ?? 0);
    return new Promise((resolve) => setTimeout(resolve, ms > 0 ? ms : 0));
  }
}
