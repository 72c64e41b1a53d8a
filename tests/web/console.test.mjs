import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser, openDashboard } from './support/page.mjs';

let browser;
before(async () => { browser = await launchBrowser(); });
after(async () => { await browser?.close(); });

const GREEN = 'rgb(52, 211, 153)';
const AMBER = 'rgb(251, 191, 36)';
const RED = 'rgb(248, 113, 113)';
const SKY = 'rgb(56, 189, 248)';
const PLAIN = 'rgb(226, 232, 240)';
const LEVEL_COLOURS = [
  ['SUCCESS', GREEN], ['DONE', GREEN], ['OK', GREEN],
  ['WARN', AMBER], ['SKIP', AMBER], ['WAIT', AMBER],
  ['ERR', RED], ['ERROR', RED], ['CRITICAL', RED], ['STOP', RED],
  ['EXEC', SKY], ['INIT', SKY], ['SECURE', SKY], ['PROC', SKY], ['LOOP', SKY],
  ['INFO', PLAIN], ['DEBUG', PLAIN], ['error', PLAIN], ['ERROR X', PLAIN], ['', PLAIN],
];

test('console lines take the colour of their level', async () => {
  const { page, context } = await openDashboard(browser);
  const shown = await page.evaluate((levels) => {
    for (const level of levels) window.onLogLine('[T] line ' + level, level);
    return Array.from(document.querySelectorAll('#console-output .log-line'))
      .map((el) => getComputedStyle(el).color);
  }, LEVEL_COLOURS.map(([level]) => level));
  assert.deepEqual(shown, LEVEL_COLOURS.map(([, colour]) => colour));
  const emptyLevel = await page.locator('.log-line').last().getAttribute('class');
  assert.equal(emptyLevel, 'log-line INFO');
  await context.close();
});

test('a line is shown as text, the 601st drops the first, the console scrolls to the end', async () => {
  const { page, context } = await openDashboard(browser);
  const result = await page.evaluate(() => {
    window.onLogLine('<b id="bold">not markup</b>', 'INFO');
    for (let i = 2; i <= 601; i += 1) window.onLogLine('line ' + i, 'INFO');
    const out = document.getElementById('console-output');
    return {
      count: out.childElementCount, first: out.firstElementChild.textContent,
      last: out.lastElementChild.textContent, bold: !!document.getElementById('bold'),
      atBottom: Math.abs(out.scrollTop + out.clientHeight - out.scrollHeight) < 2,
    };
  });
  assert.deepEqual(result, { count: 600, first: 'line 2', last: 'line 601', bold: false, atBottom: true });
  await page.evaluate(() => { document.getElementById('console-output').replaceChildren(); window.onLogLine('<b id="bold">x</b>', 'INFO'); });
  assert.equal(await page.locator('.log-line').textContent(), '<b id="bold">x</b>');
  await page.getByRole('button', { name: 'Bersihkan Log' }).click();
  assert.equal(await page.locator('.log-line').count(), 0);
  await context.close();
});
