// Opens the shipped front-end document in a real Chromium with a stub bridge.
// The stub answers every bridge method from a table and records each call.
import { chromium } from 'playwright-core';
import { readFileSync, mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const documentPath = path.resolve(here, '../../../src/web_ui/index.html');

export const VERSION = '26.12.2';
// Not the shipped default, so a page that names its own host shows.
export const SERVICE_DOMAIN = 'publisher.example.test';
// A 1x1 PNG, enough for the logo slots.
export const LOGO_URI = 'data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==';

export const STANDBY_STATE = {
  file_faktur_name: '', file_dok_name: '', progress_text: '', is_running: false,
  app_version: VERSION, update_info: { available: false, current_version: VERSION, latest_version: VERSION, mandatory: false },
};

export const DEFAULT_ANSWERS = {
  init_app: { version: VERSION, theme: 'Dark', logo_data_uri: LOGO_URI },
  toggle_theme: 'Light',
  prepare_mission: { allowed: true, mode: 'period', state: STANDBY_STATE },
  execute_period_mission: { started: true, state: STANDBY_STATE },
  execute_credit_mission: { started: true, state: STANDBY_STATE },
  check_for_update: { success: true, available: false, current_version: VERSION, latest_version: VERSION },
  start_auto_update: { success: true, started: true, latest_version: '26.12.3' },
};

function launchArgs() {
  const args = ['--disable-background-networking', '--disable-component-update', '--no-first-run',
    '--disable-sync', '--disable-quic'];
  if (typeof process.getuid === 'function' && process.getuid() === 0) args.push('--no-sandbox');
  return args;
}

export async function launchBrowser() {
  return chromium.launch({ executablePath: process.env.PELLUM_CHROMIUM || '/usr/bin/chromium', args: launchArgs() });
}

function documentFile(logoUri) {
  const html = readFileSync(documentPath, 'utf8')
    .replaceAll('__DRAVO_LOGO_URI__', logoUri)
    .replaceAll('__DRAVO_APP_VERSION__', VERSION)
    .replaceAll('__DRAVO_SERVICE_DOMAIN__', SERVICE_DOMAIN);
  const folder = mkdtempSync(path.join(tmpdir(), 'pellum-web-'));
  const file = path.join(folder, 'index.html');
  writeFileSync(file, html);
  return file;
}

// Installed before the document's own script: defines the bridge either at once
// (bridgeTiming "early") or after the document loaded and then raises the
// ready event ("event"), or never ("none").
function installStubBridge({ answers, bridgeTiming }) {
  window.__bridgeCalls = [];
  window.__answers = answers;
  const api = new Proxy({}, {
    get(_target, method) {
      if (typeof method !== 'string' || method === 'then') return undefined;
      return (...args) => {
        const call = { method, args, handled: false };
        window.__bridgeCalls.push(call);
        const answer = window.__answers[method];
        let result;
        if (answer && typeof answer === 'object' && '__reject' in answer) {
          result = Promise.reject(new Error(answer.__reject));
        } else if (answer && typeof answer === 'object' && '__byFirstArg' in answer) {
          result = Promise.resolve(structuredClone(answer.__byFirstArg[args[0]]));
        } else {
          result = Promise.resolve(answer === undefined ? null : structuredClone(answer));
        }
        // The page's own handlers of the answer run as microtasks; a task after
        // them marks the call as handled.
        const handled = () => setTimeout(() => { call.handled = true; }, 0);
        result.then(handled, handled);
        return result;
      };
    },
  });
  if (bridgeTiming === 'early') {
    window.PellumDesktopAPI = api;
  } else if (bridgeTiming === 'event') {
    window.addEventListener('DOMContentLoaded', () => {
      setTimeout(() => {
        window.PellumDesktopAPI = api;
        window.dispatchEvent(new Event('pellumready'));
      }, 30);
    });
  }
}

// Opens the dashboard and waits until the splash is gone, unless told not to.
export async function openDashboard(browser, options = {}) {
  const {
    answers = {}, bridgeTiming = 'event', logoUri = LOGO_URI, waitForDashboard = true,
    beforeLoad, viewport = { width: 1280, height: 800 },
  } = options;
  const context = await browser.newContext({ viewport });
  const page = await context.newPage();
  const outsideRequests = [];
  await context.route((url) => !url.protocol.startsWith('file') && !url.protocol.startsWith('data'), (route) => {
    outsideRequests.push(route.request().url());
    return route.abort();
  });
  await page.addInitScript(installStubBridge, { answers: { ...DEFAULT_ANSWERS, ...answers }, bridgeTiming });
  if (beforeLoad) await beforeLoad(page);
  await page.goto('file://' + documentFile(logoUri));
  if (waitForDashboard) await page.locator('#splash-screen').waitFor({ state: 'hidden', timeout: 10000 });
  return { page, context, outsideRequests };
}

export async function bridgeCalls(page, method) {
  const calls = await page.evaluate(() => window.__bridgeCalls);
  return method ? calls.filter((c) => c.method === method).map((c) => c.args) : calls;
}

// Waits until the page has handled the answer of every call of `method` so far.
export async function answersHandled(page, method) {
  await page.waitForFunction((m) => {
    const calls = window.__bridgeCalls.filter((c) => c.method === m);
    return calls.length > 0 && calls.every((c) => c.handled);
  }, method, { timeout: 5000 });
}

export async function setAnswer(page, method, answer) {
  await page.evaluate(([m, a]) => { window.__answers[m] = a; }, [method, answer]);
}

// Waits for the alert dialog and gives its title line and message.
export async function shownAlert(page) {
  await page.locator('#modal-alert.open').waitFor({ timeout: 5000 });
  return {
    title: await page.locator('#alert-modal-title').textContent(),
    message: await page.locator('#alert-modal-message').textContent(),
  };
}

export async function isOpen(page, id) {
  return page.locator('#' + id).evaluate((el) => el.classList.contains('open'));
}
