// The two crediting lists of the fake portal (input tax, special input tax): the
// filters of the page, a search that shows the matching rows of
// state[<key>].data, an edit button per row that opens the detail form at
// ?detail=<number>, and on the form the target year and period with the credit
// and un-credit buttons, each asking for confirmation and then showing a notice.
// Each data row: {number, seller, period, year, status (default "APPROVED")}.
// state[<key>]: data, detail_blank (numbers whose form keeps its number field
// empty), fill_after_ms (when the form's number appears, default 300),
// ignore_number_filter (the search shows every row whatever the number filter says),
// no_action_buttons (the form offers neither credit nor un-credit), refuse (numbers
// whose action the portal answers with a "Gagal" notice), period_clicks_lost (how
// many clicks on a period option do nothing). Every action first requests
// /fake/credit/<number>: a failing answer (state faults) shows no notice at all.
// The number filter, like the portal's, ignores letter case and separators.
(function () {
  'use strict';
  const el = Portal.el, log = Portal.log;
  const months = ['Januari', 'Februari', 'Maret', 'April', 'Mei', 'Juni', 'Juli', 'Agustus', 'September',
    'Oktober', 'November', 'Desember'];

  function textFilter(id, placeholder) {
    const input = el('input', { type: 'text', class: 'p-inputtext p-component', placeholder: placeholder });
    const host = el('span', { id: id, class: 'p-element p-inputwrapper' }, input);
    host.portalValue = function () { return input.value; };
    return host;
  }

  function invoiceFilters(cfg) {
    const number = textFilter('filterTaxInvoiceNumber', 'Nomor Faktur');
    const year = textFilter('filterTaxInvoiceYear', 'Tahun');
    const status = Portal.dropdown({ id: 'filterTaxInvoiceStatus', placeholder: 'Pilih Status',
      options: ['CREATED', 'APPROVED', 'REJECTED'] });
    const period = Filters.multiselectColumnFilter({ id: 'filterTaxInvoicePeriod', options: months, selectionLimit: 2,
      clicksLost: cfg.period_clicks_lost });
    const periodValue = period.querySelector('p-multiselect');
    return { cells: [number, year, status, period], read: function () {
      return { number: number.portalValue(), year: year.portalValue(), status: status.portalValue(),
        period: periodValue.portalValue() };
    } };
  }

  function documentFilters(cfg) {
    const number = textFilter('filterDocumentNumber', 'Nomor Dokumen');
    const year = textFilter('filterYear', 'Tahun');
    const period = Filters.dropdownColumnFilter({ id: 'filterPeriod', options: months, clicksLost: cfg.period_clicks_lost });
    const status = textFilter('filterSDInvoiceStatus', 'Status');
    return { cells: [number, year, period, status], read: function () {
      const p = period.portalValue();
      return { number: number.portalValue(), year: year.portalValue(), status: status.portalValue() || null,
        period: p === null ? [] : [p] };
    } };
  }

  function key(number) { return number.toLowerCase().replace(/[\s.\-\/]/g, ''); }

  function matches(cfg, row, f) {
    if (f.number && !cfg.ignore_number_filter && key(row.number).indexOf(key(f.number)) < 0) return false;
    if (f.year && row.year !== f.year) return false;
    if (f.period.length && f.period.indexOf(row.period) < 0) return false;
    if (f.status && (row.status || 'APPROVED') !== f.status) return false;
    return true;
  }

  function showList(cfg, page) {
    const filters = page.kind === 'invoice' ? invoiceFilters(cfg) : documentFilters(cfg);
    const search = Portal.button(null, 'pi-search');
    const headRow = el('tr', {}, filters.cells.concat([search]).map(function (c) { return el('th', {}, c); }));
    document.getElementById('filters').replaceChildren(
      el('table', { class: 'p-datatable-table' }, el('thead', { class: 'p-datatable-thead' }, headRow)));
    const data = cfg.data || [];
    function render(rows) {
      document.getElementById('table').replaceChildren(Portal.table({
        columns: ['Nomor', 'Nama Penjual', 'Masa', 'Tahun', 'Status'],
        rows: rows.map(function (r) { return [r.number, r.seller || '', r.period, r.year, r.status || 'APPROVED']; }),
        actions: function (cells, index) {
          const b = Portal.button(null, 'pi-pencil', { class: 'p-element p-button p-button-rounded p-button-text p-component' });
          b.addEventListener('click', function () {
            log('edit', { number: rows[index].number });
            location.href = location.pathname + '?detail=' + encodeURIComponent(rows[index].number);
          });
          return b;
        },
      }));
    }
    search.addEventListener('click', function () {
      const f = filters.read();
      log('search', f);
      render(data.filter(function (r) { return matches(cfg, r, f); }));
    });
    render([]);
  }

  function showDetail(cfg, page, number) {
    const row = (cfg.data || []).find(function (r) { return r.number === number; }) || { period: null, year: '' };
    const field = el('input', { id: page.detailFieldId, type: 'text', class: 'p-inputtext p-component', readonly: true });
    if ((cfg.detail_blank || []).indexOf(number) < 0)
      Portal.after(cfg.fill_after_ms === undefined ? 300 : cfg.fill_after_ms, function () { field.value = number; });
    const year = el('input', { type: 'text', class: 'p-inputtext p-component', value: row.year });
    const period = Portal.dropdown({ options: months, value: row.period, placeholder: 'Pilih Masa' });
    function action(label, aria, name) {
      const b = Portal.button(label, null, { 'aria-label': aria });
      b.addEventListener('click', function () {
        Portal.dialog({ header: 'Konfirmasi', message: 'Apakah Anda yakin?', buttons: [{ label: 'Ya' }, { label: 'Batal' }],
          onButton: function (answer) {
            if (answer !== 'Ya') return;
            const record = { number: field.value, action: name, masa: period.portalValue(), tahun: year.value };
            fetch('/fake/credit/' + encodeURIComponent(number)).then(function (r) {
              if (!r.ok) { log('credit_failed', record); return; }
              if ((cfg.refuse || []).indexOf(number) >= 0) {
                log('refused', record);
                Portal.dialog({ header: 'Gagal', message: 'Gagal menyimpan: faktur sudah dikreditkan', buttons: [{ label: 'OK' }] });
                return;
              }
              log('credit', record);
              Portal.dialog({ header: 'Berhasil', message: 'Data berhasil disimpan', buttons: [{ label: 'OK' }] });
            });
          } });
      });
      return b;
    }
    document.getElementById('detail').replaceChildren(
      el('div', {}, [el('label', { text: 'Nomor' }), field]),
      el('div', {}, [el('label', { text: page.labelTahun }), year]),
      el('div', {}, [el('label', { text: page.labelMasa }), period]),
      el('div', {}, cfg.no_action_buttons ? [] :
        [action('Kredit', 'Credit', 'credit'), action('Tidak Dikreditkan', 'Uncredit', 'uncredit')]));
  }

  // page: {key, kind: 'invoice'|'document', detailFieldId, labelTahun, labelMasa}
  function mount(page) {
    const cfg = Portal.state[page.key] || {};
    const number = new URLSearchParams(location.search).get('detail');
    if (number === null) showList(cfg, page); else showDetail(cfg, page, number);
  }

  window.CreditList = { mount: mount };
})();
