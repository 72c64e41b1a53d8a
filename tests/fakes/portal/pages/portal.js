// Shared script of the fake portal's pages: builders for the component markup the
// real portal renders (PrimeNG 15.2 class names and structure), and the report
// channel to the harness. Pages call window.Portal.*; they add their own logic.
(function () {
  'use strict';

  const state = window.PORTAL_STATE || {};

  // Synchronous, so that an event is recorded before the browser command that
  // caused it returns to the test.
  function log(type, data) {
    const event = Object.assign({ type: type, page: location.pathname }, data || {});
    try {
      const xhr = new XMLHttpRequest();
      xhr.open('POST', '/__fake/event', false);
      xhr.setRequestHeader('Content-Type', 'application/json');
      xhr.send(JSON.stringify(event));
    } catch (e) { /* the harness is gone; the page goes on */ }
  }

  function el(tag, attrs, children) {
    const node = document.createElement(tag);
    for (const [key, value] of Object.entries(attrs || {})) {
      if (value === undefined || value === null || value === false) continue;
      if (key === 'class') node.className = value;
      else if (key === 'text') node.textContent = value;
      else if (key.startsWith('on')) node.addEventListener(key.slice(2), value);
      else node.setAttribute(key, value === true ? '' : value);
    }
    for (const child of [].concat(children || [])) {
      if (child === null || child === undefined) continue;
      node.appendChild(typeof child === 'string' ? document.createTextNode(child) : child);
    }
    return node;
  }

  function icon(name, extra) {
    return el('span', { class: ((extra ? extra + ' ' : '') + 'pi ' + name).trim(), 'aria-hidden': 'true' });
  }

  // <button class="p-button"><span class="p-button-icon pi pi-x"></span><span class="p-button-label">..</span></button>
  function button(label, iconName, attrs) {
    const a = Object.assign({ type: 'button', class: 'p-element p-button p-component' }, attrs || {});
    if (a.disabled) a.class += ' p-disabled';
    return el('button', a, [
      iconName ? icon(iconName, 'p-button-icon' + (label ? ' p-button-icon-left' : '')) : null,
      label ? el('span', { class: 'p-button-label', text: label }) : el('span', { class: 'p-button-label', text: '\u00a0' }),
    ]);
  }

  // Only one overlay panel is open at a time; a click elsewhere closes it.
  let openPanel = null;
  function closePanel() {
    if (openPanel) { openPanel.panel.remove(); openPanel.onClose && openPanel.onClose(); openPanel = null; }
  }
  document.addEventListener('click', function (e) {
    if (!openPanel) return;
    if (openPanel.panel.contains(e.target) || openPanel.owner.contains(e.target)) return;
    closePanel();
  }, true);

  function openPanelBelow(owner, panel, onClose) {
    closePanel();
    const r = owner.getBoundingClientRect();
    panel.style.left = (r.left + window.scrollX) + 'px';
    panel.style.top = (r.bottom + window.scrollY) + 'px';
    document.body.appendChild(panel);  // appended to body, as the portal's overlays are
    openPanel = { owner: owner, panel: panel, onClose: onClose };
  }

  // <p-dropdown id=..><div class="p-dropdown p-component"><div class="p-hidden-accessible">
  // <input placeholder=..></div><span class="p-dropdown-label">..</span>
  // <div class="p-dropdown-trigger"><span class="p-dropdown-trigger-icon pi pi-chevron-down"></span></div></div></p-dropdown>
  function dropdown(opts) {
    const o = Object.assign({ placeholder: 'Pilih', options: [], value: null }, opts);
    let value = o.value;
    const label = el('span', { class: 'p-element p-dropdown-label p-inputtext' + (value === null ? ' p-placeholder' : ''),
      text: value === null ? o.placeholder : value });
    const input = el('input', { type: 'text', readonly: true, role: 'combobox', placeholder: o.placeholder,
      'aria-haspopup': 'listbox' });
    const box = el('div', { class: 'p-dropdown p-component' }, [
      el('div', { class: 'p-hidden-accessible' }, input), label,
      el('div', { class: 'p-dropdown-trigger', role: 'button' }, icon('pi-chevron-down', 'p-dropdown-trigger-icon')),
    ]);
    const host = el('p-dropdown', { id: o.id, class: 'p-element p-inputwrapper' }, box);
    function select(option) {
      value = option;
      label.textContent = option;
      label.classList.remove('p-placeholder');
      host.classList.add('p-inputwrapper-filled');
      closePanel();
      log('select', { widget: 'dropdown', id: o.id || null, value: option });
      o.onChange && o.onChange(option);
    }
    box.addEventListener('click', function () {
      if (openPanel && openPanel.owner === box) { closePanel(); return; }
      const items = o.options.map(function (option) {
        return el('li', { class: 'p-ripple p-element p-dropdown-item' + (option === value ? ' p-highlight' : ''),
          role: 'option', 'aria-label': option, onclick: function (e) { e.stopPropagation(); select(option); } },
          el('span', { text: option }));
      });
      const panel = el('div', { class: 'p-dropdown-panel p-component' },
        el('div', { class: 'p-dropdown-items-wrapper' }, el('ul', { class: 'p-dropdown-items', role: 'listbox' }, items)));
      box.classList.add('p-dropdown-open');
      openPanelBelow(box, panel, function () { box.classList.remove('p-dropdown-open'); });
    });
    host.portalValue = function () { return value; };
    return host;
  }

  // <p-multiselect id=..><div class="p-multiselect p-component"><div class="p-hidden-accessible"><input ..></div>
  // <div class="p-multiselect-label-container"><div class="p-multiselect-label">..</div></div>
  // <div class="p-multiselect-trigger"><span class="p-multiselect-trigger-icon pi pi-chevron-down"></span></div></div>
  function multiselect(opts) {
    const o = Object.assign({ placeholder: 'Pilih', options: [], value: [], selectionLimit: null }, opts);
    const value = o.value.slice();
    const label = el('div', { class: 'p-multiselect-label' });
    function paint() {
      label.textContent = value.length ? value.join(', ') : o.placeholder;
      label.classList.toggle('p-placeholder', !value.length);
    }
    paint();
    const box = el('div', { class: 'p-multiselect p-component' }, [
      el('div', { class: 'p-hidden-accessible' }, el('input', { type: 'text', readonly: true, placeholder: o.placeholder })),
      el('div', { class: 'p-multiselect-label-container' }, label),
      el('div', { class: 'p-multiselect-trigger' }, icon('pi-chevron-down', 'p-multiselect-trigger-icon')),
    ]);
    const host = el('p-multiselect', { id: o.id, class: 'p-element p-inputwrapper' }, box);
    function toggle(option, item) {
      const at = value.indexOf(option);
      if (at >= 0) value.splice(at, 1);
      else if (o.selectionLimit && value.length >= o.selectionLimit) return;
      else value.push(option);
      const ticked = value.indexOf(option) >= 0;
      item.classList.toggle('p-highlight', ticked);
      item.querySelector('.p-checkbox-box').classList.toggle('p-highlight', ticked);
      paint();
      log('select', { widget: 'multiselect', id: o.id || null, value: value.slice() });
      o.onChange && o.onChange(value.slice());
    }
    box.addEventListener('click', function () {
      if (openPanel && openPanel.owner === box) { closePanel(); return; }
      const items = o.options.map(function (option) {
        const ticked = value.indexOf(option) >= 0;
        const item = el('li', { class: 'p-ripple p-element p-multiselect-item' + (ticked ? ' p-highlight' : ''),
          role: 'option', 'aria-label': option }, [
          el('div', { class: 'p-checkbox p-component' },
            el('div', { class: 'p-checkbox-box' + (ticked ? ' p-highlight' : '') }, icon('pi-check', 'p-checkbox-icon'))),
          el('span', { text: option }),
        ]);
        item.addEventListener('click', function (e) { e.stopPropagation(); toggle(option, item); });
        return item;
      });
      const panel = el('div', { class: 'p-multiselect-panel p-component' },
        el('div', { class: 'p-multiselect-items-wrapper' }, el('ul', { class: 'p-multiselect-items', role: 'listbox' }, items)));
      openPanelBelow(box, panel);
    });
    host.portalValue = function () { return value.slice(); };
    return host;
  }

  // <div class="p-checkbox p-component"><div class="p-hidden-accessible"><input type="checkbox"></div>
  // <div class="p-checkbox-box [p-highlight] [p-disabled]"><span class="p-checkbox-icon pi pi-check"></span></div></div>
  function checkbox(opts) {
    const o = Object.assign({ checked: false, disabled: false }, opts);
    let checked = o.checked;
    const input = el('input', { type: 'checkbox', disabled: o.disabled });
    const boxEl = el('div', { class: 'p-checkbox-box' + (o.disabled ? ' p-disabled' : '') });
    const root = el('div', { id: o.id, class: 'p-checkbox p-component' + (o.disabled ? ' p-checkbox-disabled' : '') },
      [el('div', { class: 'p-hidden-accessible' }, input), boxEl]);
    function paint() {
      boxEl.classList.toggle('p-highlight', checked);
      root.classList.toggle('p-checkbox-checked', checked);
      input.checked = checked;
      boxEl.replaceChildren(checked ? icon('pi-check', 'p-checkbox-icon') : '');
    }
    paint();
    boxEl.addEventListener('click', function () {
      if (o.disabled) return;
      checked = !checked;
      paint();
      o.onChange && o.onChange(checked);
    });
    root.portalSet = function (v) { checked = !!v; paint(); };
    root.portalChecked = function () { return checked; };
    return root;
  }

  // A data table with loading overlay, header select-all check box, no-data row and
  // paginator. opts: columns, rows (arrays of cell texts), pageSize, loadingMs,
  // overlayStays, noDataText, headerCheckbox {disabled, hidden}, actions(row, index)
  // -> extra cell content, onPage(page).
  function table(opts) {
    const o = Object.assign({ columns: [], rows: [], pageSize: 10, loadingMs: 0, overlayStays: false,
      noDataText: 'Tidak ada data', headerCheckbox: {} }, opts);
    let page = 0;
    const selected = new Set();
    const root = el('div', { class: 'p-datatable p-component p-datatable-gridlines' });
    const host = el('p-table', { class: 'p-element' }, root);
    const tbody = el('tbody', { class: 'p-element p-datatable-tbody' });
    const paginator = el('div', { class: 'p-paginator p-component' });
    const pages = function () { return Math.max(1, Math.ceil(o.rows.length / o.pageSize)); };

    const hc = o.headerCheckbox || {};
    const header = checkbox({ disabled: !!hc.disabled, onChange: function (on) {
      const first = page * o.pageSize;
      for (let i = first; i < Math.min(first + o.pageSize, o.rows.length); i++) on ? selected.add(i) : selected.delete(i);
      log('select-all', { checked: on });
      renderRows();
    } });
    const headerCell = el('th', { class: 'p-selection-column', style: 'width: 3rem' },
      el('p-tableheadercheckbox', { class: 'p-element' + (hc.hidden ? ' p-hidden' : '') }, header));
    const thead = el('thead', { class: 'p-datatable-thead' }, el('tr', {},
      [headerCell].concat(o.columns.map(function (c) { return el('th', { text: c }); }),
        o.actions ? [el('th', { text: 'Aksi' })] : [])));
    root.appendChild(el('div', { class: 'p-datatable-wrapper' },
      el('table', { class: 'p-datatable-table', role: 'table' }, [thead, tbody])));
    root.appendChild(paginator);

    function renderRows() {
      tbody.replaceChildren();
      const first = page * o.pageSize;
      const shown = o.rows.slice(first, first + o.pageSize);
      if (!shown.length) {
        tbody.appendChild(el('tr', { class: 'p-datatable-emptymessage' },
          el('td', { colspan: String(o.columns.length + 2), text: o.noDataText })));
      }
      shown.forEach(function (row, k) {
        const index = first + k;
        const rowBox = checkbox({ checked: selected.has(index), onChange: function (on) {
          on ? selected.add(index) : selected.delete(index);
          header.portalSet(false);
        } });
        const cells = [el('td', {}, el('p-tablecheckbox', { class: 'p-element' }, rowBox))]
          .concat(row.map(function (v) { return el('td', { text: String(v) }); }));
        if (o.actions) cells.push(el('td', {}, o.actions(row, index)));
        tbody.appendChild(el('tr', { class: 'p-selectable-row' + (selected.has(index) ? ' p-highlight' : '') }, cells));
      });
      renderPaginator();
    }

    function pagerButton(cls, iconName, enabled, target) {
      const b = el('button', { type: 'button', class: 'p-ripple p-element ' + cls + ' p-paginator-element p-link' +
        (enabled ? '' : ' p-disabled'), disabled: !enabled }, icon(iconName, cls + '-icon'));
      b.addEventListener('click', function () { if (enabled) goTo(target); });
      return b;
    }

    function renderPaginator() {
      const last = pages() - 1;
      const numbers = el('span', { class: 'p-paginator-pages' });
      for (let p = 0; p <= last; p++) {
        const b = el('button', { type: 'button', class: 'p-ripple p-element p-paginator-page p-paginator-element p-link' +
          (p === page ? ' p-highlight' : ''), text: String(p + 1) });
        b.addEventListener('click', (function (t) { return function () { goTo(t); }; })(p));
        numbers.appendChild(b);
      }
      paginator.replaceChildren(
        pagerButton('p-paginator-first', 'pi-angle-double-left', page > 0, 0),
        pagerButton('p-paginator-prev', 'pi-angle-left', page > 0, page - 1),
        numbers,
        pagerButton('p-paginator-next', 'pi-angle-right', page < last, page + 1),
        pagerButton('p-paginator-last', 'pi-angle-double-right', page < last, last));
    }

    // Shows the loading overlay for loadingMs, then the rows.
    function load(then) {
      tbody.replaceChildren();
      const overlay = el('div', { class: 'p-datatable-loading-overlay p-component-overlay' },
        icon('pi-spinner', 'p-datatable-loading-icon pi-spin'));
      root.insertBefore(overlay, root.firstChild);
      if (o.overlayStays) return;
      setTimeout(function () { overlay.remove(); renderRows(); then && then(); }, o.loadingMs);
    }

    function goTo(p) {
      page = p;
      header.portalSet(false);
      log('page', { page: p + 1 });
      o.onPage && o.onPage(p + 1);
      load();
    }

    host.portalReload = function (rows) { if (rows) o.rows = rows; page = 0; selected.clear(); header.portalSet(false); load(); };
    host.portalSelected = function () { return Array.from(selected).map(function (i) { return o.rows[i]; }); };
    host.portalPage = function () { return page + 1; };
    if (o.loadingMs > 0 || o.overlayStays) load(); else renderRows();
    return host;
  }

  // A modal dialog appended to body: <div class="p-dialog-mask p-component-overlay">
  // <div class="p-dialog"> header, message, buttons. buttons: [{label, hidden, icon}];
  // each click is logged as "dialog" and closes the dialog unless keepOpen.
  function dialog(opts) {
    const o = Object.assign({ header: '', message: '', buttons: [] }, opts);
    const mask = el('div', { class: 'p-dialog-mask p-component-overlay p-component-overlay-enter' });
    const footer = el('div', { class: 'p-dialog-footer' });
    o.buttons.forEach(function (b) {
      const node = button(b.label, b.icon || null, { style: b.hidden ? 'display: none' : null });
      node.addEventListener('click', function () {
        log('dialog', { header: o.header, button: b.label });
        if (!b.keepOpen) mask.remove();
        o.onButton && o.onButton(b.label);
      });
      footer.appendChild(node);
    });
    mask.appendChild(el('div', { class: 'p-dialog p-component', role: 'dialog' }, [
      el('div', { class: 'p-dialog-header' }, el('span', { class: 'p-dialog-title', text: o.header })),
      el('div', { class: 'p-dialog-content' }, el('span', { class: 'p-confirm-dialog-message', text: o.message })),
      footer]));
    document.body.appendChild(mask);
    return mask;
  }

  function after(ms, fn) { if (ms === null || ms === undefined) return; setTimeout(fn, ms); }

  // Every click and every value event the page sees reaches the harness's log.
  function describe(node) {
    const target = node.closest('button, li, a, input, .p-checkbox-box, [id]') || node;
    return { tag: target.tagName.toLowerCase(), id: target.id || null,
      text: (target.innerText || target.value || '').trim().slice(0, 200), classes: target.className || '' };
  }
  document.addEventListener('click', function (e) { log('click', describe(e.target)); }, true);
  ['input', 'change', 'blur', 'focus'].forEach(function (name) {
    document.addEventListener(name, function (e) {
      const t = e.target;
      if (!t || !/^(INPUT|TEXTAREA|SELECT)$/.test(t.tagName || '')) return;
      log(name, { id: t.id || null, value: t.value, trusted: e.isTrusted });
    }, true);
  });

  document.addEventListener('DOMContentLoaded', function () { log('load', { search: location.search }); });

  window.Portal = { state: state, log: log, el: el, icon: icon, button: button, dropdown: dropdown,
    multiselect: multiselect, checkbox: checkbox, table: table, dialog: dialog, closePanel: closePanel, after: after };
})();
