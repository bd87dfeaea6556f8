// The statistics of the shown run: a row per process, the means and the totals. A quiz that
// hides part of the run hides them all.
import { byId, el } from "./dom";
import { QuizWord } from "./abi";
import { plural, t, term } from "./i18n";
import type { RunResult } from "./protocol";
import type { ExplorerSelection } from "./selection";

export class StatsTable {
  constructor(private readonly selection: ExplorerSelection) {
    // The pane folds away to leave its room to the log.
    const toggle = byId<HTMLButtonElement>("stats-toggle");
    toggle.addEventListener("click", () => {
      const open = toggle.getAttribute("aria-expanded") !== "true";
      toggle.setAttribute("aria-expanded", String(open));
      byId<HTMLDivElement>("stats-scroll").hidden = !open;
    });
    selection.onRun((run) =>
      // The statistics lie below the other views: they follow once those are painted.
      requestAnimationFrame(() =>
        setTimeout(() => {
          if (selection.run === run) {
            this.show(run);
          }
        }, 0),
      ),
    );
  }

  /// The column headers, and the shown run's statistics, in the page's language.
  relabel(): void {
    const head = byId<HTMLTableRowElement>("stats-head");
    head.replaceChildren(...t("statsCols").split(",").map((c) => el("th", { scope: "col" }, c)));
    if (this.selection.run !== null) {
      this.show(this.selection.run);
    }
  }

  private show(run: RunResult): void {
    const body = byId<HTMLTableSectionElement>("stats-body");
    const means = byId<HTMLParagraphElement>("stats-means");
    const totals = byId<HTMLParagraphElement>("stats-totals");
    if (run.stats === null) {
      body.replaceChildren();
      means.textContent = "";
      // Only a quiz hides them.
      totals.textContent = run.partial ? term("quiz", QuizWord.StatsHidden) : "";
      return;
    }
    body.replaceChildren(
      ...run.stats.processes.map((row) =>
        el("tr", {}, ...row.map((value, i) => {
          const text = i === 3 ? (value === "removed" ? t("endRemoved") : t("endFinished")) : String(value);
          return i === 0 ? el("th", { scope: "row" }, text) : el("td", {}, text);
        })),
      ),
    );
    means.textContent = t("means", run.stats.meanTurnaround, run.stats.meanWaiting);
    const s = run.stats.totals;
    const count = (key: Parameters<typeof plural>[0], value: number | boolean) => plural(key, Number(value));
    totals.textContent = t("totals", count("lines", s.lines), String(s.endClock), count("finished", s.finished),
      count("removed", s.removed), count("faults", s.faults), count("swaps", s.swaps),
      count("shortages", s.shortages), count("addressErrors", s.addressErrors), String(s.peakUsedKb));
  }
}
