// A document title in a narrow row: when it is too long for its box, it
// scrolls while the pointer is over it instead of staying cut.

import { useLayoutEffect, useRef, useState } from "react";

export function TitreDefilant({ titre }: { titre: string }) {
  const boite = useRef<HTMLSpanElement>(null);
  const [depasse, setDepasse] = useState(0);
  useLayoutEffect(() => {
    const element = boite.current;
    if (element) setDepasse(Math.max(0, element.scrollWidth - element.clientWidth));
  }, [titre]);
  return (
    <span
      ref={boite}
      className="titre"
      title={titre}
      data-defile={depasse > 0 ? "" : undefined}
      style={depasse > 0 ? ({ "--defilement": `-${depasse}px` } as React.CSSProperties) : undefined}
    >
      <span>{titre}</span>
    </span>
  );
}
