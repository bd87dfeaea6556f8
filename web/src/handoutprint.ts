// The handout that the browser prints (its Print, Ctrl+P): the engine's handout of the shown
// run's quiz, page by page, which the print stylesheet shows in place of every view. During a
// quiz it goes through the open question only, and it never holds an answer.
import { byId, el } from "./dom";
import type { EngineProxy } from "./engine";
import { lang } from "./i18n";
import type { HandoutData } from "./protocol";
import type { ExplorerSelection } from "./selection";

export class HandoutPrint {
  private readonly root = byId<HTMLElement>("print-handout");
  private readonly count = byId<HTMLInputElement>("quiz-count");
  private readonly print = window.matchMedia("print");
  private request = 0;
  /// The newest handout from the engine, drawn only when the page is printed: a long run's
  /// handout has thousands of rows, which no Start or answer should wait for.
  private latest: HandoutData | null = null;
  private drawn = true;

  constructor(
    private readonly engine: EngineProxy,
    selection: ExplorerSelection,
  ) {
    selection.onRun(() => void this.refresh());
    this.count.addEventListener("change", () => void this.refresh());
    window.addEventListener("beforeprint", () => this.draw());
    this.print.addEventListener("change", () => {
      if (this.print.matches) {
        this.draw();
      }
    });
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
    this.latest = handout;
    this.drawn = false;
    if (this.print.matches) {
      this.draw();
    }
  }

  private draw(): void {
    if (this.drawn) {
      return;
    }
    this.drawn = true;
    const handout = this.latest;
    if (handout === null) {
      this.root.removeAttribute("aria-label");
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
