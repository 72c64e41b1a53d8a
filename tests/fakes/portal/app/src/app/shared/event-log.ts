import { Injectable, inject } from '@angular/core';
import { NavigationEnd, Router } from '@angular/router';
import { filter } from 'rxjs/operators';

// The pages' report to the harness. Synchronous, so that an event is recorded
// before the browser command that caused it returns to the test.
@Injectable({ providedIn: 'root' })
export class EventLog {
  private router = inject(Router);
  private listening = false;

  report(type: string, data: Record<string, unknown> = {}): void {
    const event = { type, page: location.pathname, ...data };
    try {
      const xhr = new XMLHttpRequest();
      xhr.open('POST', '/__fake/event', false);
      xhr.setRequestHeader('Content-Type', 'application/json');
      xhr.send(JSON.stringify(event));
    } catch {
      // the harness is gone; the page goes on
    }
  }

  // Every click, every value event of a field and every page shown reach the log.
  listen(): void {
    if (this.listening) return;
    this.listening = true;
    document.addEventListener('click', (e) => this.report('click', describe(e.target as Element)), true);
    for (const name of ['input', 'change', 'blur', 'focus']) {
      document.addEventListener(
        name,
        (e) => {
          const t = e.target as HTMLInputElement | null;
          if (!t || !/^(INPUT|TEXTAREA|SELECT)$/.test(t.tagName || '')) return;
          this.report(name, { id: t.id || null, value: t.value, trusted: e.isTrusted });
        },
        true,
      );
    }
    this.router.events
      .pipe(filter((e): e is NavigationEnd => e instanceof NavigationEnd))
      .subscribe(() => this.report('load', { search: location.search }));
  }
}

function describe(node: Element | null) {
  if (!node || !node.closest) return { tag: null, id: null, text: '', classes: '' };
  const target = node.closest('button, li, a, input, .p-checkbox-box, [id]') ?? node;
  const text = ((target as HTMLElement).innerText || (target as HTMLInputElement).value || '').trim();
  return {
    tag: target.tagName.toLowerCase(),
    id: target.id || null,
    text: text.slice(0, 200),
    classes: typeof target.className === 'string' ? target.className : '',
  };
}
