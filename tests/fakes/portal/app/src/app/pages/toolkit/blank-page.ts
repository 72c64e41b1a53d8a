import { Component } from '@angular/core';

// An empty page for tests that build their own markup by script.
@Component({
  standalone: true,
  template: `<div id="app"></div>`,
})
export class ToolkitBlankPage {}
