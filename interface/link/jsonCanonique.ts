// Canonical JSON lives with the store, which orders two versions of a row the
// way the merge does (see store/ordreDesVersions.ts).
export { canoniquementPlusGrand, jsonCanonique } from "../store/jsonCanonique";
