// The address map at the selected event of a run whose memory has addresses (sound memory):
// main memory from 0 to its size, each segment at its base, the holes between them and the
// largest hole marked, as a bar drawn to scale and as a list. The layout is the engine's
// (trace's AddressReplayer); the words are the window's address map's (the glossary's).
import { AddressWord } from "./abi";
import { byId, el } from "./dom";
import type { EngineProxy } from "./engine";
import type { AddressMapData } from "./protocol";
import type { ExplorerSelection } from "./selection";
import { term } from "./i18n";

function word(w: AddressWord, ...args: (string | number)[]): string {
  return term("address", w, ...args);
}

/// Draws map after event index (0-based) into container: a caption, the bar and the list.
export function renderAddressMap(container: HTMLElement, index: number, map: AddressMapData): void {
  const free = word(AddressWord.Free, map.freeKb, map.largestHoleKb);
  const caption = el("p", { class: "addr-caption" }, word(AddressWord.After, index + 1, free));
  const texts = map.blocks.map(([base, size, pid, segment], i) => {
    if (pid !== 0) {
      return word(AddressWord.Segment, pid, segment, base, base + size, size);
    }
    const hole = word(AddressWord.Hole, base, base + size, size);
    return i === map.largestHole ? `${hole}, ${word(AddressWord.LargestHole)}` : hole;
  });
  const memory = Math.max(1, map.memoryKb);
  const bar = el("div", { class: "addr-bar", role: "img", "aria-label": word(AddressWord.Bar, map.memoryKb) });
  map.blocks.forEach(([base, size, pid, segment], i) => {
    const kind = pid === 0 ? (i === map.largestHole ? "addr-hole addr-largest" : "addr-hole") : "addr-seg";
    const block = el("div", { class: `addr-block ${kind}`, title: texts[i] }, pid === 0 ? "" : word(AddressWord.Block, pid, segment));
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
    selection.onRun((run) => {
      this.heading.textContent = word(AddressWord.Title);
      this.section.hidden = !run.addresses;
      if (!run.addresses) {
        this.box.replaceChildren();
      }
    });
    selection.onChange((index) => void this.show(index));
  }

  relabel(): void {
    this.heading.textContent = word(AddressWord.Title);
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
