// The shown run's downloads: the log (vorlik.out), the statistics, the events and the
// timeline, under the names that the desktop explorer suggests (explore's ExportName), in a
// menu that drops down from the header's Downloads button (the menu button pattern: Enter,
// Space or Down opens it on its first item, Up on its last; Up, Down, Home and End move, Enter
// or Space downloads, Escape closes it and Tab leaves it). A quiz that hides part of the run
// offers none of them.
import { byId, el } from "./dom";
import type { RunResult } from "./protocol";
import type { ExplorerSelection } from "./selection";
import { paintTimeline } from "./timelinepainter";

const BUTTONS = ["dl-log", "dl-csv", "dl-json", "dl-svg", "dl-png"] as const;

export class ExplorerExports {
  private readonly button = byId<HTMLButtonElement>("downloads-button");
  private readonly menu = byId<HTMLDivElement>("downloads-menu");
  private readonly items = BUTTONS.map((id) => byId<HTMLButtonElement>(id));

  constructor(private readonly selection: ExplorerSelection) {
    selection.onRun((run) => {
      this.button.disabled = run.partial;
      if (run.partial) {
        this.close(false);
      }
    });
    this.button.addEventListener("click", () => (this.menu.hidden ? this.open(0) : this.close(true)));
    this.button.addEventListener("keydown", (event) => {
      if (event.key === "ArrowDown" || event.key === "ArrowUp") {
        event.preventDefault();
        this.open(event.key === "ArrowDown" ? 0 : this.items.length - 1);
      }
    });
    this.menu.addEventListener("keydown", (event) => this.key(event));
    // A click or the focus elsewhere closes it.
    document.addEventListener("pointerdown", (event) => {
      if (!this.menu.hidden && !(event.target as Element).closest("#downloads")) {
        this.close(false);
      }
    });
    this.menu.addEventListener("focusout", (event) => {
      const to = event.relatedTarget as Element | null;
      if (to !== null && !to.closest("#downloads")) {
        this.close(false);
      }
    });
    const actions: Record<(typeof BUTTONS)[number], (run: RunResult) => void> = {
      "dl-log": (run) => download("vorlik.out", run.log as BlobPart, "application/octet-stream"),
      "dl-csv": (run) => download(run.names.statsCsv, run.statsCsv as BlobPart, "text/csv"),
      "dl-json": (run) => download(run.names.eventsJsonl, run.eventsJsonl as BlobPart, "application/jsonl"),
      "dl-svg": (run) => download(run.names.timelineSvg, timelineSource(run), "image/svg+xml"),
      "dl-png": (run) => timelinePng(run, run.names.timelinePng),
    };
    for (const id of BUTTONS) {
      byId<HTMLButtonElement>(id).addEventListener("click", () => {
        const run = this.selection.run;
        this.close(true);
        if (run !== null && !run.partial) {
          actions[id](run);
        }
      });
    }
  }

  /// Drops the menu down with the focus on its item at.
  private open(at: number): void {
    this.menu.hidden = false;
    // Under its button, but within the window: moved left where it would stick out.
    this.menu.style.left = "0px";
    const right = this.menu.getBoundingClientRect().right;
    const room = document.documentElement.clientWidth - 4;
    if (right > room) {
      this.menu.style.left = `${Math.round(room - right)}px`;
    }
    this.button.setAttribute("aria-expanded", "true");
    this.items[at].focus();
  }

  /// Folds the menu away; with refocus, the focus goes back to its button.
  private close(refocus: boolean): void {
    if (this.menu.hidden) {
      return;
    }
    this.menu.hidden = true;
    this.button.setAttribute("aria-expanded", "false");
    if (refocus) {
      this.button.focus();
    }
  }

  private key(event: KeyboardEvent): void {
    const at = this.items.indexOf(document.activeElement as HTMLButtonElement);
    const count = this.items.length;
    const moves: Record<string, number> = { ArrowDown: (at + 1) % count, ArrowUp: (at - 1 + count) % count, Home: 0, End: count - 1 };
    if (event.key in moves) {
      event.preventDefault();
      this.items[moves[event.key]].focus();
    } else if (event.key === "Escape") {
      event.preventDefault();
      this.close(true);
    } else if (event.key === "Tab") {
      this.close(false);
    }
  }
}

function download(name: string, bytes: BlobPart, type: string): void {
  const url = URL.createObjectURL(new Blob([bytes], { type }));
  const a = el("a", { href: url, download: name });
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 10000);
}

function timelineSource(run: RunResult): string {
  return new XMLSerializer().serializeToString(paintTimeline(run.timeline).root);
}

/// The timeline's drawing at twice its size, as PNG.
function timelinePng(run: RunResult, name: string): void {
  const image = new Image();
  const url = URL.createObjectURL(new Blob([timelineSource(run)], { type: "image/svg+xml" }));
  image.onload = () => {
    const canvas = el("canvas", { width: String(image.width * 2), height: String(image.height * 2) });
    const context = canvas.getContext("2d") as CanvasRenderingContext2D;
    context.scale(2, 2);
    context.drawImage(image, 0, 0);
    URL.revokeObjectURL(url);
    canvas.toBlob((blob) => blob !== null && download(name, blob, "image/png"), "image/png");
  };
  image.src = url;
}
