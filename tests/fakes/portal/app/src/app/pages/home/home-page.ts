import { Component, inject } from '@angular/core';
import { NgIf } from '@angular/common';
import { FormsModule } from '@angular/forms';
import { DropdownModule } from 'primeng/dropdown';

import { PortalState } from '../../shared/portal-state';

// A signed-in page: the profile switcher shows the active taxpayer in a dropdown label.
@Component({
  standalone: true,
  imports: [NgIf, FormsModule, DropdownModule],
  template: `
    <header>
      <div id="profile">
        <p-dropdown *ngIf="profile.label !== null" id="profile-switcher" placeholder="Profil" appendTo="body"
                    [options]="[profile.label]" [(ngModel)]="profile.label"></p-dropdown>
      </div>
    </header>
    <main>
      <h2>Dashboard</h2>
      <p id="welcome">{{ profile.body_text }}</p>
    </main>
  `,
})
export class HomePage {
  profile = inject(PortalState).section('profile', { label: null as string | null, body_text: '' });
}
