// Starts a download of a file the harness serves, the way the portal hands over
// a PDF or an export: the browser names it from the response. A served PDF's
// text is its name, then `text` (the record it is of) when given.
export function downloadServedFile(name: string, text?: string): void {
  const a = document.createElement('a');
  a.href = '/__fake/files/' + encodeURIComponent(name) + (text ? '?text=' + encodeURIComponent(text) : '');
  a.style.display = 'none';
  document.body.appendChild(a);
  a.click();
  a.remove();
}
