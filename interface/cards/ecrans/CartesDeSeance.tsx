// The two sessions offered under the counters: the exam mix and the self-test.

import { Link } from "react-router";
import { traduire } from "../../src/lib/i18n/traduire";

export function CartesDeSeance() {
  return (
    <div className="cartes-seance">
      <Link className="carte-seance" to="/flashcards/partiels">
        <strong>{traduire("Réviser en vue des partiels")}</strong>
        <span>{traduire("Plusieurs decks mélangés, sans échéance. Les réponses comptent.")}</span>
      </Link>
      <Link className="carte-seance" to="/flashcards/autotest">
        <strong>{traduire("S'auto-tester")}</strong>
        <span>{traduire("Vrai ou faux, une note à la fin. Rien n'est reprogrammé.")}</span>
      </Link>
    </div>
  );
}
