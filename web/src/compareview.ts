// Compare: two runs one above the other, replayed by the engine from their records (two runs
// of the history, or the shown run's workload under another model): their timelines on one
// clock ruler, their memory at one clock chosen on it, and their totals side by side with
// the differences marked. The rows and the common clock range are explore's Compare.
import { SegmentState } from "./abi";
import { renderAddressMap } from "./addressmapview";
import { el, svg } from "./dom";
import type { EngineProxy } from "./engine";
import { lang, t } from "./i18n";
import type { CompareData, CompareMapData, MemoryMapData, RunRecord } from "./protocol";
import type { CompareRequest } from "./runhistory";
import { frameX, paintTimeline, type TimelineFrame } from "./timelinepainter";
import { vt } from "./varianttexts";

/// The drawing's width; the page scales it to the dialog.
const WIDTH = 1000;
/// The most intervals of the common ruler.
const TICKS = 10;

export class CompareView {
  private readonly dialog = el("dialog", { id: "compare-dialog", "aria-labelledby": "compare-title" });
  private readonly title = el("h2", { id: "compare-title" });
  private readonly closeButton = el("button", { type: "button", id: "compare-close" });
  private readonly body = el("div", { class: "compare-body" });
  private readonly status = el("p", { class: "compare-status", role: "status" });
  private data: CompareData | null = null;
  private request: CompareRequest | null = null;
  private cursors: SVGElement[] = [];
  private frame: TimelineFrame | null = null;
  private mapRequest = 0;

  constructor(private readonly engine: EngineProxy) {
    this.dialog.append(el("div", { class: "compare-head" }, this.title, this.closeButton), this.status, this.body);
    document.body.append(this.dialog);
    this.closeButton.addEventListener("click", () => this.dialog.close());
    this.relabel();
  }

  /// Replays the two runs of request and shows them.
  async open(request: CompareRequest): Promise<void> {
    this.request = request;
    const left = request.left.record;
    const right: RunRecord = "right" in request ? request.right.record : { ...left, model: request.model };
    this.body.replaceChildren();
    this.status.textContent = t("loading");
    if (!this.dialog.open) {
      this.dialog.showModal();
    }
    try {
      const data = await this.engine.compare(left, right);
      if (this.request !== request) {
        return;
      }
      this.data = data;
      const [begin, end] = data.range;
      const ticks = await this.engine.ticks(begin, Math.max(begin + 1, end), TICKS);
      this.frame = { width: WIDTH, from: begin, to: Math.max(begin + 1, end), ticks, legend: false };
      this.status.textContent = "";
      this.render();
    } catch (e) {
      this.status.textContent = t("engineFailed", e instanceof Error ? e.message : String(e));
    }
  }

  relabel(): void {
    this.closeButton.textContent = vt("compareClose");
    this.title.textContent = this.data === null ? vt("compareTitle") : this.word("compare");
    if (this.data !== null && this.dialog.open) {
      this.render();
    }
  }

  private word(key: keyof CompareData["words"]): string {
    return (this.data as CompareData).words[key][lang() === "ru" ? 1 : 0];
  }

  /// A side's name: A or B, its seed and run, and its model.
  private sideName(i: number): string {
    const side = (this.data as CompareData).sides[i];
    const caption = side.caption[lang() === "ru" ? 1 : 0];
    return vt("compareSide", i === 0 ? "A" : "B", side.seed, side.run, caption === "" ? vt("compareStandard") : caption);
  }

  private render(): void {
    const data = this.data as CompareData;
    const frame = this.frame as TimelineFrame;
    const ru = lang() === "ru" ? 1 : 0;
    this.title.textContent = this.word("compare");
    this.cursors = [];
    const timelines = data.sides.map((side, i) => {
      const painted = paintTimeline(side.timeline, frame);
      painted.root.setAttribute("class", "compare-svg");
      painted.root.setAttribute("role", "img");
      painted.root.setAttribute("aria-label", this.sideName(i));
      const cursor = svg("line", { y1: 0, y2: painted.root.getAttribute("height") ?? 0, stroke: "#d35400", "stroke-width": 2 });
      painted.root.append(cursor);
      this.cursors.push(cursor);
      return el("figure", { class: "compare-timeline" }, el("figcaption", {}, this.sideName(i)), painted.root);
    });
    // The clock of the two maps, on the common ruler.
    const [begin, end] = data.range;
    const clock = el("input", { type: "range", id: "compare-clock", min: String(begin), max: String(Math.max(begin, end)), step: "1", value: String(end) });
    const clockLabel = el("label", { for: "compare-clock" }, vt("compareClock"));
    const maps = data.sides.map(() => el("div", { class: "compare-map" }));
    const showAt = (time: number) => void this.showMaps(time, maps);
    clock.addEventListener("input", () => showAt(Number(clock.value)));
    // The totals: a row an item, the differing ones marked in words as well as in colour.
    const head = el("tr", {}, el("th", { scope: "col" }, this.word("total")), el("th", { scope: "col" }, "A"),
      el("th", { scope: "col" }, "B"), el("th", { scope: "col" }, this.word("difference")));
    const better = this.word("better");
    const rows = data.rows.map((row) => {
      const cell = (text: string, isBetter: boolean) =>
        el("td", isBetter ? { class: "compare-better" } : {}, text, ...(isBetter ? [el("span", { class: "compare-better-mark" }, ` ✓ ${better}`)] : []));
      return el("tr", row.differs ? { class: "compare-differs" } : {},
        el("th", { scope: "row" }, row.caption[ru]),
        cell(row.left, row.better === 1),
        cell(row.right, row.better === 2),
        el("td", {}, row.differs ? `≠ ${row.difference}` : "="));
    });
    const table = el("table", { id: "compare-totals", "aria-labelledby": "compare-totals-heading" }, el("thead", {}, head), el("tbody", {}, ...rows));
    this.body.replaceChildren(
      el("div", { class: "compare-timelines" }, ...timelines),
      el("div", { class: "compare-clock" }, clockLabel, clock),
      el("div", { class: "compare-maps" }, ...maps),
      el("h3", { id: "compare-totals-heading" }, vt("compareTotals")),
      el("div", { class: "compare-table" }, table),
    );
    showAt(end);
  }

  /// Both sides' memory at time, and the cursor there on both timelines.
  private async showMaps(time: number, boxes: HTMLElement[]): Promise<void> {
    const frame = this.frame as TimelineFrame;
    const x = frameX(frame, time);
    for (const cursor of this.cursors) {
      cursor.setAttribute("x1", String(x));
      cursor.setAttribute("x2", String(x));
    }
    const request = ++this.mapRequest;
    const maps = await Promise.all([this.engine.compareMap(0, time), this.engine.compareMap(1, time)]);
    if (request !== this.mapRequest) {
      return;
    }
    maps.forEach((map, i) => renderSide(boxes[i], this.sideName(i), time, map));
  }
}

/// One side's memory at time: its address map where it has addresses, else its processes'
/// segments.
function renderSide(box: HTMLElement, name: string, time: number, data: CompareMapData | null): void {
  const heading = el("h4", {}, name);
  if (data === null || data.event === null || data.map === null) {
    box.replaceChildren(heading, el("p", {}, vt("compareBefore", time)));
    return;
  }
  const body = el("div", {});
  if (data.addresses !== null) {
    renderAddressMap(body, data.event, data.addresses);
  } else {
    body.append(memoryText(data.event, data.map));
  }
  box.replaceChildren(heading, body);
}

function memoryText(event: number, map: MemoryMapData): HTMLElement {
  const running = map.running === 0 ? t("none") : `P${map.running}`;
  const states: Record<number, string> = {
    [SegmentState.InMemory]: t("segInMemory"),
    [SegmentState.OnDisk]: t("segOnDisk"),
    [SegmentState.Deleted]: t("segDeleted"),
  };
  return el("div", {},
    el("p", { class: "addr-caption" }, t("mapAt", event + 1, map.clock, map.freeKb ?? 0, map.residentKb ?? 0, running)),
    el("ul", { class: "addr-list" }, ...map.processes.map((p) =>
      el("li", {}, `P${p.pid}: ${p.segments.map(([size, state], n) => t("segmentText", n, size, states[state])).join("; ")}`))));
}
