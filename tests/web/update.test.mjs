import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser, openDashboard, bridgeCalls, shownAlert, isOpen, setAnswer, VERSION, SERVICE_DOMAIN, STANDBY_STATE } from './support/page.mjs';

let browser;
before(async () => { browser = await launchBrowser(); });
after(async () => { await browser?.close(); });

const OPTIONAL = {
  available: true, current_version: VERSION, latest_version: '26.12.3', mandatory: false,
  download_url: 'https://download.dravo.id/Setup.exe', release_date: '2026-12-20', release_notes: 'Perbaikan unduhan PDF.',
};
const MANDATORY = { ...OPTIONAL, latest_version: '27.0.0', mandatory: true, release_notes: '' };

const push = (page, info) => page.evaluate((i) => window.onUpdateAvailable(i), info);
const progress = (page, record) => page.evaluate((r) => window.onUpdateDownloadProgress(r), record);
const text = (page, id) => page.locator('#' + id).textContent();

test('an optional notice fills banner, pill and dialog, and pops up once per version', async () => {
  const { page, context } = await openDashboard(browser);
  await push(page, OPTIONAL);
  assert.ok(await isOpen(page, 'modal-update'));
  assert.equal(await text(page, 'dashboard-update-title'), '🚀 Pembaruan Pellum by Dravo v26.12.3 Tersedia! (Versi Anda: v26.12.2)');
  assert.equal(await text(page, 'dashboard-update-sub'), 'Perbaikan unduhan PDF.');
  assert.equal(await text(page, 'btn-check-update'), '⬆️ Update v26.12.3');
  assert.equal(await text(page, 'update-curr-ver'), 'v26.12.2');
  assert.equal(await text(page, 'update-latest-ver'), 'v26.12.3');
  assert.equal(await text(page, 'update-release-date'), 'Rilis: 2026-12-20');
  assert.equal(await page.locator('#update-mandatory-pill').isVisible(), false);

  await page.getByRole('button', { name: 'Nanti Saja' }).click();
  assert.equal(await isOpen(page, 'modal-update'), false);
  await push(page, OPTIONAL);
  assert.equal(await isOpen(page, 'modal-update'), false, 'the same version does not pop up again');
  await push(page, { ...OPTIONAL, latest_version: '26.12.4' });
  assert.ok(await isOpen(page, 'modal-update'), 'a newer version does');
  await page.locator('#btn-close-update-x').click();
  assert.equal(await isOpen(page, 'modal-update'), false);

  // the banner button reopens the dialog from what is known, without a new check
  await page.getByRole('button', { name: '⚡ Unduh & Pasang Update' }).click();
  assert.ok(await isOpen(page, 'modal-update'));
  assert.deepEqual(await bridgeCalls(page, 'check_for_update'), []);
  await context.close();
});

test('a mandatory notice cannot be dismissed, pops up at every push and names the publisher the program uses', async () => {
  const { page, context } = await openDashboard(browser);
  await push(page, MANDATORY);
  assert.equal(await text(page, 'dashboard-update-title'), '⚠️ Pembaruan Wajib Pellum by Dravo v27.0.0 Tersedia!');
  assert.equal(await text(page, 'dashboard-update-sub'),
    `Versi terbaru siap diunduh dan dipasang otomatis dari server resmi ${SERVICE_DOMAIN}.`);
  assert.ok(await page.locator('#dashboard-update-banner').evaluate((el) => el.classList.contains('mandatory')));
  assert.ok(await page.locator('#update-mandatory-pill').isVisible());
  assert.equal(await page.locator('#btn-update-later').isVisible(), false);
  assert.equal(await page.locator('#btn-close-update-x').isVisible(), false);
  await page.evaluate(() => window.closeUpdateModal());
  assert.ok(await isOpen(page, 'modal-update'), 'closeUpdateModal refuses');
  await page.evaluate(() => document.getElementById('modal-update').classList.remove('open'));
  await push(page, MANDATORY);
  assert.ok(await isOpen(page, 'modal-update'), 'the same mandatory version pops up again');
  await context.close();
});

test('a dashboard state carrying an update fills the controls without opening the dialog', async () => {
  const { page, context } = await openDashboard(browser);
  await page.evaluate((s) => window.onStateSync(s), { ...STANDBY_STATE, update_info: { ...OPTIONAL, current_version: '' } });
  assert.ok(await page.locator('#dashboard-update-banner').isVisible());
  assert.equal(await isOpen(page, 'modal-update'), false);
  assert.equal(await text(page, 'update-curr-ver'), 'v' + VERSION, 'the own version stands in for an empty one');
  await context.close();
});

test('the progress view clamps the percent and follows downloading, error and retry, launching', async () => {
  const { page, context } = await openDashboard(browser);
  await push(page, OPTIONAL);
  await page.getByRole('button', { name: '⚡ Unduh & Pasang Otomatis' }).click();
  assert.equal(await text(page, 'btn-update-auto'), '⏳ Mengunduh Installer...');
  assert.ok(await page.locator('#btn-update-later').isDisabled());
  assert.ok(await page.locator('#update-progress-box').isVisible());
  await page.evaluate(() => window.closeUpdateModal());
  assert.ok(await isOpen(page, 'modal-update'), 'no closing during a download');

  const cases = [
    [{ status: 'downloading', percent: 37, message: 'Mengunduh installer v26.12.3... 3.0 MB / 8.0 MB (1.5 MB/dtk)' },
      '37%', '⏳ Mengunduh Installer Resmi Dravo...', 'Mengunduh installer v26.12.3... 3.0 MB / 8.0 MB (1.5 MB/dtk)'],
    [{ status: 'downloading', percent: 150 }, '100%', '⏳ Mengunduh Installer Resmi Dravo...',
      'Mohon tunggu, jangan tutup aplikasi selama proses unduhan.'],
    [{ status: 'downloading', percent: -5 }, '0%', '⏳ Mengunduh Installer Resmi Dravo...',
      'Mohon tunggu, jangan tutup aplikasi selama proses unduhan.'],
    [{ status: 'error', message: 'Gagal mengunduh update otomatis: koneksi terputus' }, '0%', '❌ Pengunduhan Gagal',
      'Gagal mengunduh update otomatis: koneksi terputus'],
  ];
  for (const [record, pct, status, detail] of cases) {
    await progress(page, record);
    assert.deepEqual([await text(page, 'update-progress-pct'), await text(page, 'update-progress-status'), await text(page, 'update-progress-detail')],
      [pct, status, detail], JSON.stringify(record));
  }
  assert.equal(await page.locator('#update-progress-fill').evaluate((el) => el.style.width), '0%');
  assert.equal(await text(page, 'btn-update-auto'), '🔄 Coba Unduh Lagi');
  assert.ok(await page.locator('#btn-update-later').isEnabled());

  await page.getByRole('button', { name: '🔄 Coba Unduh Lagi' }).click();
  assert.equal((await bridgeCalls(page, 'start_auto_update')).length, 2, 'the retry starts a new download');
  await progress(page, { status: 'launching', percent: 100 });
  assert.equal(await text(page, 'update-progress-status'), '🚀 Meluncurkan Installer Pembaruan...');
  assert.equal(await text(page, 'update-progress-detail'), 'Aplikasi akan tertutup otomatis agar proses instalasi berjalan.');
  assert.equal(await text(page, 'btn-update-auto'), '✅ Meluncurkan Installer...');
  assert.ok(await page.locator('#btn-update-auto').isDisabled());
  await progress(page, {});
  assert.equal(await text(page, 'update-progress-pct'), '100%', 'an empty record changes nothing');
  await context.close();
});

test('a download that does not start, or whose call fails, resets the buttons and alerts', async () => {
  const cases = [
    [{ success: false, message: 'Proses pengunduhan update sedang berjalan...' }, 'Update Gagal Dimulai', 'Proses pengunduhan update sedang berjalan...'],
    [{ success: false }, 'Update Gagal Dimulai', 'Gagal memulai pengunduhan update.'],
    [{ __reject: 'bridge lost' }, 'Update Gagal', 'Terjadi kesalahan: bridge lost'],
  ];
  for (const [answer, title, message] of cases) {
    const { page, context } = await openDashboard(browser, { answers: { start_auto_update: answer } });
    await push(page, OPTIONAL);
    await page.getByRole('button', { name: '⚡ Unduh & Pasang Otomatis' }).click();
    assert.deepEqual(await shownAlert(page), { title: '⚠️ ' + title, message });
    assert.equal(await text(page, 'btn-update-auto'), '⚡ Unduh & Pasang Otomatis');
    assert.ok(await page.locator('#btn-update-auto').isEnabled());
    assert.ok(await page.locator('#btn-update-later').isEnabled());
    await context.close();
  }
});

test('the manual check: up to date, failed answer, rejected call, update found', async () => {
  const { page, context } = await openDashboard(browser);
  const pill = page.locator('#btn-check-update');
  const ok = page.locator('#btn-alert-ok');

  await pill.click();
  assert.deepEqual(await shownAlert(page), {
    title: '⚠️ Versi Aplikasi Sudah Terbaru',
    message: 'Anda sudah menggunakan Pellum by Dravo versi terbaru (v26.12.2).\nTidak ada pembaruan yang diperlukan saat ini.',
  });
  assert.equal(await pill.textContent(), '🔄 Cek Update', 'the pill keeps its text');
  assert.ok(await pill.isEnabled());
  await ok.click();

  await setAnswer(page, 'check_for_update', { success: false, available: false });
  await pill.click();
  assert.deepEqual(await shownAlert(page), {
    title: '⚠️ Gagal Memeriksa Update', message: 'Tidak dapat terhubung ke Dravo Server. Periksa koneksi internet Anda.',
  });
  await ok.click();

  await setAnswer(page, 'check_for_update', { __reject: 'timeout' });
  await pill.click();
  assert.deepEqual(await shownAlert(page), {
    title: '⚠️ Gagal Memeriksa Update', message: 'Terjadi kesalahan saat menghubungi Dravo Server: timeout',
  });
  assert.ok(await pill.isEnabled());
  await ok.click();

  await setAnswer(page, 'check_for_update', { ...OPTIONAL, success: true });
  await pill.click();
  await page.locator('#modal-update.open').waitFor();
  assert.equal(await pill.textContent(), '⬆️ Update v26.12.3');
  assert.deepEqual(await bridgeCalls(page, 'check_for_update'), [[true], [true], [true], [true]]);

  await page.getByRole('button', { name: '🌐 Unduh via Browser' }).click();
  assert.deepEqual(await bridgeCalls(page, 'open_update_url'), [['https://download.dravo.id/Setup.exe']]);
  await context.close();
});

test('while the check runs the pill says so and is disabled', async () => {
  const { page, context } = await openDashboard(browser);
  await page.evaluate(() => {
    window.PellumDesktopAPI = { ...window.PellumDesktopAPI, check_for_update: () => new Promise((resolve) => { window.__finishCheck = resolve; }) };
  });
  const pill = page.locator('#btn-check-update');
  await pill.click();
  assert.equal(await pill.textContent(), '⏳ Mengecek...');
  assert.ok(await pill.isDisabled());
  await page.evaluate(() => window.__finishCheck({ success: true, available: false, current_version: '' }));
  assert.equal((await shownAlert(page)).message.split('\n')[0], 'Anda sudah menggunakan Pellum by Dravo versi terbaru (v26.12.2).');
  assert.equal(await pill.textContent(), '🔄 Cek Update');
  await context.close();
});
