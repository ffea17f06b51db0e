// The "/planning" route while the planning screen's official page is the
// calendar alone.

import { EcranCalendrier } from "./EcranCalendrier";

export default function RouteCalendrier() {
  return <EcranCalendrier />;
}
