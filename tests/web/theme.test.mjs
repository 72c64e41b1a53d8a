import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { launchBrowser, openDashboard, bridgeCalls, answersHandled, STANDBY_STATE } from './support/page.mjs';

let browser;
before(async () => { browser = await launchBrowser(); });
after(async () => { await browser?.close(); });

const screenshotFolder = process.env.PELLUM_WEB_SCREENSHOT_DIR || path.join(tmpdir(), 'pellum-web-screenshots');

async function surfaceColours(page) {
  // colours fade over 0.2 s; read them once every fade has ended
  await page.waitForFunction(() => document.getAnimations().every((a) => !(a instanceof CSSTransition)));
  return page.evaluate(() => {
    const bg = (selector) => getComputedStyle(document.querySelector(selector)).backgroundColor;
    return {
      theme: document.documentElement.getAttribute('data-theme'),
      page: bg('body'), card: bg('.mission-card'), sidebar: bg('.sidebar'), console: bg('.console-card'),
      splash: getComputedStyle(document.getElementById('splash-screen')).backgroundColor,
      pill: document.getElementById('btn-theme-toggle').textContent,
    };
  });
}

async function fillDashboard(page) {
  await page.evaluate((state) => {
    window.onStateSync({ ...state, file_faktur_name: 'Kredit_Desember_2026.xlsx', is_running: true, progress_text: 'Misi 3 • baris 12 dari 40' });
    window.onPingUpdate({ text: '📡 Online • 38 ms', color: '#34d399' });
    const lines = [['[INIT] Browser Chromium siap', 'INIT'], ['[EXEC] Membuka menu Pajak Masukan', 'EXEC'],
      ['[OK] Faktur 04002500000001 dikreditkan', 'SUCCESS'], ['[SKIP] Faktur 04002500000002 sudah dikreditkan', 'SKIP'],
      ['[ERROR] Halaman tidak merespons, mencoba lagi', 'ERROR'], ['Menunggu tabel dimuat...', 'INFO']];
    for (const [line, level] of lines) window.onLogLine(line, level);
  }, STANDBY_STATE);
}

test('the theme pill switches every themed surface; sidebar, console and splash stay dark', async () => {
  const { page, context } = await openDashboard(browser, { answers: { toggle_theme: 'Light' } });
  mkdirSync(screenshotFolder, { recursive: true });
  await fillDashboard(page);
  const dark = await surfaceColours(page);
  assert.deepEqual(dark, {
    theme: 'dark', page: 'rgb(11, 17, 32)', card: 'rgb(30, 41, 59)', sidebar: 'rgb(15, 23, 42)',
    console: 'rgb(7, 11, 20)', splash: 'rgb(11, 17, 32)', pill: '☀️ Mode Terang',
  });
  await page.screenshot({ path: path.join(screenshotFolder, 'dashboard-dark.png') });

  await page.locator('#btn-theme-toggle').click();
  await page.waitForFunction(() => document.documentElement.getAttribute('data-theme') === 'light');
  const light = await surfaceColours(page);
  assert.deepEqual(light, {
    theme: 'light', page: 'rgb(241, 245, 249)', card: 'rgb(255, 255, 255)', sidebar: 'rgb(15, 43, 92)',
    console: 'rgb(15, 23, 42)', splash: 'rgb(11, 17, 32)', pill: '🌙 Mode Gelap',
  });
  await page.screenshot({ path: path.join(screenshotFolder, 'dashboard-light.png') });

  await page.evaluate(() => { window.__answers.toggle_theme = 'Dark'; });
  await page.locator('#btn-theme-toggle').click();
  await page.waitForFunction(() => document.documentElement.getAttribute('data-theme') === 'dark');
  assert.equal(await page.locator('#btn-theme-toggle').textContent(), '☀️ Mode Terang');
  assert.equal((await bridgeCalls(page, 'toggle_theme')).length, 2);
  await context.close();
});

test('the theme stored by the back end is applied at start; a failed toggle keeps the theme', async () => {
  const { page, context } = await openDashboard(browser, {
    answers: { init_app: { version: '26.12.2', theme: 'Light', logo_data_uri: '' }, toggle_theme: { __reject: 'no settings' } },
  });
  assert.equal(await page.evaluate(() => document.documentElement.getAttribute('data-theme')), 'light');
  await page.locator('#btn-theme-toggle').click();
  await answersHandled(page, 'toggle_theme');
  assert.equal(await page.evaluate(() => document.documentElement.getAttribute('data-theme')), 'light');
  assert.equal(await page.locator('#btn-theme-toggle').textContent(), '🌙 Mode Gelap');
  await context.close();
});
