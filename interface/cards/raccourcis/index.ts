// The keyboard-shortcut model shared by the review screen, the card studio
// and the annotation workshop.

export {
  ACTIONS,
  DEFAULT_BINDINGS,
  DESCRIPTIONS,
  GROUPES_RACCOURCIS,
  estAction,
  type Binding,
  type ShortcutAction,
} from "./actions";
export { bindingFromEvent, matchesAction, matchesBinding, type EvenementClavier } from "./correspondance";
export { bindingLabel, bindingsLabel, firstBindingLabel } from "./libelles";
export {
  CLE_RACCOURCIS,
  bindingsOf,
  isCustomised,
  resetAllBindings,
  resetBinding,
  setBinding,
} from "./personnalisation";
