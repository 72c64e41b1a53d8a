import { Component, inject } from '@angular/core';
import { NgFor } from '@angular/common';

import { PortalState } from '../../shared/portal-state';

interface Link {
  name: string;
  inline?: boolean;  // what the browser would show in its viewer unless told to save it
}

// Download links: state.links = [{"name": "a.pdf", "inline": true}].
@Component({
  standalone: true,
  imports: [NgFor],
  template: `
    <h2>Berkas</h2>
    <ul id="links">
      <li *ngFor="let l of links"><a [id]="'link-' + l.name.replace(pattern, '-')" [href]="href(l)">{{ l.name }}</a></li>
    </ul>
  `,
})
export class ToolkitLinksPage {
  links: Link[] = inject(PortalState).value('links') ?? [];
  pattern = /\W/g;

  href(l: Link): string {
    return '/__fake/files/' + encodeURIComponent(l.name) + (l.inline ? '?inline=1' : '');
  }
}
