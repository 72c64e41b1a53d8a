// The window as it is used: at the window's own minimum size and at ordinary
// laptop sizes, with a mission running, an update pending and long notes, the
// live progress and the console's newest line stay readable; dialog fields keep
// their height.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { launchBrowser, openDashboard, STANDBY_STATE, VERSION } from './support/page.mjs';

let browser;
before(async () => { browser = await launchBrowser(); });
after(async () => { await browser?.close(); });

const screenshotFolder = process.env.PELLUM_WEB_SCREENSHOT_DIR || path.join(tmpdir(), 'pellum-web-screenshots');
const SIZES = [{ width: 1024, height: 640 }, { width: 1040, height: 680 }, { width: 1366, height: 768 }];
const PROGRESS = 'Menyiapkan misi: 1. DOWNLOAD PREPOPULATED FAKTUR PAJAK MASUKAN - Masa Januari s.d. Desember 2026, '
  + 'halaman 12 dari 40, baris 7: menunggu tabel Coretax selesai dimuat';
const UPDATE = {
  available: true, current_version: VERSION, latest_version: '26.12.3', mandatory: true,
  download_url: 'https://download.dravo.id/Setup.exe', release_date: '2026-12-20',
  // long enough to need a third line at every size, so the banner's cut shows
  release_notes: ['Perbaikan unduhan PDF faktur keluaran yang terputus ketika halaman Coretax lambat dimuat.',
    'Rekap A1 membaca kolom baru pada bukti potong tahun pajak 2026 dan menandai baris yang tidak lengkap.',
    'Tampilan pratinjau kredit lebih cepat untuk buku kerja dengan ribuan baris faktur.',
    'Notifikasi Telegram lebih rinci, termasuk jumlah dokumen per masa dan masa yang dilewati.',
    'Perbaikan kecil lainnya pada dialog periode, konsol log dan pemeriksaan koneksi.'].join('\n'),
};

function inside(inner, outer) {
  return inner.left >= outer.left - 0.5 && inner.right <= outer.right + 0.5
    && inner.top >= outer.top - 0.5 && inner.bottom <= outer.bottom + 0.5;
}
function overlap(a, b) {
  return a.left < b.right - 0.5 && b.left < a.right - 0.5 && a.top < b.bottom - 0.5 && b.top < a.bottom - 0.5;
}

async function measure(page) {
  return page.evaluate(() => {
    const rect = (el) => { const r = el.getBoundingClientRect(); return { left: r.left, right: r.right, top: r.top, bottom: r.bottom, height: r.height }; };
    const pill = document.getElementById('runner-status-pill');
    const text = document.getElementById('runner-status-text');
    const lines = document.querySelectorAll('#console-output .log-line');
    const sub = document.getElementById('dashboard-update-sub');
    return {
      window: { left: 0, top: 0, right: window.innerWidth, bottom: window.innerHeight },
      pill: rect(pill), text: rect(text),
      pillCut: pill.scrollWidth > pill.clientWidth + 1 || pill.scrollHeight > pill.clientHeight + 1,
      textCut: text.scrollWidth > text.clientWidth + 1,
      tooltip: pill.title,
      shown: text.textContent,
      others: [document.querySelector('.header-title'), ...document.querySelectorAll('.header-right > *')].map(rect),
      lastLine: rect(lines[lines.length - 1]),
      console: rect(document.getElementById('console-output')),
      notesHeight: sub.getBoundingClientRect().height,
      notesNeeded: sub.scrollHeight,
      notesLine: (() => {
        // one line of the notes as the banner draws it: a copy of the line with one word
        const probe = sub.cloneNode(false);
        probe.textContent = 'x';
        sub.after(probe);
        const height = probe.getBoundingClientRect().height;
        probe.remove();
        return height;
      })(),
    };
  });
}

test('progress and the newest console line stay whole and inside the window at every size', async () => {
  mkdirSync(screenshotFolder, { recursive: true });
  for (const viewport of SIZES) {
    const { page, context } = await openDashboard(browser, { viewport });
    const label = `${viewport.width}x${viewport.height}`;
    await page.evaluate((u) => window.onUpdateAvailable(u), UPDATE);
    await page.evaluate(() => document.getElementById('modal-update').classList.remove('open'));
    await page.evaluate(() => window.onPingUpdate && window.onPingUpdate({ text: '🟢 Online • 45 ms', color: '#34d399' }));
    await page.evaluate((p) => {
      for (let i = 1; i <= 60; i++) window.onLogLine(`[10:00:${String(i % 60).padStart(2, '0')}] [INFO] baris ${i}`, 'INFO');
      window.onLogLine('[10:01:00] [ERROR] baris terakhir: Gagal membuka halaman Coretax', 'ERROR');
    });
    await page.evaluate((s) => window.onStateSync(s), { ...STANDBY_STATE, is_running: true, progress_text: PROGRESS });

    const m = await measure(page);
    assert.equal(m.shown, PROGRESS, label);
    assert.equal(m.tooltip, PROGRESS, `${label}: the full text is the tooltip`);
    assert.ok(!m.pillCut && !m.textCut, `${label}: the progress text is cut`);
    assert.ok(inside(m.text, m.window), `${label}: the progress text leaves the window ${JSON.stringify(m.text)}`);
    for (const other of m.others) assert.ok(!overlap(m.pill, other), `${label}: the progress pill overlaps ${JSON.stringify(other)}`);
    assert.ok(inside(m.lastLine, m.console) && inside(m.lastLine, m.window),
      `${label}: the newest console line is out of sight ${JSON.stringify(m.lastLine)} in ${JSON.stringify(m.console)}`);
    assert.ok(m.notesNeeded > 2 * m.notesLine + 1, `${label}: the notes fit two lines, so the cut is not tested (${m.notesNeeded}px)`);
    assert.ok(m.notesHeight <= 2 * m.notesLine + 1 && m.notesHeight >= 2 * m.notesLine - 1,
      `${label}: the banner shows other than two lines of notes (${m.notesHeight}px, a line ${m.notesLine}px)`);
    assert.equal(await page.locator('#update-release-notes').textContent(), UPDATE.release_notes, 'the dialog keeps them whole');
    await page.screenshot({ path: path.join(screenshotFolder, `dashboard-running-${label}.png`) });
    await context.close();
  }
});

test('the period dialog keeps its fields whole in a low window and every month can be reached', async () => {
  for (const viewport of SIZES.slice(0, 2)) {
    const { page, context } = await openDashboard(browser, { viewport });
    const label = `${viewport.width}x${viewport.height}`;
    await page.locator('.mission-card').nth(0).click();
    await page.locator('#modal-period.open').waitFor();
    assert.equal(await page.locator('#input-tahun-pajak').evaluate((el) => el.getBoundingClientRect().height), 40, label);
    const last = page.locator('.month-chip').last();
    await last.scrollIntoViewIfNeeded();
    const [chip, body] = await Promise.all([last, page.locator('#modal-period .modal-body')].map((l) => l.boundingBox()));
    assert.ok(chip.y >= body.y - 0.5 && chip.y + chip.height <= body.y + body.height + 0.5,
      `${label}: the last month is cut ${JSON.stringify(chip)} in ${JSON.stringify(body)}`);
    await last.click();
    assert.ok(await last.evaluate((el) => el.classList.contains('checked')), `${label}: the last month cannot be chosen`);
    await page.screenshot({ path: path.join(screenshotFolder, `period-dialog-${label}.png`) });
    await context.close();
  }
});
