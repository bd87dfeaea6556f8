// The events table: a real table with headers, filtered by process and kind (explore's
// EventFilter, in the engine, which the keys then step over), rendering only the rows in
// view so that thousands of events stay fluid. The rows of the kinds a class looks for take
// the desktop's colours, with the timeline's mark beside their kind's name; the selected row
// is marked (aria-selected) and, once the selection rests, named to a screen reader.
import { byId, el, svg } from "./dom";
import type { EngineProxy } from "./engine";
import { kindName, lang, plural, t } from "./i18n";
import { Column, EventFlag, type MarkKind } from "./abi";
import type { RunResult } from "./protocol";
import type { ExplorerSelection } from "./selection";
import { markPaint, markPath, rowStyle } from "./timelinestyle";

const ROW = 22;
/// How long the selection rests before the screen reader hears of it: playing, it would
/// speak on every step.
const ANNOUNCE_MS = 300;

export class EventTable {
  private run: RunResult | null = null;
  /// The events shown, ascending.
  private rows: Uint32Array = new Uint32Array(0);
  /// The filter asked for last: a reply to an earlier one is stale.
  private filterRequest = 0;
  private readonly scroll = byId<HTMLDivElement>("events-scroll");
  private readonly body = byId<HTMLTableSectionElement>("events-body");
  private readonly pid = byId<HTMLSelectElement>("filter-pid");
  private readonly kind = byId<HTMLSelectElement>("filter-kind");
  private readonly count = byId<HTMLSpanElement>("events-count");
  private readonly announcement = byId<HTMLSpanElement>("events-selected");
  private announceTimer = 0;
  private frame = 0;
  /// The scroll box's position and height, kept here so that rendering never waits for a
  /// layout of the page.
  private scrollTop = 0;
  private viewHeight = 360;
  private scrollPending = false;
  /// What the body holds now: rows[first] to rows[last - 1] of this list, and the selected
  /// event then. A step within them only moves the selection's mark.
  private shownRows: Uint32Array | null = null;
  private shownFirst = 0;
  private shownLast = 0;
  private shownSelected = -1;
  /// The event to scroll into view at the next render, or -1.
  private pendingReveal = -1;
  private readonly rowListeners: ((rows: Uint32Array) => void)[] = [];

  constructor(
    private readonly engine: EngineProxy,
    private readonly selection: ExplorerSelection,
  ) {
    selection.onRun((run) => this.show(run));
    this.scroll.addEventListener("scroll", () => {
      // A position set for the next frame is newer than the box's.
      if (this.scrollPending) {
        return;
      }
      this.scrollTop = this.scroll.scrollTop;
      this.schedule();
    });
    new ResizeObserver((entries) => {
      this.viewHeight = entries[0].contentRect.height;
      this.schedule();
    }).observe(this.scroll);
    for (const control of [this.pid, this.kind]) {
      control.addEventListener("change", () => void this.filter());
    }
    this.body.addEventListener("click", (event) => {
      const row = (event.target as HTMLElement).closest("tr");
      const index = row?.dataset.event;
      if (index !== undefined) {
        this.selection.select(Number(index));
      }
    });
    // A step renders at once, in the frame that shows the rest of the step.
    selection.onChange((index) => {
      this.pendingReveal = index;
      this.render();
      clearTimeout(this.announceTimer);
      this.announceTimer = window.setTimeout(() => this.announce(), ANNOUNCE_MS);
    });
  }

  /// The events the table shows, ascending: those the engine's filter accepts.
  get shown(): Uint32Array {
    return this.rows;
  }

  /// listener(rows) each time the events shown change (a run, a filter).
  onRows(listener: (rows: Uint32Array) => void): void {
    this.rowListeners.push(listener);
  }

  private setRows(rows: Uint32Array): void {
    this.rows = rows;
    for (const listener of this.rowListeners) {
      listener(rows);
    }
  }

  /// Shows run's events through the filters; they are rendered when an event is selected
  /// next, or once the filter is applied.
  private show(run: RunResult): void {
    this.run = run;
    // Every event, until the engine's filter answers.
    this.setRows(Uint32Array.from({ length: run.table.length / Column.Count }, (_, i) => i));
    const pids = new Set<number>();
    const kinds = new Set<number>();
    for (let i = 0; i < run.table.length; i += Column.Count) {
      kinds.add(run.table[i + Column.Kind]);
      if ((run.table[i + Column.Flags] & EventFlag.Pid) !== 0) {
        pids.add(run.table[i + Column.Pid] | 0);
      }
    }
    const pidValue = this.pid.value;
    const kindValue = this.kind.value;
    this.pid.replaceChildren(el("option", { value: "" }, t("all")),
      ...[...pids].sort((a, b) => a - b).map((p) => el("option", { value: String(p) }, String(p))));
    this.kind.replaceChildren(el("option", { value: "" }, t("all")),
      ...[...kinds].sort((a, b) => a - b).map((k) => el("option", { value: String(k) }, kindName(k))));
    this.pid.value = pids.has(Number(pidValue)) ? pidValue : "";
    this.kind.value = kinds.has(Number(kindValue)) ? kindValue : "";
    if (this.pid.value === "" && this.kind.value === "") {
      // The engine shows a new run's events all: nothing to ask.
      ++this.filterRequest;
      this.count.textContent = t("shown", this.rows.length, plural("ofEvents", this.rows.length));
      return;
    }
    void this.filter();
  }

  /// Names the selected event, in the page's language, to a screen reader (a status).
  private announce(): void {
    const run = this.run;
    const index = this.selection.current;
    this.announcement.textContent =
      run === null || index < 0 ? "" : t("selectedRow", index + 1, run.russian.length, lang() === "ru" ? run.russian[index] : run.english[index]);
  }

  /// The filters' entries and the rows' kinds in the page's language.
  relabel(): void {
    this.announcement.textContent = "";
    for (const select of [this.pid, this.kind]) {
      if (select.options.length > 0) {
        select.options[0].textContent = t("all");
      }
    }
    for (const option of [...this.kind.options].slice(1)) {
      option.textContent = kindName(Number(option.value));
    }
    this.shownRows = null; // the rows' kinds too
    void this.filter();
  }

  /// Shows the events that the filters accept, as the engine's EventFilter tells them; the
  /// keys then step over those alone.
  private async filter(): Promise<void> {
    const run = this.run;
    if (run === null) {
      return;
    }
    const pid = this.pid.value === "" ? null : Number(this.pid.value);
    const kind = this.kind.value === "" ? null : Number(this.kind.value);
    const request = ++this.filterRequest;
    const rows = await this.engine.filter(pid, kind);
    if (request !== this.filterRequest || run !== this.run) {
      return; // a later filter or run is on its way
    }
    this.setRows(rows);
    this.count.textContent = t("shown", rows.length, plural("ofEvents", run.table.length / Column.Count));
    // The selected event stays in view if it is among the rows; else the rows start at the top.
    if (this.rows.includes(this.selection.current)) {
      this.pendingReveal = this.selection.current;
    } else {
      this.setScrollTop(0);
    }
    this.render();
  }

  /// Scrolls the selected event into view when it is among the shown rows.
  private reveal(index: number): void {
    const position = this.rows.indexOf(index);
    if (position < 0) {
      return;
    }
    const header = ROW;
    const top = position * ROW;
    const view = this.viewHeight - header;
    if (top < this.scrollTop) {
      this.setScrollTop(top);
    } else if (top + ROW > this.scrollTop + view) {
      this.setScrollTop(top + ROW - view);
    }
  }

  /// Scrolls the box at the next frame: setting the position now would lay the page out
  /// before the rest of the change is made.
  private setScrollTop(value: number): void {
    this.scrollTop = Math.max(0, Math.min(value, this.rows.length * ROW + ROW - this.viewHeight));
    if (!this.scrollPending) {
      this.scrollPending = true;
      requestAnimationFrame(() => {
        this.scrollPending = false;
        this.scroll.scrollTop = this.scrollTop;
      });
    }
  }

  private schedule(): void {
    if (this.frame === 0) {
      this.frame = requestAnimationFrame(() => {
        this.frame = 0;
        this.render();
      });
    }
  }

  private render(): void {
    const run = this.run;
    if (run === null) {
      this.body.replaceChildren();
      return;
    }
    if (this.pendingReveal >= 0) {
      this.reveal(this.pendingReveal);
      this.pendingReveal = -1;
    }
    const visible = Math.ceil(this.viewHeight / ROW) + 6;
    // The scroll position may still be that of a longer list.
    const first = Math.max(0, Math.min(Math.floor(this.scrollTop / ROW) - 3, this.rows.length - visible));
    const last = Math.min(this.rows.length, first + visible);
    const selected = this.selection.current;
    if (this.shownRows === this.rows && first === this.shownFirst && last === this.shownLast) {
      if (selected !== this.shownSelected) {
        for (const tr of this.body.querySelectorAll<HTMLTableRowElement>("tr[data-event]")) {
          tr.setAttribute("aria-selected", String(Number(tr.dataset.event) === selected));
        }
        this.shownSelected = selected;
      }
      return;
    }
    this.shownRows = this.rows;
    this.shownFirst = first;
    this.shownLast = last;
    this.shownSelected = selected;
    const cells: HTMLTableRowElement[] = [];
    if (first > 0) {
      cells.push(spacer(first * ROW));
    }
    for (let r = first; r < last; r++) {
      const i = this.rows[r];
      const base = i * Column.Count;
      const flags = run.table[base + Column.Flags];
      const kind = run.table[base + Column.Kind];
      const marked = rowStyle(kind);
      const tr = el("tr", { "data-event": String(i), "aria-selected": String(i === selected) },
        el("td", { class: "num" }, String(i + 1)),
        el("td", { class: "num" }, String(run.table[base + Column.Clock])),
        el("td", { class: "num" }, (flags & EventFlag.Pid) !== 0 ? String(run.table[base + Column.Pid] | 0) : ""),
        el("td", {}, ...(marked?.mark == null ? [] : [markIcon(marked.mark)]), kindName(kind)),
        el("td", { class: "num" }, (flags & EventFlag.Segment) !== 0 ? String(run.table[base + Column.Segment]) : ""),
        el("td", { class: "num" }, (flags & EventFlag.Size) !== 0 ? String(run.table[base + Column.SizeKb]) : ""),
        el("td", {}, lang() === "ru" ? run.russian[i] : run.english[i]));
      if (marked !== null) {
        tr.className = "kind-row";
        tr.style.setProperty("--row-colour", marked.colour);
      }
      cells.push(tr);
    }
    if (last < this.rows.length) {
      cells.push(spacer((this.rows.length - last) * ROW));
    }
    this.body.replaceChildren(...cells);
  }
}

/// The timeline's mark of kind, small, beside a row's kind.
function markIcon(kind: MarkKind): SVGElement {
  const icon = svg("svg", { class: "kind-mark", width: 10, height: 10, viewBox: "0 0 10 10", "aria-hidden": "true" });
  icon.append(svg("path", { d: markPath(kind, 5, 5), ...markPaint(kind) }));
  return icon;
}

function spacer(height: number): HTMLTableRowElement {
  const td = el("td", { colspan: "7" });
  const tr = el("tr", { "aria-hidden": "true" }, td);
  tr.style.height = `${height}px`;
  return tr;
}
