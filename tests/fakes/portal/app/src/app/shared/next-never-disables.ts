// Keeps a paginator's Next looking enabled on the last page, as a portal whose
// count is off does; pressing it there changes nothing.
export function keepNextEnabled(host: HTMLElement): MutationObserver {
  const enable = () => {
    const next = host.querySelector<HTMLButtonElement>('.p-paginator-next');
    if (next && (next.disabled || next.classList.contains('p-disabled'))) {
      next.disabled = false;
      next.classList.remove('p-disabled');
    }
  };
  const observer = new MutationObserver(enable);
  observer.observe(host, { childList: true, subtree: true, attributes: true, attributeFilter: ['class', 'disabled'] });
  enable();
  return observer;
}
