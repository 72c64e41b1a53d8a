// Starts a download of a file the harness serves, the way the portal hands over
// a PDF or an export: the browser names it from the response.
export function downloadServedFile(name: string): void {
  const a = document.createElement('a');
  a.href = '/__fake/files/' + encodeURIComponent(name);
  a.style.display = 'none';
  document.body.appendChild(a);
  a.click();
  a.remove();
}
