// The address map at the selected event of a run whose memory has addresses (sound memory):
// main memory from 0 to its size, each segment at its base, the holes between them and the
// largest hole marked, as a bar drawn to scale and as a list. The layout is the engine's
// (trace's AddressReplayer).
import { byId, el } from "./dom";
import type { EngineProxy } from "./engine";
import type { AddressMapData } from "./protocol";
import type { ExplorerSelection } from "./selection";
import { vt } from "./varianttexts";

/// Draws map after event index (0-based) into container: a caption, the bar and the list.
export function renderAddressMap(container: HTMLElement, index: number, map: AddressMapData): void {
  const holes = map.blocks.filter(([, , pid]) => pid === 0).length;
  const caption = el("p", { class: "addr-caption" }, vt("addrCaption", index + 1, map.freeKb, holes, map.largestHoleKb));
  const texts = map.blocks.map(([base, size, pid, segment], i) => {
    const text = pid === 0 ? vt("addrHole", base, size) : vt("addrSegment", base, pid, segment, size);
    return i === map.largestHole ? vt("addrLargest", text) : text;
  });
  const memory = Math.max(1, map.memoryKb);
  const bar = el("div", { class: "addr-bar", role: "img", "aria-label": vt("addrBar", map.memoryKb) });
  map.blocks.forEach(([base, size, pid], i) => {
    const kind = pid === 0 ? (i === map.largestHole ? "addr-hole addr-largest" : "addr-hole") : "addr-seg";
    const block = el("div", { class: `addr-block ${kind}`, title: texts[i] }, pid === 0 ? "" : `P${pid}`);
    block.style.left = `${(100 * base) / memory}%`;
    block.style.width = `${(100 * size) / memory}%`;
    bar.append(block);
  });
  const list = el("ol", { class: "addr-list" }, ...texts.map((text, i) =>
    el("li", i === map.largestHole ? { class: "addr-largest-item" } : {}, text)));
  container.replaceChildren(caption, bar, list);
}

export class AddressMapView {
  private readonly section = byId<HTMLElement>("address-map");
  private readonly heading = el("h4", { id: "address-heading" });
  private readonly box = el("div", { class: "addr-body" });
  private request = 0;

  constructor(
    private readonly engine: EngineProxy,
    private readonly selection: ExplorerSelection,
  ) {
    this.section.setAttribute("aria-labelledby", "address-heading");
    this.section.append(this.heading, this.box);
    this.heading.textContent = vt("addrHeading");
    selection.onRun((run) => {
      this.section.hidden = !run.addresses;
      if (!run.addresses) {
        this.box.replaceChildren();
      }
    });
    selection.onChange((index) => void this.show(index));
  }

  relabel(): void {
    this.heading.textContent = vt("addrHeading");
    void this.show(this.selection.current);
  }

  private async show(index: number): Promise<void> {
    const run = this.selection.run;
    if (run === null || !run.addresses || index < 0) {
      return;
    }
    const request = ++this.request;
    const map = await this.engine.addressMap(index);
    if (request !== this.request || map === null) {
      return; // a later step is on its way
    }
    renderAddressMap(this.box, index, map);
  }
}
