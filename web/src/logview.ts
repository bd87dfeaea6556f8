// The log box under the form: the shown run's lines as the window shows them, in the page's
// language (the Russian lines, or the English ones), scrolled to the end.
import { byId, el } from "./dom";
import { lang } from "./i18n";
import type { RunResult } from "./protocol";
import type { ExplorerSelection } from "./selection";

/// Lines per block of the log box, and the height of one line (px, as in style.css).
const LOG_BLOCK = 100;
const LOG_LINE = 17;

export class LogView {
  private readonly box = byId<HTMLPreElement>("log");

  constructor(private readonly selection: ExplorerSelection) {
    selection.onRun((run) => this.show(run));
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
    this.box.replaceChildren(...blocks);
    // To the end, as the window shows a finished run; read once the frame's layout is due.
    requestAnimationFrame(() => (this.box.scrollTop = this.box.scrollHeight));
  }
}
