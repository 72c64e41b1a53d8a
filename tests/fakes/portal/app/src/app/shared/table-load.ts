import { FilterMetadata } from 'primeng/api';

// What a lazy table hands its onLazyLoad, in a shape every library major the
// portal is built on fits: later ones send null where earlier ones leave a field out.
export interface TableLoad {
  first?: number | null;
  rows?: number | null;
  filters?: { [field: string]: FilterMetadata | FilterMetadata[] | undefined };
}
