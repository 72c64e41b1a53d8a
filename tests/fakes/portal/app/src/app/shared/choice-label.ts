import { Component, Input } from '@angular/core';
import { NgIf } from '@angular/common';

import { optionText } from './markup';

// What a label template draws for the chosen option: the text beside an icon, or
// an icon alone that gives the text only as its title.
@Component({
  selector: 'choice-label',
  standalone: true,
  imports: [NgIf],
  template: `
    <span *ngIf="look === 'text'" class="choice-label"><i class="pi pi-calendar"></i> {{ text }}</span>
    <i *ngIf="look === 'icon'" class="pi pi-calendar choice-label" [attr.title]="text"></i>
  `,
})
export class ChoiceLabel {
  @Input() look: 'text' | 'icon' | null = null;
  @Input() set option(value: unknown) {
    this.text = optionText(value);
  }
  text = '';
}
