import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser, openDashboard, bridgeCalls, VERSION, LOGO_URI } from './support/page.mjs';

let browser;
before(async () => { browser = await launchBrowser(); });
after(async () => { await browser?.close(); });

const MISSION_TABLE = [
  [1, '1. DOWNLOAD PREPOP FAKTUR (EXCEL)', '1. Prepop & PDF Faktur Masukan', 'cat-prepop'],
  [2, '2. DOWNLOAD PREPOP DOKUMEN LAIN', '2. Prepop Dokumen Lain', 'cat-prepop'],
  [3, '3. KREDIT FAKTUR (BULK)', '3. Kredit Faktur (Bulk)', 'cat-kredit'],
  [4, '4. KREDIT DOK. LAIN (BULK)', '4. Kredit Dok. Lain (Bulk)', 'cat-kredit'],
  [5, '5. DOWNLOAD PDF EBUPOT UNIFIKASI', '5. PDF e-Bupot Unifikasi', 'cat-pdf'],
  [6, '6. DOWNLOAD PDF FAKTUR KELUARAN', '6. PDF Faktur Keluaran', 'cat-pdf'],
  [7, '7. DOWNLOAD PDF 1721-A1', '7. PDF Bukti Potong 1721-A1', 'cat-pdf'],
  [8, '8. DOWNLOAD BUPOT PIHAK LAIN', '8. PDF Bupot Pihak Lain', 'cat-pdf'],
];

test('eight mission cards in table order, each RUN button sends its own menu code', async () => {
  const { page, context } = await openDashboard(browser, { answers: { prepare_mission: { allowed: false, title: 'X', message: 'y' } } });
  assert.equal(await page.locator('#missions-section-title').textContent(),
    '🚀 Pilih & Eksekusi Misi Robot Coretax (8 Modul Aktif)');
  const cards = page.locator('.mission-card');
  assert.equal(await cards.count(), 8);
  for (const [index, [id, code, title, cat]] of MISSION_TABLE.entries()) {
    const card = cards.nth(index);
    assert.equal(await card.locator('.mission-title').textContent(), title);
    assert.equal(await card.locator('.mission-id').textContent(), 'Modul #' + id);
    assert.ok(await card.locator('.mission-icon').evaluate((el, c) => el.classList.contains(c), cat));
    await card.getByRole('button', { name: 'RUN 🚀' }).click();
    await page.locator('#btn-alert-ok').click();
    const sent = await bridgeCalls(page, 'prepare_mission');
    assert.deepEqual(sent.at(-1), [code], `card ${id}`);
  }
  // the button's click is not counted a second time as a card click
  assert.equal((await bridgeCalls(page, 'prepare_mission')).length, 8);
  await context.close();
});

test('placeholders are filled, init_app runs once and nothing is fetched from outside', async () => {
  const { page, context, outsideRequests } = await openDashboard(browser, {
    answers: { init_app: { version: '27.1.0', theme: 'Dark', logo_data_uri: LOGO_URI } },
  });
  const html = await page.content();
  assert.ok(!html.includes('__DRAVO_'), 'no placeholder left');
  assert.equal(await page.locator('#update-curr-ver').textContent(), 'v' + VERSION);
  assert.equal(await page.locator('#splash-version-label').textContent(), 'v27.1.0');
  assert.equal(await page.locator('#sidebar-version').textContent(), 'v27.1.0 • Enterprise RPA');
  assert.equal(await page.title(), 'Pellum by Dravo - Pajak Coretax RPA Automation Suite');
  assert.equal((await bridgeCalls(page, 'init_app')).length, 1);
  assert.deepEqual(outsideRequests, []);
  await context.close();
});

test('a bridge that is already there before the script runs is used without the ready event', async () => {
  const { page, context } = await openDashboard(browser, { bridgeTiming: 'early' });
  assert.equal((await bridgeCalls(page, 'init_app')).length, 1);
  await context.close();
});

test('a logo that cannot load shows the fallback mark in the splash', async () => {
  const { page, context } = await openDashboard(browser, {
    logoUri: '', answers: { init_app: { version: VERSION, theme: 'Dark' } }, waitForDashboard: false,
  });
  await page.locator('#splash-logo-fallback').waitFor({ state: 'visible', timeout: 5000 });
  assert.equal(await page.locator('#splash-logo-fallback').textContent(), '⚡');
  assert.equal(await page.locator('#splash-logo-img').isVisible(), false);
  await context.close();
});

test('without any bridge the failsafe lifts the splash at 6.5 s with its own text', async () => {
  const { page, context } = await openDashboard(browser, {
    bridgeTiming: 'none', waitForDashboard: false,
    // a paused clock: only runFor moves the page's time, however slow the machine.
    // The installed clock runs until paused, so the pause lies well ahead of it; before
    // the page loads there is no timer for the jump to fire.
    beforeLoad: async (p) => {
      await p.clock.install({ time: 1_000_000 });
      await p.clock.pauseAt(1_060_000);
    },
  });
  await page.clock.runFor(6000);
  assert.equal(await page.locator('#splash-screen').evaluate((el) => el.classList.contains('fade-out')), false);
  assert.equal(await page.locator('#splash-status-text').textContent(), 'Memuat komponen RPA Coretax...');
  await page.clock.runFor(1000);
  assert.equal(await page.locator('#splash-status-text').textContent(), 'Menampilkan antarmuka utama...');
  await page.clock.runFor(1000);
  await page.locator('#splash-screen').waitFor({ state: 'hidden' });
  assert.equal(await page.locator('.mission-card').count(), 8, 'the dashboard is usable');
  await context.close();
});

test('console text can be selected, the rest of the interface cannot', async () => {
  const { page, context } = await openDashboard(browser);
  const selectable = (selector) => page.locator(selector).evaluate((el) => getComputedStyle(el).userSelect);
  assert.equal(await selectable('#console-output'), 'text');
  assert.equal(await selectable('.header-title'), 'none');
  await context.close();
});
