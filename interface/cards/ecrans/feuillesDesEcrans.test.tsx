// @vitest-environment happy-dom
// Every screen's sheet stays in the page once its screen has been shown: the
// occlusion masks of the review and of the self-test must stay opaque, and
// the deck browser's preview must place its masks on the image, whatever
// other sheet came in before.

import { cleanup, render, waitFor } from "@testing-library/react";
import { afterAll, afterEach, beforeAll, describe, expect, it } from "vitest";
import type { ReactNode } from "react";
import { VueOcclusion } from "./revision/VueOcclusion";
import { ApercuOcclusion } from "./ApercuOcclusion";

// Every sheet of the interface, as after a visit of every screen.
const FEUILLES = import.meta.glob<string>(["../../**/*.css", "!**/node_modules/**", "!**/dist/**"], {
  query: "?inline",
  import: "default",
  eager: true,
});

let posees: HTMLStyleElement[] = [];
beforeAll(() => {
  posees = Object.entries(FEUILLES).map(([nom, texte]) => {
    const style = document.createElement("style");
    style.dataset.nom = nom;
    style.textContent = texte;
    document.head.append(style);
    return style;
  });
});
afterAll(() => posees.forEach((style) => style.remove()));
afterEach(cleanup);

const IMAGE =
  "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==";
const resoudre = () => Promise.resolve(IMAGE);
const CHAMPS = {
  imageKey: "img:schema.png",
  mode: "hideAll",
  occlusions: [
    { id: "a", x: 0.1, y: 0.1, w: 0.2, h: 0.1, answer: "Foie", hint: "" },
    { id: "b", x: 0.5, y: 0.5, w: 0.3, h: 0.2, answer: "Rate", hint: "" },
  ],
};

// The alpha of a computed colour ("#rrggbb", "rgb(…)", "rgba(…)" or
// "rgb(r g b / a)"); 1 when the colour carries none.
function alpha(couleur: string): number {
  const m = /rgba?\(([^)]*)\)/.exec(couleur);
  if (!m) return couleur === "transparent" ? 0 : 1;
  const parts = (m[1] ?? "").split(/[\s,/]+/).filter(Boolean);
  return parts.length === 4 ? Number.parseFloat(parts[3] ?? "1") : 1;
}

describe("the occlusion masks, with every screen's sheet in the page", () => {
  it("the check sees the sheets it needs", () => {
    const noms = Object.keys(FEUILLES).join(" ");
    for (const nom of ["decks.css", "revision.css", "occlusion.css", "choix.css", "coquille.css"])
      expect(noms).toContain(nom);
  });

  it.each<{ ecran: string; cadre: (vue: ReactNode) => ReactNode }>([
    { ecran: "review", cadre: (vue) => <div className="revision">{vue}</div> },
    {
      ecran: "self-test run",
      cadre: (vue) => (
        <div className="ecrans-cartes">
          <div className="seance-autotest">{vue}</div>
        </div>
      ),
    },
  ])("hide the answers in the $ecran: closed masks are fully opaque", async ({ cadre }) => {
    const { container } = render(
      cadre(
        <VueOcclusion
          cardId="c1"
          fields={CHAMPS}
          templateIndex={0}
          reponseVisible={false}
          resoudre={resoudre}
        />,
      ),
    );
    await waitFor(() => expect(container.querySelectorAll(".masque")).toHaveLength(2));
    for (const masque of container.querySelectorAll<HTMLElement>(".masque")) {
      const style = getComputedStyle(masque);
      // No opacity set reads as "": fully opaque.
      const opacite = Number.parseFloat(style.opacity || "1");
      expect([masque.className, opacite, alpha(style.backgroundColor)]).toEqual([masque.className, 1, 1]);
    }
  });
});

describe("the deck browser's occlusion preview, with every screen's sheet in the page", () => {
  it("is a box exactly the image's size, which the masks' percentages refer to", async () => {
    const { container } = render(
      <div className="ecrans-cartes">
        <div className="ecran-decks">
          <div className="detail">
            <ApercuOcclusion champs={CHAMPS} resoudre={resoudre} />
          </div>
        </div>
      </div>,
    );
    const image = await waitFor(() => {
      const img = container.querySelector("img");
      expect(img).not.toBeNull();
      return img as HTMLImageElement;
    });
    const boite = image.parentElement as HTMLElement;
    // The box shrinks to its content, the image (never wider than the pane);
    // the image keeps its proportions and no minimum size stretches it.
    expect({
      boite: getComputedStyle(boite).width,
      position: getComputedStyle(boite).position,
      image: [getComputedStyle(image).minWidth, getComputedStyle(image).minHeight],
    }).toEqual({
      boite: "fit-content",
      position: "relative",
      image: [expect.stringMatching(/^(0px|auto|)$/), expect.stringMatching(/^(0px|auto|)$/)],
    });
    const masques = container.querySelectorAll<HTMLElement>(".masque");
    expect([...masques].map((m) => [m.style.left, m.style.width, m.textContent])).toEqual([
      ["10%", "20%", "1"],
      ["50%", "30%", "2"],
    ]);
    expect([...masques].map((m) => getComputedStyle(m).position)).toEqual(["absolute", "absolute"]);
  });
});
