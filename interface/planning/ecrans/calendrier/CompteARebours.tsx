// The title bar's countdown to the next exam, hidden exams included.

import { useEffect, useState } from "react";
import { api } from "../../../shell/api";
import { localeCourante } from "../../../src/lib/i18n/langue";
import { compteARebours, fenetreDuCompteARebours } from "../../calendrier/compteARebours";
import "./compteARebours.css";

type Evenement = Awaited<ReturnType<typeof api.listEvents>>["events"][number];

export function CompteARebours() {
  const [evenements, setEvenements] = useState<Evenement[]>([]);
  useEffect(() => {
    let actif = true;
    const relire = () => {
      const { from, to } = fenetreDuCompteARebours(new Date());
      void api.listEvents(from, to).then(({ events }) => {
        if (actif) setEvenements(events);
      });
    };
    relire();
    window.addEventListener("orbilane:change", relire);
    return () => {
      actif = false;
      window.removeEventListener("orbilane:change", relire);
    };
  }, []);
  const compte = compteARebours(evenements, new Date());
  if (!compte) return null;
  const date = new Date(compte.examen.startsAt as string).toLocaleDateString(localeCourante(), {
    weekday: "long",
    day: "numeric",
    month: "long",
    year: "numeric",
  });
  return (
    <span
      className={`compte-a-rebours${compte.urgent ? " urgent" : ""}`}
      title={date}
      data-compte-a-rebours=""
    >
      {compte.examen.title} · J-<strong>{compte.jours}</strong>
    </span>
  );
}
