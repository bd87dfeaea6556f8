// The statistics of the shown run: a row per process, the means and the totals. A quiz that
// hides part of the run hides them all. Each header sorts by its column (a click, a tap, or
// Enter or Space on it: ascending, then descending) and defines it, with its unit, from the
// glossary: in its tooltip, and in the line under the table once it is pressed or focused,
// for touch and the keyboard.
import { byId, el } from "./dom";
import { AidWord, QuizWord, StatsUnit } from "./abi";
import { plural, statsUnit, t, term, termCount } from "./i18n";
import type { RunResult } from "./protocol";
import type { ExplorerSelection } from "./selection";

export class StatsTable {
  /// The column sorted by, or -1 for the processes' order; and whether downwards.
  private sortColumn = -1;
  private descending = false;
  /// The column whose definition the line under the table shows, or -1.
  private defined = -1;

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
    head.replaceChildren(
      // One per column that the glossary names.
      ...Array.from({ length: termCount("statsHeaders") }, (_, column) => {
        const button = el("button", { type: "button", title: this.definition(column) }, term("statsHeaders", column));
        button.addEventListener("click", () => this.sortBy(column));
        button.addEventListener("focus", () => this.define(column));
        const th = el("th", { scope: "col" }, button);
        if (column === this.sortColumn) {
          th.setAttribute("aria-sort", this.descending ? "descending" : "ascending");
        }
        return th;
      }),
    );
    this.define(this.defined);
    if (this.selection.run !== null) {
      this.show(this.selection.run);
    }
  }

  /// column's definition and unit, as the glossary says them.
  private definition(column: number): string {
    const unit = statsUnit(column);
    const unitText = unit === StatsUnit.Clock ? term("aids", AidWord.UnitClock) : unit === StatsUnit.Count ? term("aids", AidWord.UnitCount) : "";
    return term("statsDefinitions", column) + (unitText === "" ? "" : `\n${unitText}`);
  }

  /// Shows column's definition under the table.
  private define(column: number): void {
    this.defined = column;
    const line = byId<HTMLParagraphElement>("stats-definition");
    if (column < 0) {
      line.replaceChildren();
      return;
    }
    const [definition, unit] = this.definition(column).split("\n");
    line.replaceChildren(el("strong", {}, `${term("statsHeaders", column)}: `), `${definition}.`, ...(unit === undefined ? [] : [` ${unit}.`]));
  }

  /// Sorts by column: ascending first, then the other way at each press.
  private sortBy(column: number): void {
    this.descending = column === this.sortColumn ? !this.descending : false;
    this.sortColumn = column;
    this.relabel();
    (byId<HTMLTableRowElement>("stats-head").children[column]?.firstElementChild as HTMLElement | null)?.focus();
  }

  /// The processes' rows in the order chosen; ties stay in the processes' order.
  private sorted(rows: (number | string)[][]): (number | string)[][] {
    const column = this.sortColumn;
    if (column < 0) {
      return rows;
    }
    const sign = this.descending ? -1 : 1;
    return rows
      .map((row, i) => ({ row, i }))
      .sort((a, b) => {
        const x = a.row[column];
        const y = b.row[column];
        const order = typeof x === "number" && typeof y === "number" ? x - y : String(x).localeCompare(String(y));
        return order !== 0 ? sign * order : a.i - b.i;
      })
      .map(({ row }) => row);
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
      ...this.sorted(run.stats.processes).map((row) =>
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
