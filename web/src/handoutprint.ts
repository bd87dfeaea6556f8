// The handout that the browser prints (its Print, Ctrl+P): the engine's handout of the shown
// run's quiz, page by page, which the print stylesheet shows in place of every view. During a
// quiz it goes through the open question only, and it never holds an answer.
import { byId, el } from "./dom";
import type { EngineProxy } from "./engine";
import { lang } from "./i18n";
import type { ExplorerSelection } from "./selection";

export class HandoutPrint {
  private readonly root = byId<HTMLElement>("print-handout");
  private readonly count = byId<HTMLInputElement>("quiz-count");
  private request = 0;

  constructor(
    private readonly engine: EngineProxy,
    selection: ExplorerSelection,
  ) {
    selection.onRun(() => void this.refresh());
    this.count.addEventListener("change", () => void this.refresh());
  }

  /// The handout again, in the page's language.
  relabel(): void {
    void this.refresh();
  }

  private async refresh(): Promise<void> {
    const request = ++this.request;
    // The engine takes its default for a count out of range.
    const handout = await this.engine.handout(Number.parseInt(this.count.value, 10) || 0, lang());
    if (request !== this.request) {
      return;
    }
    if (handout === null) {
      this.root.replaceChildren();
      return;
    }
    this.root.setAttribute("aria-label", handout.title);
    const pages = handout.pages.map((page) => {
      const rows = page.rows.map(([style, height, text]) => {
        const row = el("div", { class: `handout-row handout-${style}` }, text);
        row.style.setProperty("--rows", String(height));
        return row;
      });
      return el("section", { class: "handout-page" }, ...rows, el("footer", { class: "handout-footer" }, page.footer));
    });
    this.root.replaceChildren(...pages);
  }
}
