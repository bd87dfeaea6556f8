// The log box: the shown run's lines as the window shows them, in the page's language (the
// Russian lines, or the English ones). A click on a line selects its event; a step marks
// the selected event's line and scrolls it into view.
import { byId, el } from "./dom";
import { lang } from "./i18n";
import type { RunResult } from "./protocol";
import type { ExplorerSelection } from "./selection";

/// Lines per block of the log box, the height of one line and the box's padding (px, as in
/// style.css).
const LOG_BLOCK = 100;
const LOG_LINE = 17;
const LOG_PADDING = 6;

export class LogView {
  private readonly box = byId<HTMLPreElement>("log");
  /// The selected line's mark, over the text.
  private readonly mark = el("div", { class: "log-mark", "aria-hidden": "true" });
  private lines = 0;

  constructor(private readonly selection: ExplorerSelection) {
    selection.onRun((run) => this.show(run));
    selection.onChange((index) => this.markLine(index));
    this.box.addEventListener("click", (event) => {
      // Not when text is being selected to be copied.
      if (this.lines === 0 || (window.getSelection()?.toString() ?? "") !== "") {
        return;
      }
      const top = this.box.getBoundingClientRect().top + this.box.clientTop;
      const line = Math.floor((event.clientY - top + this.box.scrollTop - LOG_PADDING) / LOG_LINE);
      if (line >= 0 && line < this.lines) {
        this.selection.select(line);
      }
    });
  }

  /// The shown run's lines in the page's language.
  relabel(): void {
    if (this.selection.run !== null) {
      this.show(this.selection.run);
    }
  }

  private show(run: RunResult): void {
    const lines = lang() === "ru" ? run.russian : run.english;
    // In blocks of lines that the browser lays out only when they scroll into view.
    const blocks: HTMLElement[] = [];
    for (let i = 0; i < lines.length; i += LOG_BLOCK) {
      const block = lines.slice(i, i + LOG_BLOCK);
      const span = el("span", { class: "log-block" }, block.join("\n") + "\n");
      span.style.containIntrinsicSize = `auto ${block.length * LOG_LINE}px`;
      blocks.push(span);
    }
    this.lines = run.russian.length;
    this.box.replaceChildren(this.mark, ...blocks);
    this.markLine(this.selection.current);
  }

  /// Marks line index and scrolls it into view, at the next frame: reading the box's
  /// position now would lay the page out before the rest of the step is made.
  private markLine(index: number): void {
    if (index < 0 || index >= this.lines) {
      this.mark.hidden = true;
      return;
    }
    const top = LOG_PADDING + index * LOG_LINE;
    this.mark.style.top = `${top}px`;
    this.mark.hidden = false;
    requestAnimationFrame(() => {
      const view = this.box.clientHeight;
      const scroll = this.box.scrollTop;
      if (top < scroll || top + LOG_LINE > scroll + view) {
        this.box.scrollTop = Math.max(0, top - Math.floor(view / 2));
      }
    });
  }
}
