import { PortalState } from './portal-state';

// How the pages draw their filters, for markup the portal may use (state `markup`):
// `editable` dropdowns with a search box (the label is then an <input> holding the
// choice), ids given through `inputId` (on the component's focus input, not its
// host), multi-choice lists drawn as `chips`, and a label template: "text" draws
// the choice beside an icon, "icon" an icon alone, with the choice only in its title.
export interface Markup {
  editable: boolean;
  input_id: boolean;
  chips: boolean;
  label_template: 'text' | 'icon' | null;
}

const PLAIN: Markup = { editable: false, input_id: false, chips: false, label_template: null };

export function markup(state: PortalState): Markup {
  return { ...PLAIN, ...(state.value('markup') ?? {}) };
}

// The id for the host, and the one for `inputId`: one of them is null, both
// for an empty id.
export function hostId(m: Markup, id: string): string | null {
  return m.input_id || !id ? null : id;
}

export function focusId(m: Markup, id: string): string | null {
  return m.input_id && id ? id : null;
}

// The text of an option, whether a plain value or a {label, value} object.
export function optionText(option: unknown): string {
  if (option !== null && typeof option === 'object' && 'label' in option) return String((option as { label: unknown }).label);
  return option === null || option === undefined ? '' : String(option);
}
