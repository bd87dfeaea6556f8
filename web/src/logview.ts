// The log box under the form: the shown run's lines as the window shows them, scrolled to
// the end.
import { byId, el } from "./dom";
import type { RunResult } from "./protocol";
import type { ExplorerSelection } from "./selection";

/// Lines per block of the log box, and the height of one line (px, as in style.css).
const LOG_BLOCK = 100;
const LOG_LINE = 17;

export class LogView {
  private readonly box = byId<HTMLPreElement>("log");

  constructor(selection: ExplorerSelection) {
    selection.onRun((run) => this.show(run));
  }

  private show(run: RunResult): void {
    // In blocks of lines that the browser lays out only when they scroll into view.
    const blocks: HTMLElement[] = [];
    for (let i = 0; i < run.russian.length; i += LOG_BLOCK) {
      const lines = run.russian.slice(i, i + LOG_BLOCK);
      const block = el("span", { class: "log-block" }, lines.join("\n") + "\n");
      block.style.containIntrinsicSize = `auto ${lines.length * LOG_LINE}px`;
      blocks.push(block);
    }
    this.box.replaceChildren(...blocks);
    // To the end, as the window shows a finished run; read once the frame's layout is due.
    requestAnimationFrame(() => (this.box.scrollTop = this.box.scrollHeight));
  }
}
