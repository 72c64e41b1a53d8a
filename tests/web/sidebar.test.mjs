import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser, openDashboard, bridgeCalls, shownAlert, isOpen, setAnswer, answersHandled } from './support/page.mjs';

let browser;
before(async () => { browser = await launchBrowser(); });
after(async () => { await browser?.close(); });

test('Telegram settings: fields filled, trimmed values tested and saved, outcomes shown', async () => {
  const { page, context } = await openDashboard(browser, {
    answers: {
      get_telegram_settings: { token: '111:AAA', chat_id: '42' },
      test_telegram: { success: false, message: 'Chat ID tidak ditemukan.' },
      save_telegram: { success: false },
    },
  });
  await page.getByRole('button', { name: '⚙️ Pengaturan Telegram' }).click();
  await page.locator('#modal-telegram.open').waitFor();
  assert.equal(await page.locator('#tg-bot-token').inputValue(), '111:AAA');
  assert.equal(await page.locator('#tg-bot-token').getAttribute('type'), 'password');
  assert.equal(await page.locator('#tg-chat-id').inputValue(), '42');
  await page.locator('#tg-bot-token').fill('  222:BBB ');
  await page.locator('#tg-chat-id').fill(' 99 ');

  await page.getByRole('button', { name: '🔔 Test Koneksi' }).click();
  const status = page.locator('#tg-status-msg');
  await page.waitForFunction(() => document.getElementById('tg-status-msg').textContent === 'Chat ID tidak ditemukan.');
  assert.equal(await status.evaluate((el) => el.style.color), 'rgb(248, 113, 113)');

  await page.getByRole('button', { name: '💾 Simpan Pengaturan' }).click();
  assert.deepEqual(await shownAlert(page), { title: '⚠️ Gagal', message: 'Gagal menyimpan pengaturan.' });
  assert.ok(await isOpen(page, 'modal-telegram'), 'a failed save keeps the dialog');
  await page.locator('#btn-alert-ok').click();

  await setAnswer(page, 'save_telegram', { success: true, message: 'ok' });
  await page.getByRole('button', { name: '💾 Simpan Pengaturan' }).click();
  assert.deepEqual(await shownAlert(page), { title: '⚠️ Tersimpan', message: 'Pengaturan Telegram berhasil disimpan dengan enkripsi DPAPI.' });
  assert.equal(await isOpen(page, 'modal-telegram'), false);
  assert.deepEqual(await bridgeCalls(page, 'test_telegram'), [['222:BBB', '99']]);
  assert.deepEqual(await bridgeCalls(page, 'save_telegram'), [['222:BBB', '99'], ['222:BBB', '99']]);
  await context.close();
});

test('templates, output folder, support chat and the PDF guide call their methods', async () => {
  const { page, context } = await openDashboard(browser, {
    answers: {
      download_template: { success: true, message: 'Template disimpan di Downloads.' },
      open_pdf_guide: { success: false, message: 'File panduan tidak ditemukan.' },
    },
  });
  await page.getByRole('button', { name: '📥 Unduh Template Excel' }).click();
  await page.getByRole('button', { name: '📑 Template Kredit Dokumen Lain (.xlsx)' }).click();
  assert.deepEqual(await shownAlert(page), { title: '⚠️ Berhasil', message: 'Template disimpan di Downloads.' });
  assert.equal(await isOpen(page, 'modal-template'), false);
  await page.locator('#btn-alert-ok').click();

  await page.getByRole('button', { name: '📁 Buka Folder Hasil Download' }).click();
  await page.getByRole('button', { name: '💬 CS WhatsApp' }).click();
  await page.getByRole('button', { name: '📖 Panduan & Info Update' }).click();
  await page.getByRole('button', { name: '📄 Buka PDF Panduan Lengkap' }).click();
  assert.deepEqual(await shownAlert(page), { title: '⚠️ Info Panduan', message: 'File panduan tidak ditemukan.' });
  assert.ok(await isOpen(page, 'modal-guide'), 'the alert lies above the guide');
  const layers = await page.evaluate(() => ['modal-alert', 'modal-guide'].map((id) => Number(getComputedStyle(document.getElementById(id)).zIndex)));
  assert.ok(layers[0] > layers[1]);

  const calls = (await bridgeCalls(page)).map((c) => [c.method, ...c.args]).filter(([m]) => m !== 'init_app');
  assert.deepEqual(calls, [['download_template', 'doklain'], ['open_output_folder'], ['open_whatsapp'], ['open_pdf_guide']]);
  await context.close();
});

test('a failed native dialog call leaves the page unchanged', async () => {
  const { page, context } = await openDashboard(browser, { answers: { pick_excel_file: { __reject: 'dialog failed' } } });
  await page.locator('#btn-pick-faktur').click();
  await answersHandled(page, 'pick_excel_file');
  assert.equal(await isOpen(page, 'modal-alert'), false);
  assert.equal(await page.locator('#file-faktur-name').textContent(), 'Belum ada file dipilih');
  await context.close();
});

test('a folder or support chat that cannot be opened says so in the alert', async () => {
  const cases = [
    ['📁 Buka Folder Hasil Download', 'open_output_folder', 'Folder hasil tidak dapat dibuka: /home/u/Downloads/Hasil'],
    ['💬 CS WhatsApp', 'open_whatsapp', 'Chat CS WhatsApp tidak dapat dibuka: https://chat.example/62811?text=Halo'],
  ];
  for (const [button, method, message] of cases) {
    const { page, context } = await openDashboard(browser, { answers: { [method]: { success: false, message } } });
    await page.getByRole('button', { name: button }).click();
    assert.deepEqual(await shownAlert(page), { title: '⚠️ Gagal', message }, method);
    await context.close();
  }
});
