import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser, openDashboard, bridgeCalls, shownAlert, isOpen } from './support/page.mjs';

let browser;
before(async () => { browser = await launchBrowser(); });
after(async () => { await browser?.close(); });

const FAKTUR_PREPOP = '1. DOWNLOAD PREPOP FAKTUR (EXCEL)';
const DOKLAIN_PREPOP = '2. DOWNLOAD PREPOP DOKUMEN LAIN';

async function openPeriodDialog(page, missionIndex) {
  await page.locator('.mission-card').nth(missionIndex).click();
  await page.locator('#modal-period.open').waitFor();
}

async function clickMonths(page, names) {
  for (const name of names) await page.locator('.month-chip', { hasText: name }).click();
}

const confirm = (page) => page.getByRole('button', { name: '🚀 Konfirmasi & Jalankan Robot' }).click();

test('a year that is not four digits is refused and nothing is sent', async () => {
  const { page, context } = await openDashboard(browser);
  await openPeriodDialog(page, 1);
  await clickMonths(page, ['Januari']);
  for (const year of ['26', '20a6', '', '   ']) {
    await page.locator('#input-tahun-pajak').fill(year);
    await confirm(page);
    assert.deepEqual(await shownAlert(page), {
      title: '⚠️ Tahun Tidak Valid', message: 'Masukkan 4 digit tahun pajak yang valid (contoh: 2026)!',
    }, `year "${year}"`);
    await page.locator('#btn-alert-ok').click();
    assert.ok(await isOpen(page, 'modal-period'), 'the dialog stays open');
  }
  assert.deepEqual(await bridgeCalls(page, 'execute_period_mission'), []);
  await context.close();
});

test('the year field takes four characters, blanks around the year are trimmed', async () => {
  const { page, context } = await openDashboard(browser);
  await openPeriodDialog(page, 1);
  const year = page.locator('#input-tahun-pajak');
  assert.equal(await year.inputValue(), String(new Date().getFullYear()), 'current year at start');
  await year.fill('');
  await year.pressSequentially('202655');
  assert.equal(await year.inputValue(), '2026');
  // maxlength only limits typing; a value set otherwise is still trimmed before the check
  await year.evaluate((el) => { el.value = ' 2025 '; });
  await clickMonths(page, ['Mei']);
  await confirm(page);
  assert.deepEqual(await bridgeCalls(page, 'execute_period_mission'), [[DOKLAIN_PREPOP, '2025', ['Mei'], false]]);
  await context.close();
});

test('no month chosen is refused with its own alert', async () => {
  const { page, context } = await openDashboard(browser);
  await openPeriodDialog(page, 4);
  await confirm(page);
  assert.deepEqual(await shownAlert(page), {
    title: '⚠️ Masa Pajak Kosong', message: 'Silakan centang minimal satu bulan Masa Pajak!',
  });
  assert.ok(await isOpen(page, 'modal-period'));
  assert.deepEqual(await bridgeCalls(page, 'execute_period_mission'), []);
  await context.close();
});

test('months go out in calendar order; all twelve ticked one by one become ALL', async () => {
  const { page, context } = await openDashboard(browser);
  await openPeriodDialog(page, 1);
  await clickMonths(page, ['Desember', 'Maret', 'Januari']);
  await confirm(page);
  assert.deepEqual((await bridgeCalls(page, 'execute_period_mission'))[0][2], ['Januari', 'Maret', 'Desember']);
  assert.equal(await isOpen(page, 'modal-period'), false);

  await openPeriodDialog(page, 1);
  const all = page.locator('#chk-all-months');
  assert.equal(await all.isChecked(), false, 'the dialog keeps the three months');
  await clickMonths(page, ['Februari', 'April', 'Mei', 'Juni', 'Juli', 'Agustus', 'September', 'Oktober']);
  assert.equal(await all.isChecked(), false, 'eleven months are not all');
  await clickMonths(page, ['November']);
  assert.equal(await all.isChecked(), true);
  await confirm(page);
  assert.deepEqual((await bridgeCalls(page, 'execute_period_mission'))[1][2], ['ALL']);

  await openPeriodDialog(page, 1);
  await all.uncheck();
  assert.equal(await page.locator('.month-chip.checked').count(), 0, 'unticking clears every chip');
  await context.close();
});

test('the PDF option is offered and sent only for the invoice prepop mission', async () => {
  const { page, context } = await openDashboard(browser);
  await openPeriodDialog(page, 0);
  assert.ok(await page.locator('#period-faktur-mode-group').isVisible());
  assert.equal(await page.locator('#period-mission-title').textContent(), 'Modul: ' + FAKTUR_PREPOP);
  assert.ok(await page.locator('#radio-faktur-excel-only').isChecked(), 'excel only at first');
  await page.locator('#opt-card-excel-pdf').click();
  assert.ok(await page.locator('#radio-faktur-excel-pdf').isChecked());
  await clickMonths(page, ['Juni']);
  await confirm(page);

  await openPeriodDialog(page, 0);
  assert.ok(await page.locator('#radio-faktur-excel-only').isChecked(), 'opens on excel only again');
  await page.locator('#opt-card-excel-pdf').click();
  await page.getByRole('button', { name: 'Batal' }).click();

  await openPeriodDialog(page, 5);
  assert.equal(await page.locator('#period-faktur-mode-group').isVisible(), false);
  await confirm(page);
  const sent = await bridgeCalls(page, 'execute_period_mission');
  assert.deepEqual(sent.map((args) => [args[0], args[3]]), [
    [FAKTUR_PREPOP, true],
    ['6. DOWNLOAD PDF FAKTUR KELUARAN', false],
  ]);
  await context.close();
});
