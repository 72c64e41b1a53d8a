import { inject } from '@angular/core';
import { CanMatchFn, Routes } from '@angular/router';

import { CreditDetailPage } from './pages/credit/credit-detail-page';
import { A1Page } from './pages/a1/a1-page';
import { EbupotPage } from './pages/ebupot/ebupot-page';
import { HomePage } from './pages/home/home-page';
import { InputTaxPage } from './pages/input-tax/input-tax-page';
import { LoginPage } from './pages/login/login-page';
import { MySlipsPage } from './pages/my-slips/my-slips-page';
import { OutputTaxPage } from './pages/output-tax/output-tax-page';
import { PrepopInputTaxPage } from './pages/prepop-input-tax/prepop-input-tax-page';
import { PREPOP_DEFAULTS } from './pages/prepop-input-tax/prepop-list';
import { PrepopSpecialInputTaxPage } from './pages/prepop-special-input-tax/prepop-special-input-tax-page';
import { SpecialInputTaxPage } from './pages/special-input-tax/special-input-tax-page';
import { ToolkitBlankPage } from './pages/toolkit/blank-page';
import { ToolkitDetailPage } from './pages/toolkit/detail-page';
import { ToolkitFiltersPage } from './pages/toolkit/filters-page';
import { ToolkitFormPage } from './pages/toolkit/form-page';
import { ToolkitLinksPage } from './pages/toolkit/links-page';
import { ToolkitListPage } from './pages/toolkit/list-page';
import { PortalState } from './shared/portal-state';

// The program opens the pre-populated lists at the crediting lists' addresses:
// state prepop.at_list_address serves them there.
const prepopAtListAddress: CanMatchFn = () => inject(PortalState).section('prepop', PREPOP_DEFAULTS).at_list_address;

// One line per page: the portal's path (without the leading slash), its component and title.
export const routes: Routes = [
  { path: 'identityproviderportal/Account/Login', component: LoginPage, title: 'Coretax - Masuk' },
  { path: 'dashboard-portal/id-ID/home', component: HomePage, title: 'Coretax - Beranda' },
  { path: 'e-invoice-portal/id-ID/output-tax', component: OutputTaxPage, title: 'Coretax - Faktur Keluaran' },
  { path: 'e-invoice-portal/id-ID/input-tax', canMatch: [prepopAtListAddress], component: PrepopInputTaxPage,
    title: 'Coretax - Pajak Masukan' },
  { path: 'e-invoice-portal/id-ID/input-tax', component: InputTaxPage, title: 'Coretax - Pajak Masukan' },
  { path: 'e-invoice-portal/id-ID/input-tax/detail', component: CreditDetailPage, title: 'Coretax - Detail Faktur',
    data: { key: 'input_tax', title: 'Detail Faktur Pajak Masukan', numberFieldId: 'TaxInvoiceNumber',
            labelTahun: 'Tahun Pajak Dikreditkan', labelMasa: 'Masa Pajak Dikreditkan' } },
  { path: 'e-invoice-portal/id-ID/special-input-tax', canMatch: [prepopAtListAddress], component: PrepopSpecialInputTaxPage,
    title: 'Coretax - Dokumen Lain' },
  { path: 'e-invoice-portal/id-ID/special-input-tax', component: SpecialInputTaxPage, title: 'Coretax - Pajak Masukan Khusus' },
  { path: 'e-invoice-portal/id-ID/special-input-tax/detail', component: CreditDetailPage, title: 'Coretax - Detail Dokumen',
    data: { key: 'special_input_tax', title: 'Detail Dokumen Lain', numberFieldId: 'DocumentNumber',
            labelTahun: 'Tahun Pengkreditan', labelMasa: 'Masa Pajak Dikreditkan/Tidak Dikreditkan' } },
  { path: 'e-invoice-portal/id-ID/prepopulated-input-tax', component: PrepopInputTaxPage, title: 'Coretax - Pajak Masukan' },
  { path: 'e-invoice-portal/id-ID/prepopulated-special-input-tax', component: PrepopSpecialInputTaxPage,
    title: 'Coretax - Dokumen Lain' },
  { path: 'withholding-slips-portal/id-ID/ebupotbpu/issued', component: EbupotPage, title: 'Coretax - eBupot Unifikasi' },
  { path: 'withholding-slips-portal/id-ID/ebupotbpa1/issued', component: A1Page, title: 'Coretax - Bukti Potong 1721-A1' },
  { path: 'withholding-slips-portal/id-ID/my-withholding-slips', component: MySlipsPage, title: 'Coretax - Bukti Potong Saya' },
  // pages for the toolkit's own tests, built from the same components
  { path: 'fake/list', component: ToolkitListPage, title: 'Coretax - Daftar' },
  { path: 'fake/detail', component: ToolkitDetailPage, title: 'Coretax - Detail' },
  { path: 'fake/form', component: ToolkitFormPage, title: 'Coretax - Formulir' },
  { path: 'fake/filters', component: ToolkitFiltersPage, title: 'Coretax - Filter' },
  { path: 'fake/links', component: ToolkitLinksPage, title: 'Coretax - Berkas' },
  { path: 'fake/blank', component: ToolkitBlankPage, title: 'Kosong' },
  { path: '**', component: HomePage, title: 'Coretax - Beranda' },
];
