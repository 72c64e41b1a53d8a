import { Component, OnDestroy, inject } from '@angular/core';
import { FormsModule } from '@angular/forms';
import { ButtonModule } from 'primeng/button';
import { InputTextModule } from 'primeng/inputtext';
import { PasswordModule } from 'primeng/password';

import { EventLog } from '../../shared/event-log';
import { PortalState } from '../../shared/portal-state';

// The sign-in page. The user signs in by hand; "Masuk" (or login.redirect_after_ms)
// moves on to login.redirect_to, as the portal does after a sign-in.
@Component({
  standalone: true,
  imports: [FormsModule, ButtonModule, InputTextModule, PasswordModule],
  template: `
    <h1>Coretax DJP</h1>
    <form id="login-form" (ngSubmit)="signIn()">
      <label for="username">NIK/NPWP</label>
      <input pInputText id="username" name="username" type="text" [(ngModel)]="username">
      <label for="password">Kata Sandi</label>
      <input pInputText id="password" name="password" type="password" [(ngModel)]="password">
      <button pButton id="btn-login" type="submit" label="Masuk"></button>
    </form>
  `,
})
export class LoginPage implements OnDestroy {
  private log = inject(EventLog);
  private login = inject(PortalState).section('login', { redirect_to: '/dashboard-portal/id-ID/home', redirect_after_ms: null as number | null });
  private timer = this.login.redirect_after_ms === null ? null : setTimeout(() => this.signIn(), this.login.redirect_after_ms);
  username = '';
  password = '';

  signIn(): void {
    this.log.report('signed-in', { to: this.login.redirect_to });
    location.href = this.login.redirect_to;
  }

  ngOnDestroy(): void {
    if (this.timer !== null) clearTimeout(this.timer);
  }
}
