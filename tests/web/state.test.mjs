import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser, openDashboard, bridgeCalls, shownAlert, STANDBY_STATE } from './support/page.mjs';

let browser;
before(async () => { browser = await launchBrowser(); });
after(async () => { await browser?.close(); });

const RUNNING_STATE = { ...STANDBY_STATE, is_running: true, progress_text: 'Memproses baris 3 dari 40', file_faktur_name: 'kredit.xlsx' };
const sync = (page, state) => page.evaluate((s) => window.onStateSync(s), state);
const runButtons = (page) => page.locator('.mission-card .run-btn');

test('while a mission runs the RUN buttons are disabled and card clicks send nothing', async () => {
  const { page, context } = await openDashboard(browser);
  await sync(page, RUNNING_STATE);
  assert.deepEqual(await runButtons(page).evaluateAll((els) => els.map((b) => b.disabled)), Array(8).fill(true));
  await page.locator('.mission-card').nth(4).click();
  await page.locator('.mission-card').nth(2).locator('.mission-desc').click();
  assert.deepEqual(await bridgeCalls(page, 'prepare_mission'), []);
  const pill = page.locator('#runner-status-pill');
  assert.ok(await pill.evaluate((el) => el.classList.contains('running')));
  assert.equal(await page.locator('#runner-status-text').textContent(), 'Memproses baris 3 dari 40');

  await sync(page, { ...RUNNING_STATE, progress_text: '' });
  assert.equal(await page.locator('#runner-status-text').textContent(), 'Sedang menjalankan misi RPA...');

  await sync(page, { ...STANDBY_STATE, progress_text: 'Selesai' });
  assert.equal(await page.locator('#runner-status-text').textContent(), 'Standby • Siap Menjalankan Misi');
  assert.equal(await pill.evaluate((el) => el.classList.contains('running')), false);
  assert.deepEqual(await runButtons(page).evaluateAll((els) => els.map((b) => b.disabled)), Array(8).fill(false));
  await page.locator('.mission-card').nth(4).click();
  assert.deepEqual(await bridgeCalls(page, 'prepare_mission'), [['5. DOWNLOAD PDF EBUPOT UNIFIKASI']]);
  await context.close();
});

test('an empty state changes nothing; file names fill and clear their slots', async () => {
  const { page, context } = await openDashboard(browser);
  await sync(page, { ...STANDBY_STATE, file_faktur_name: 'faktur des.xlsx', file_dok_name: 'dok.xlsx' });
  assert.equal(await page.locator('#file-faktur-name').textContent(), '✅ faktur des.xlsx');
  assert.equal(await page.locator('#file-dok-name').textContent(), '✅ dok.xlsx');
  assert.ok(await page.locator('#slot-dok').evaluate((el) => el.classList.contains('loaded')));
  await sync(page, {});
  await sync(page, null);
  assert.equal(await page.locator('#file-faktur-name').textContent(), '✅ faktur des.xlsx');
  await sync(page, { ...STANDBY_STATE, file_dok_name: 'dok.xlsx' });
  assert.equal(await page.locator('#file-faktur-name').textContent(), 'Belum ada file dipilih');
  assert.equal(await page.locator('#slot-faktur').evaluate((el) => el.classList.contains('loaded')), false);
  await context.close();
});

test('a refused mission shows its alert and renders the state it brings', async () => {
  const refusal = { allowed: false, title: 'Misi Sedang Berjalan', message: 'Tunggu misi selesai.\nLalu coba lagi.', state: RUNNING_STATE };
  const { page, context } = await openDashboard(browser, { answers: { prepare_mission: refusal } });
  await page.locator('.mission-card').first().click();
  assert.deepEqual(await shownAlert(page), { title: '⚠️ Misi Sedang Berjalan', message: 'Tunggu misi selesai.\nLalu coba lagi.' });
  assert.equal(await runButtons(page).first().isDisabled(), true);

  await sync(page, STANDBY_STATE);
  await page.evaluate(() => { window.__answers.prepare_mission = { allowed: false, message: 'Update wajib.' }; });
  await page.locator('#btn-alert-ok').click();
  await page.locator('.mission-card').first().click();
  assert.equal((await shownAlert(page)).title, '⚠️ Tidak Dapat Menjalankan Misi');
  await context.close();
});

test('a picked workbook that does not fit shows its error; a cancelled pick changes nothing', async () => {
  const { page, context } = await openDashboard(browser, {
    answers: { pick_excel_file: { error: 'Kolom wajib tidak ada: Aksi', state: { ...STANDBY_STATE, file_dok_name: 'lama.xlsx' } } },
  });
  await page.locator('#btn-pick-dok').click();
  assert.deepEqual(await shownAlert(page), { title: '⚠️ Format File Tidak Sesuai', message: 'Kolom wajib tidak ada: Aksi' });
  assert.equal(await page.locator('#file-dok-name').textContent(), '✅ lama.xlsx');
  await page.locator('#btn-alert-ok').click();
  await page.evaluate(() => { window.__answers.pick_excel_file = {}; });
  await page.locator('#btn-pick-faktur').click();
  assert.deepEqual(await bridgeCalls(page, 'pick_excel_file'), [['dok'], ['faktur']]);
  assert.equal(await page.locator('#modal-alert').evaluate((el) => el.classList.contains('open')), false);
  assert.equal(await page.locator('#file-dok-name').textContent(), '✅ lama.xlsx');
  await context.close();
});

test('the ping pill shows the pushed text and colour', async () => {
  const { page, context } = await openDashboard(browser);
  await page.evaluate(() => window.onPingUpdate({ text: '📡 Online • 42 ms', color: '#34d399' }));
  const pill = page.locator('#ping-pill');
  assert.equal(await pill.textContent(), '📡 Online • 42 ms');
  assert.equal(await pill.evaluate((el) => el.style.color), 'rgb(52, 211, 153)');
  await context.close();
});
