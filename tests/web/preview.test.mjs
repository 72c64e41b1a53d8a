import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser, openDashboard, bridgeCalls, STANDBY_STATE } from './support/page.mjs';

let browser;
before(async () => { browser = await launchBrowser(); });
after(async () => { await browser?.close(); });

const CREDIT_FAKTUR = '3. KREDIT FAKTUR (BULK)';
const PREVIEW = {
  allowed: true, mode: 'preview_credit', credit_kind: 'faktur', file_name: 'kredit_<b>des</b>.xlsx',
  total_rows: 3, total_kredit: 2, total_uncredit: 1, state: STANDBY_STATE,
  rows: [
    { no: 1, nofa: '04002500000001', masal: 'Januari', thnasal: '2025', mtujuan: 'Februari', thntujuan: '2025', aksi: 'Kredit' },
    { no: 2, nofa: '<img src=x onerror="window.__injected=1">', masal: 'Maret', thnasal: '2025', mtujuan: 'nan', thntujuan: 'nan', aksi: 'Tidak Dikreditkan' },
    { no: 3, nofa: '04002500000777', masal: 'nan', thnasal: '2024', mtujuan: 'Mei', thntujuan: '2025', aksi: 'Kredit' },
  ],
};

async function openPreview(page) {
  await page.locator('.mission-card').nth(2).click();
  await page.locator('#modal-preview.open').waitFor();
}

const visibleNumbers = (page) => page.locator('#preview-table-body tr td:nth-child(2)').allTextContents();

test('the preview shows badges and rows as plain text, un-credit rows in amber', async () => {
  const { page, context } = await openDashboard(browser, { answers: { prepare_mission: PREVIEW } });
  await openPreview(page);
  assert.equal(await page.locator('#prev-file-badge').textContent(), 'File: kredit_<b>des</b>.xlsx');
  assert.equal(await page.locator('#prev-total-badge').textContent(), 'Total: 3 Baris');
  assert.equal(await page.locator('#prev-kredit-badge').textContent(), 'Dikreditkan: 2');
  assert.equal(await page.locator('#prev-uncredit-badge').textContent(), 'Tidak Dikreditkan: 1');
  assert.deepEqual(await visibleNumbers(page), PREVIEW.rows.map((r) => r.nofa));
  assert.equal(await page.evaluate(() => window.__injected), undefined, 'markup in a cell is not run');
  assert.equal(await page.locator('#preview-table-body img').count(), 0);
  const pillColours = await page.locator('.aksi-pill').evaluateAll((els) => els.map((el) => getComputedStyle(el).color));
  assert.deepEqual(pillColours, ['rgb(52, 211, 153)', 'rgb(251, 191, 36)', 'rgb(52, 211, 153)']);
  await context.close();
});

test('the search looks only at number and period columns', async () => {
  const { page, context } = await openDashboard(browser, { answers: { prepare_mission: PREVIEW } });
  await openPreview(page);
  const search = page.locator('#prev-search-input');
  const cases = [
    ['0777', ['04002500000777']],
    ['  MARET ', [PREVIEW.rows[1].nofa]],
    ['mei', ['04002500000777']],
    ['2024', []],
    ['tidak', []],
    ['', PREVIEW.rows.map((r) => r.nofa)],
  ];
  for (const [term, expected] of cases) {
    await search.fill(term);
    assert.deepEqual(await visibleNumbers(page), expected, `term "${term}"`);
  }
  await context.close();
});

test('approving runs the credit mission with the remembered code; a new preview clears the search', async () => {
  const { page, context } = await openDashboard(browser, { answers: { prepare_mission: PREVIEW } });
  await openPreview(page);
  await page.locator('#prev-search-input').fill('0777');
  await page.getByRole('button', { name: '❌ Batal / Ganti File' }).click();
  assert.deepEqual(await bridgeCalls(page, 'execute_credit_mission'), []);
  await openPreview(page);
  assert.equal(await page.locator('#prev-search-input').inputValue(), '');
  assert.equal(await page.locator('#preview-table-body tr').count(), 3);
  await page.getByRole('button', { name: '🚀 Setujui & Eksekusi RPA' }).click();
  assert.deepEqual(await bridgeCalls(page, 'execute_credit_mission'), [[CREDIT_FAKTUR]]);
  assert.equal(await page.locator('#modal-preview').evaluate((el) => el.classList.contains('open')), false);
  await context.close();
});
