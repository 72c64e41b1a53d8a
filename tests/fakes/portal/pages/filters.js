// Column filters of the fake portal's filter page, with the portal's markup:
//   <p-columnfilter class="p-element"><div class="p-column-filter p-column-filter-row">
//     <p-multiselect|p-dropdown ...>...</...>
//     <button class="p-column-filter-clear-button p-link [p-hidden-space]"><span class="pi pi-filter-slash"></span></button>
//   </div></p-columnfilter>
// The clear button carries p-hidden-space while the filter holds nothing.
(function () {
  'use strict';
  const el = Portal.el, icon = Portal.icon, log = Portal.log;

  let open = null;  // {owner, panel}
  function closePanel() { if (open) { open.panel.remove(); open = null; } }
  document.addEventListener('click', function (e) {
    if (open && !open.panel.contains(e.target) && !open.owner.contains(e.target)) closePanel();
  }, true);
  function openPanel(owner, panel) {
    closePanel();
    const r = owner.getBoundingClientRect();
    panel.style.left = (r.left + window.scrollX) + 'px';
    panel.style.top = (r.bottom + window.scrollY) + 'px';
    document.body.appendChild(panel);
    open = { owner: owner, panel: panel };
  }

  function clearButton(onClear) {
    const b = el('button', { type: 'button', class: 'p-column-filter-clear-button p-link' }, icon('pi-filter-slash'));
    b.addEventListener('click', function () { log('clear', { id: b.closest('[id]') && b.closest('[id]').id }); onClear(); });
    b.portalShow = function (shown) { b.classList.toggle('p-hidden-space', !shown); };
    return b;
  }

  // The multiselect carries the id; its clear button stands beside it.
  function multiselectColumnFilter(opts) {
    const value = (opts.value || []).slice();
    const label = el('div', { class: 'p-multiselect-label' });
    const box = el('div', { class: 'p-multiselect p-component' }, [
      el('div', { class: 'p-hidden-accessible' }, el('input', { type: 'text', readonly: true })),
      el('div', { class: 'p-multiselect-label-container' }, label),
      el('div', { class: 'p-multiselect-trigger' }, icon('pi-chevron-down', 'p-multiselect-trigger-icon')),
    ]);
    const host = el('p-multiselect', { id: opts.id, class: 'p-element p-inputwrapper' }, box);
    const clear = clearButton(function () { value.length = 0; paint(); report(); });
    function paint() {
      label.textContent = value.length ? value.join(', ') : 'Pilih';
      clear.portalShow(value.length > 0);
      if (open && open.owner === box) {
        open.panel.querySelectorAll('li').forEach(function (li) {
          const on = value.indexOf(li.getAttribute('aria-label')) >= 0;
          li.classList.toggle('p-highlight', on);
          li.querySelector('.p-checkbox-box').classList.toggle('p-highlight', on);
        });
      }
    }
    function report() { log('select', { widget: 'multiselect', id: opts.id, value: value.slice() }); }
    box.addEventListener('click', function () {
      if (open && open.owner === box) { closePanel(); return; }
      const items = opts.options.map(function (option) {
        const item = el('li', { class: 'p-ripple p-element p-multiselect-item', role: 'option', 'aria-label': option }, [
          el('div', { class: 'p-checkbox p-component' }, el('div', { class: 'p-checkbox-box' }, icon('pi-check', 'p-checkbox-icon'))),
          el('span', { text: option })]);
        item.addEventListener('click', function (e) {
          e.stopPropagation();
          const at = value.indexOf(option);
          if (at >= 0) value.splice(at, 1);
          else if (value.length >= opts.selectionLimit) return;  // the portal takes two months at most
          else value.push(option);
          paint();
          report();
        });
        return item;
      });
      openPanel(box, el('div', { class: 'p-multiselect-panel p-component' },
        el('div', { class: 'p-multiselect-items-wrapper' }, el('ul', { class: 'p-multiselect-items', role: 'listbox' }, items))));
      paint();
    });
    host.portalValue = function () { return value.slice(); };
    paint();
    return el('p-columnfilter', { class: 'p-element' },
      el('div', { class: 'p-column-filter p-column-filter-row' }, [host, clear]));
  }

  // The column filter carries the id, so its reset icon lies inside it.
  function dropdownColumnFilter(opts) {
    let value = opts.value;
    const label = el('span', { class: 'p-element p-dropdown-label p-inputtext' });
    const box = el('div', { class: 'p-dropdown p-component' }, [
      el('div', { class: 'p-hidden-accessible' }, el('input', { type: 'text', readonly: true, placeholder: 'Pilih Masa' })),
      label, el('div', { class: 'p-dropdown-trigger', role: 'button' }, icon('pi-chevron-down', 'p-dropdown-trigger-icon'))]);
    const clear = clearButton(function () { value = null; paint(); log('select', { widget: 'dropdown', id: opts.id, value: null }); });
    function paint() {
      label.textContent = value === null ? 'Pilih Masa' : value;
      label.classList.toggle('p-placeholder', value === null);
      clear.portalShow(value !== null);
    }
    box.addEventListener('click', function () {
      if (open && open.owner === box) { closePanel(); return; }
      const list = el('ul', { class: 'p-dropdown-items', role: 'listbox' });
      function fill() {
        opts.options.forEach(function (option) {
          list.appendChild(el('li', { class: 'p-ripple p-element p-dropdown-item', role: 'option', 'aria-label': option,
            onclick: function (e) { e.stopPropagation(); value = option; paint(); closePanel();
              log('select', { widget: 'dropdown', id: opts.id, value: option }); } }, el('span', { text: option })));
        });
      }
      if (opts.optionsAfterMs) setTimeout(fill, opts.optionsAfterMs); else fill();
      openPanel(box, el('div', { class: 'p-dropdown-panel p-component' }, el('div', { class: 'p-dropdown-items-wrapper' }, list)));
    });
    paint();
    const root = el('p-columnfilter', { id: opts.id, class: 'p-element' },
      el('div', { class: 'p-column-filter p-column-filter-row' }, [el('p-dropdown', { class: 'p-element p-inputwrapper' }, box), clear]));
    root.portalValue = function () { return value; };
    return root;
  }

  // <p-paginator><div class="p-paginator p-component"> ... <p-dropdown class="p-paginator-rpp-options">
  function paginator(opts) {
    let rows = opts.rows;
    const dd = Portal.dropdown({ options: ['5', '10', '20', '50', '100'], value: rows,
      onChange: function (v) { rows = v; log('rows', { rows: v }); } });
    dd.classList.add('p-paginator-rpp-options');
    const host = el('p-paginator', { class: 'p-element' }, el('div', { class: 'p-paginator p-component' }, [
      el('button', { type: 'button', class: 'p-paginator-next p-paginator-element p-link' }, icon('pi-angle-right')), dd]));
    host.portalRows = function () { return rows; };
    return host;
  }

  window.Filters = { multiselectColumnFilter: multiselectColumnFilter, dropdownColumnFilter: dropdownColumnFilter,
    paginator: paginator };
})();
