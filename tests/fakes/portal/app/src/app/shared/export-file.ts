// Fetches an export the harness serves and hands it to the browser under the
// name the server gave; a failed request is the status, for the page's notice.
export async function exportServedFile(name: string): Promise<number> {
  const response = await fetch('/__fake/files/' + encodeURIComponent(name));
  if (!response.ok) return response.status;
  const disposition = response.headers.get('Content-Disposition') ?? '';
  const served = /filename="([^"]+)"/.exec(disposition)?.[1] ?? name;
  const url = URL.createObjectURL(await response.blob());
  const a = document.createElement('a');
  a.href = url;
  a.download = served;
  a.style.display = 'none';
  document.body.appendChild(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60000);
  return response.status;
}
