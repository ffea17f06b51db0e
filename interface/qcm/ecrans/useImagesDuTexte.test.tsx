// @vitest-environment happy-dom
import { cleanup, render, waitFor } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { useImagesDuTexte } from "./useImagesDuTexte";

const CLE = "img:1b4e28ba-2fa1-11d2-883f-0016d3cca427.png";

function Texte({ html, urlImage }: { html: string; urlImage: (cle: string) => Promise<string> }) {
  return <div data-testid="texte" dangerouslySetInnerHTML={{ __html: useImagesDuTexte(html, urlImage) }} />;
}

afterEach(cleanup);

describe("a prompt's pictures", () => {
  it("get their address from the vault once known, the text showing meanwhile", async () => {
    const demandees: string[] = [];
    const urlImage = async (cle: string) => {
      demandees.push(cle);
      return `http://127.0.0.1/coffre/${cle.slice(4)}`;
    };
    const { getByTestId } = render(
      <Texte html={`Quelle structure ?<br><img data-mkey="${CLE}">`} urlImage={urlImage} />,
    );
    expect(getByTestId("texte").textContent).toBe("Quelle structure ?");
    await waitFor(() =>
      expect(getByTestId("texte").querySelector("img")?.getAttribute("src")).toBe(
        "http://127.0.0.1/coffre/1b4e28ba-2fa1-11d2-883f-0016d3cca427.png",
      ),
    );
    expect(demandees).toEqual([CLE]);
  });
});
