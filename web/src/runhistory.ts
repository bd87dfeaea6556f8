// The history of the session: every run shown since the page opened, each with the link that
// replays it, newest last. Two ticked runs, or the shown run under the model chosen for the
// following Starts, open Compare.
import { el } from "./dom";
import { formatFragment } from "./fragment";
import { lang } from "./i18n";
import type { ModelDialog } from "./modeldialog";
import type { ModelChoice, RunRecord } from "./protocol";
import type { ExplorerSelection } from "./selection";
import type { SimulatorSession } from "./session";
import { vt } from "./varianttexts";

export interface HistoryEntry {
  record: RunRecord;
  /// The fragment that replays the session up to this run.
  link: string;
  /// The model's caption, [English, Russian]; empty for the standard model.
  caption: [string, string];
}

/// What Compare is asked to show: two runs, or one run and another model for its workload.
export type CompareRequest = { left: HistoryEntry; right: HistoryEntry } | { left: HistoryEntry; model: ModelChoice | null };

function sameModel(a: ModelChoice | null, b: ModelChoice | null): boolean {
  return JSON.stringify(a) === JSON.stringify(b);
}

export class RunHistory {
  private readonly entries: HistoryEntry[] = [];
  private readonly details = el("details", { id: "history" });
  private readonly summary = el("summary");
  private readonly list = el("ol", { id: "history-list" });
  private readonly empty = el("p", { id: "history-empty" });
  private readonly compareTicked = el("button", { id: "history-compare", type: "button" });
  private readonly compareModel = el("button", { id: "history-compare-model", type: "button" });
  private readonly status = el("p", { id: "history-status", role: "status" });
  private readonly ticked = new Set<number>();
  private current = -1;
  private compareListener: ((request: CompareRequest) => void) | null = null;

  constructor(
    private readonly session: SimulatorSession,
    private readonly selection: ExplorerSelection,
    private readonly models: ModelDialog,
    container: HTMLElement,
  ) {
    const panel = el("div", { class: "history-panel" }, this.empty, this.list,
      el("div", { class: "history-buttons" }, this.compareTicked, this.compareModel), this.status);
    this.details.append(this.summary, panel);
    container.append(this.details);
    selection.onRun(() => this.add());
    this.compareTicked.addEventListener("click", () => this.compareTwo());
    this.compareModel.addEventListener("click", () => this.compareUnderModel());
    // The list lies over the header: Escape folds it away, back to its summary.
    this.details.addEventListener("keydown", (event) => {
      if (event.key === "Escape" && this.details.open) {
        event.preventDefault();
        this.details.open = false;
        this.summary.focus();
      }
    });
    this.relabel();
  }

  /// Calls listener when the user asks for a comparison.
  onCompare(listener: (request: CompareRequest) => void): void {
    this.compareListener = listener;
  }

  /// The runs shown since the page opened, oldest first.
  get runs(): readonly HistoryEntry[] {
    return this.entries;
  }

  relabel(): void {
    this.compareTicked.textContent = vt("historyCompare");
    this.compareModel.textContent = vt("historyCompareModel");
    this.empty.textContent = vt("historyEmpty");
    this.status.textContent = "";
    this.render();
  }

  /// The shown run joins the history, once it is shown whole; a run already there (a link
  /// to it followed again) is marked as the shown one.
  private add(): void {
    const run = this.selection.run;
    if (run === null || run.partial || this.session.seed === null) {
      return;
    }
    const link = formatFragment(this.session.seed, this.session.runs, run.modelLink);
    const known = this.entries.findIndex((e) => e.link === link);
    if (known >= 0) {
      this.current = known;
    } else {
      this.entries.push({
        record: { run: run.run, seed: run.seed, params: run.params, model: run.model },
        link,
        caption: run.modelCaption,
      });
      this.current = this.entries.length - 1;
    }
    this.render();
  }

  private render(): void {
    this.summary.textContent = vt("historyCount", this.entries.length);
    this.empty.hidden = this.entries.length > 0;
    const ru = lang() === "ru" ? 1 : 0;
    const base = location.href.replace(/#.*$/, "");
    this.list.replaceChildren(
      ...this.entries.map((entry, i) => {
        const { record } = entry;
        const p = record.params;
        const what = [`${p.processCount}, ${p.maxDuration}, ${p.memorySize}, ${p.maxSegmentSize}`, entry.caption[ru]]
          .filter((s) => s !== "")
          .join("; ");
        const text = vt("historyEntry", record.seed, record.run, what);
        const tick = el("input", { type: "checkbox", "aria-label": `${vt("historyCompareTick")}: ${text}` });
        tick.checked = this.ticked.has(i);
        tick.addEventListener("change", () => {
          if (tick.checked) {
            this.ticked.add(i);
          } else {
            this.ticked.delete(i);
          }
        });
        const link = el("a", { href: base + entry.link }, text);
        if (i === this.current) {
          link.setAttribute("aria-current", "true");
        }
        link.addEventListener("click", (event) => {
          if (event.button !== 0 || event.ctrlKey || event.metaKey || event.shiftKey || event.altKey) {
            return; // a new tab or window opens it
          }
          event.preventDefault();
          // The run it plays is shown under the list: the list folds away.
          this.details.open = false;
          if (location.hash !== entry.link) {
            location.hash = entry.link; // the page follows the link it now holds
          } else {
            window.dispatchEvent(new HashChangeEvent("hashchange"));
          }
        });
        return el("li", {}, tick, " ", link);
      }),
    );
  }

  private compareTwo(): void {
    const chosen = [...this.ticked].sort((a, b) => a - b);
    if (chosen.length !== 2) {
      this.status.textContent = vt("historyNeedTwo");
      return;
    }
    this.status.textContent = "";
    this.details.open = false;
    this.compareListener?.({ left: this.entries[chosen[0]], right: this.entries[chosen[1]] });
  }

  private compareUnderModel(): void {
    const shown = this.entries[this.current];
    if (shown === undefined || sameModel(shown.record.model, this.models.model)) {
      this.status.textContent = vt("historyNeedOtherModel");
      return;
    }
    this.status.textContent = "";
    this.details.open = false;
    this.compareListener?.({ left: shown, model: this.models.model });
  }
}
