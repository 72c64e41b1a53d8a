// Shared script of the fake withholding-slip lists (unified e-Bupot, 1721-A1, slips
// from other parties): a dropdown whose panel may hold a filter box, the rows' PDF
// buttons and the slip table. Builds on portal.js.
(function () {
  'use strict';
  const P = window.Portal;

  // Only one of these panels is open at a time; a click outside closes it.
  let open = null;
  function close() {
    if (open) { open.panel.remove(); open.box.classList.remove('p-dropdown-open'); open = null; }
  }
  document.addEventListener('click', function (e) {
    if (open && !open.panel.contains(e.target) && !open.host.contains(e.target)) close();
  }, true);

  // The portal's single-choice dropdown: <p-dropdown id><div class="p-dropdown"><div hidden input>
  // <span label><div trigger><span icon>. The click is taken on the host, so that a script click
  // on the element carrying the id opens it too. opts: id, placeholder, options, filter (a
  // filter box in the panel), triggerHidden, onChange(value).
  function dropdown(opts) {
    const o = Object.assign({ placeholder: 'Pilih', options: [], filter: false }, opts);
    let value = null;
    const label = P.el('span', { class: 'p-element p-dropdown-label p-inputtext p-placeholder', text: o.placeholder });
    const chevron = P.icon('pi-chevron-down', 'p-dropdown-trigger-icon');
    chevron.setAttribute('data-glyph', '\u25be');  // a visible icon, as the portal's icon font draws it
    const trigger = P.el('div', { class: 'p-dropdown-trigger', role: 'button',
      style: o.triggerHidden ? 'display: none' : null }, chevron);
    const box = P.el('div', { class: 'p-dropdown p-component' }, [
      P.el('div', { class: 'p-hidden-accessible' }, P.el('input', { type: 'text', readonly: true, role: 'combobox',
        placeholder: o.placeholder })), label, trigger]);
    const host = P.el('p-dropdown', { id: o.id, class: 'p-element p-inputwrapper' }, box);

    function select(option) {
      value = option;
      label.textContent = option;
      label.classList.remove('p-placeholder');
      close();
      P.log('select', { widget: 'dropdown', id: o.id || null, value: option });
      o.onChange && o.onChange(option);
    }
    function items(text) {
      const wanted = (text || '').toLowerCase();
      return o.options.filter(function (option) { return option.toLowerCase().indexOf(wanted) >= 0; })
        .map(function (option) {
          return P.el('li', { class: 'p-ripple p-element p-dropdown-item' + (option === value ? ' p-highlight' : ''),
            role: 'option', 'aria-label': option, onclick: function (e) { e.stopPropagation(); select(option); } },
            P.el('span', { text: option }));
        });
    }
    host.addEventListener('click', function (e) {
      if (open && open.panel.contains(e.target)) return;
      if (open && open.host === host) { close(); return; }
      close();
      const list = P.el('ul', { class: 'p-dropdown-items', role: 'listbox' }, items(''));
      const parts = [];
      if (o.filter) {
        const input = P.el('input', { type: 'text', class: 'p-dropdown-filter p-inputtext p-component' });
        input.addEventListener('input', function () { list.replaceChildren.apply(list, items(input.value)); });
        parts.push(P.el('div', { class: 'p-dropdown-header' },
          P.el('div', { class: 'p-dropdown-filter-container' }, input)));
      }
      parts.push(P.el('div', { class: 'p-dropdown-items-wrapper' }, list));
      const panel = P.el('div', { class: 'p-dropdown-panel p-component' }, parts);
      const r = box.getBoundingClientRect();
      panel.style.left = (r.left + window.scrollX) + 'px';
      panel.style.top = (r.bottom + window.scrollY) + 'px';
      document.body.appendChild(panel);
      box.classList.add('p-dropdown-open');
      open = { host: host, box: box, panel: panel };
      P.log('dropdown-open', { id: o.id || null });
    });
    host.portalValue = function () { return value; };
    return host;
  }

  const failedOnce = new Set();
  let lateButtons = [];  // filled in once another row's PDF is clicked

  // The row's PDF action. row: {cells, pdf: "<served name>", fail_first (the first click
  // starts no download), no_button (no action at all), icon_only (the icon without its button),
  // late_button (no button until another row's PDF has been clicked)}.
  function pdfAction(row) {
    if (row.no_button) return null;
    if (row.late_button) {
      const slot = P.el('span', { class: 'pdf-slot' });
      lateButtons.push(function () { slot.replaceChildren(pdfAction(Object.assign({}, row, { late_button: false }))); });
      return slot;
    }
    const start = function () {
      const due = lateButtons;
      lateButtons = [];
      due.forEach(function (show) { show(); });
      if (row.fail_first && !failedOnce.has(row.pdf)) {
        failedOnce.add(row.pdf);
        P.log('pdf-failed', { file: row.pdf });
        return;
      }
      P.log('pdf', { file: row.pdf });
      const a = P.el('a', { href: '/__fake/files/' + encodeURIComponent(row.pdf), style: 'display: none' });
      document.body.appendChild(a);
      a.click();
      a.remove();
    };
    const node = row.icon_only ? P.icon('pi-file-pdf')
      : P.button(null, 'pi-file-pdf', { class: 'p-element p-button p-button-rounded p-button-text p-component' });
    node.addEventListener('click', start);
    return node;
  }

  // The slip table into #table. cfg: page_size, loading_ms, next_never_disables.
  function table(cfg, columns, rows) {
    lateButtons = [];
    const node = P.table({ columns: columns, rows: rows.map(function (r) { return r.cells; }),
      pageSize: cfg.page_size || 10, loadingMs: cfg.loading_ms || 0,
      actions: function (cells, index) { return pdfAction(rows[index]); } });
    document.getElementById('table').replaceChildren(node);
    if (cfg.next_never_disables) {
      const keepEnabled = function () {
        const next = node.querySelector('.p-paginator-next');
        if (next && next.disabled) { next.disabled = false; next.classList.remove('p-disabled'); }
      };
      new MutationObserver(keepEnabled).observe(node, { childList: true, subtree: true });
      keepEnabled();
    }
    return node;
  }

  const months = ['Januari', 'Februari', 'Maret', 'April', 'Mei', 'Juni', 'Juli', 'Agustus',
    'September', 'Oktober', 'November', 'Desember'];

  // "Januari 2024" .. "Desember <last year>".
  function periodLabels(years) {
    const out = [];
    years.forEach(function (y) { months.forEach(function (m) { out.push(m + ' ' + y); }); });
    return out;
  }

  // Makes a script that reads which table page is shown fail, as a page whose script
  // breaks would, until the page is loaded again. The page's own code never asks this.
  function breakPageReading() {
    const original = document.querySelector.bind(document);
    document.querySelector = function (selector) {
      if (String(selector).indexOf('p-paginator-page') >= 0) throw new Error('page reading broken');
      return original(selector);
    };
    P.log('reading-broken');
  }

  window.SlipLists = { dropdown: dropdown, table: table, months: months, periodLabels: periodLabels,
    breakPageReading: breakPageReading };
})();
