// The paginator's rows-per-page choices: the portal's own, with the page's size among them.
export function rowsPerPageOptions(pageSize: number): number[] {
  return Array.from(new Set([pageSize, 10, 20, 50, 100])).sort((a, b) => a - b);
}
