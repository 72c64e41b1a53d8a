// The pre-populated other-documents list of the fake portal (state.prepop): a table
// whose rows come from state.prepop.data[year][period label] once the status is
// APPROVED and refresh is pressed, an Excel export of the shown page and a PDF
// button per row.
//   state.prepop.page_size   rows per page (default 2)
//   state.prepop.next_never_disables  Next stays enabled (and does nothing) on the last page
//   Each export is logged with its period|page key, the rows ticked and the overlay panels open.
//   state.prepop.exports     {"<period label>|<page>": base64 of the .xlsx}; the
//                            export of that page downloads it as
//                            "prepop_<n>.xlsx"; a page without one gives no file
//   state.prepop.total_ahead       the paginator counts one page more than its rows fill
//   state.prepop.slow_page_ms      the first page change after each refresh takes this long
//   state.prepop.export_delay_ms   an export's file is sent this long after its click
//   state.prepop.months            the months the period filter offers (default all twelve)
//   An empty period lists every row of the year, as the portal's unfiltered list does.
//   row: {cells: [texts], pdf: "<served name>"} (no pdf: no button)
(function () {
  'use strict';
  const cfg = Portal.state.prepop || {};
  let exports = 0;

  function download(name, base64) {
    const bytes = Uint8Array.from(atob(base64), function (c) { return c.charCodeAt(0); });
    const url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    const a = Portal.el('a', { href: url, download: name, style: 'display: none' });
    document.body.appendChild(a);
    a.click();
    a.remove();
  }

  function pdfButton(row) {
    if (!row.pdf) return null;
    const b = Portal.button(null, 'pi-file-pdf', { class: 'p-element p-button p-button-rounded p-button-text p-component' });
    b.addEventListener('click', function () {
      Portal.log('pdf', { file: row.pdf });
      const a = Portal.el('a', { href: '/__fake/files/' + encodeURIComponent(row.pdf), style: 'display: none' });
      document.body.appendChild(a);
      a.click();
      a.remove();
    });
    return b;
  }

  // columns: header texts; label(): the current period label.
  function list(opts) {
    let grid = null, label = '', slowOnce = 50;
    const slot = Portal.el('div', { id: 'table' });
    const exportButton = Portal.button(null, 'pi-file-excel');
    exportButton.addEventListener('click', function () {
      const page = grid ? grid.portalPage() : 1;
      const key = label + '|' + page;
      const selected = grid ? grid.portalSelected().length : 0;
      const panels = document.querySelectorAll('.p-dropdown-panel, .p-multiselect-panel').length;
      Portal.log('export', { key: key, selected: selected, panels: panels });
      if (!cfg.exports || !cfg.exports[key]) return;
      const name = 'prepop_' + (++exports) + '.xlsx';
      setTimeout(function () { download(name, cfg.exports[key]); }, cfg.export_delay_ms || 0);
    });

    function show(rows) {
      grid = Portal.table({ columns: opts.columns, rows: rows.map(function (r) { return r.cells; }),
        pageSize: cfg.page_size || 2, loadingMs: 50, extraPages: cfg.total_ahead ? 1 : 0,
        pageLoadingMs: function () { const ms = slowOnce; slowOnce = 50; return ms; },
        actions: function (cells, index) { return pdfButton(rows[index]); } });
      // The portal renders its paginator inside a <p-paginator> element.
      const pager = grid.querySelector('.p-paginator');
      const host = Portal.el('p-paginator', { class: 'p-element' });
      pager.replaceWith(host);
      host.appendChild(pager);
      slot.replaceChildren(grid);
      if (cfg.next_never_disables) {
        // A paginator whose Next stays enabled on the last page, and then does nothing.
        const keepEnabled = function () {
          const next = grid.querySelector('.p-paginator-next');
          if (next && next.disabled) { next.disabled = false; next.classList.remove('p-disabled'); }
        };
        new MutationObserver(keepEnabled).observe(grid, { childList: true, subtree: true });
        keepEnabled();
      }
    }

    function refresh(filter) {
      label = filter.period;
      Portal.log('refresh', filter);
      const year = (cfg.data || {})[filter.year] || {};
      let rows = [];
      if (filter.approved && filter.period) rows = year[filter.period] || [];
      else if (filter.approved) Object.keys(year).forEach(function (k) { rows = rows.concat(year[k]); });
      slowOnce = cfg.slow_page_ms || 50;
      show(rows);
    }

    show([]);
    return { slot: slot, exportButton: exportButton, refresh: refresh };
  }

  window.Prepop = { list: list, months: cfg.months || ['Januari', 'Februari', 'Maret', 'April', 'Mei', 'Juni', 'Juli',
    'Agustus', 'September', 'Oktober', 'November', 'Desember'] };
})();
