// The memory map at the selected event: each live process with its state and its segments,
// drawn to the run's scale, and its counter unless a quiz's question hides it.
import { QuizWord, SegmentState } from "./abi";
import { byId, el } from "./dom";
import type { EngineProxy } from "./engine";
import { t, term } from "./i18n";
import type { MemoryMapData } from "./protocol";
import type { ExplorerSelection } from "./selection";
import { StepTiming } from "./steptiming";

export class MemoryMapView {
  private request = 0;

  constructor(
    private readonly engine: EngineProxy,
    private readonly selection: ExplorerSelection,
    private readonly timing: StepTiming,
  ) {
    selection.onChange((index) => void this.show(index));
  }

  /// The map at the selected event again, in the page's language.
  relabel(): void {
    void this.show(this.selection.current);
  }

  private async show(index: number): Promise<void> {
    const run = this.selection.run;
    if (run === null || index < 0) {
      return;
    }
    const request = ++this.request;
    const step = this.timing.take();
    const map = await this.engine.memoryMap(index);
    if (request !== this.request || map === null) {
      return; // a later step is on its way
    }
    const rendering = performance.now();
    this.render(index, map, run.largestTableKb);
    if (step !== null) {
      StepTiming.measure(step, performance.now() - rendering);
    }
  }

  private render(index: number, map: MemoryMapData, largestKb: number): void {
    const running = map.running === 0 ? t("none") : `P${map.running}`;
    // A quiz's question may hide the counter here: the engine then gives none.
    byId<HTMLParagraphElement>("map-caption").textContent =
      map.freeKb === null || map.residentKb === null
        ? t("mapAtHidden", index + 1, map.clock, running, term("quiz", QuizWord.Hidden))
        : t("mapAt", index + 1, map.clock, map.freeKb, map.residentKb, running);
    const states: Record<SegmentState, string> = {
      [SegmentState.InMemory]: t("segInMemory"),
      [SegmentState.OnDisk]: t("segOnDisk"),
      [SegmentState.Deleted]: t("segDeleted"),
    };
    const rows = map.processes.map((p) => {
      const state = p.pid === map.running ? t("stateRunning") : p.queued ? t("stateReady") : t("stateCreating");
      const list = el("ul", { class: "segments", "aria-label": `${t("mapSegments")} P${p.pid}` },
        ...p.segments.map(([size, segState], n) => {
          const item = el("li", { class: `seg seg-${segState}` });
          item.style.width = `${Math.max(1.5, (12 * size) / Math.max(1, largestKb))}em`;
          const text = t("segmentText", n, size, states[segState as SegmentState]);
          item.append(el("span", { "aria-hidden": "true" }, String(n)), el("span", { class: "visually-hidden" }, text));
          item.title = text;
          return item;
        }));
      // The process on the processor in the desktop's colour of its chip, and its word.
      const stateCell = el("td", p.pid === map.running ? { class: "map-running" } : {}, state);
      return el("tr", {}, el("th", { scope: "row" }, `P${p.pid}`), stateCell, el("td", {}, list));
    });
    byId<HTMLTableSectionElement>("map-body").replaceChildren(...rows);
  }
}
