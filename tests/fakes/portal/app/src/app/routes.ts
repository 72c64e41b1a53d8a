import { Routes } from '@angular/router';

import { HomePage } from './pages/home/home-page';
import { LoginPage } from './pages/login/login-page';
import { OutputTaxPage } from './pages/output-tax/output-tax-page';

// One line per page: the portal's path (without the leading slash), its component and title.
export const routes: Routes = [
  { path: 'identityproviderportal/Account/Login', component: LoginPage, title: 'Coretax - Masuk' },
  { path: 'dashboard-portal/id-ID/home', component: HomePage, title: 'Coretax - Beranda' },
  { path: 'e-invoice-portal/id-ID/output-tax', component: OutputTaxPage, title: 'Coretax - Faktur Keluaran' },
  { path: '**', component: HomePage, title: 'Coretax - Beranda' },
];
