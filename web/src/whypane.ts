// "Why?": why the selected event happened, in the page's language, as the engine explains
// it.
import { byId, el } from "./dom";
import type { EngineProxy } from "./engine";
import { lang, t } from "./i18n";
import type { ExplorerSelection } from "./selection";

export class WhyPane {
  private readonly pane = byId<HTMLParagraphElement>("why-text");
  private request = 0;

  constructor(
    private readonly engine: EngineProxy,
    private readonly selection: ExplorerSelection,
  ) {
    selection.onChange((index) => void this.show(index));
  }

  /// The explanation again, in the page's language.
  relabel(): void {
    void this.show(this.selection.current);
  }

  private async show(index: number): Promise<void> {
    const request = ++this.request;
    if (this.selection.run === null || index < 0) {
      this.pane.textContent = "";
      return;
    }
    const language = lang();
    const text = await this.engine.explain(index, language);
    if (request === this.request) {
      this.pane.replaceChildren(t("whyLine", index + 1), el("span", { id: "why-explanation", lang: language }, text));
    }
  }
}
