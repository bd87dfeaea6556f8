// The shown run's downloads: the log (vorlik.out), the statistics, the events and the
// timeline, under the names that the desktop explorer suggests (explore's ExportName). A quiz that hides part of
// the run offers none of them.
import { byId, el } from "./dom";
import type { RunResult } from "./protocol";
import type { ExplorerSelection } from "./selection";
import { paintTimeline } from "./timelinepainter";

const BUTTONS = ["dl-log", "dl-csv", "dl-json", "dl-svg", "dl-png"] as const;

export class ExplorerExports {
  constructor(private readonly selection: ExplorerSelection) {
    selection.onRun((run) => {
      for (const id of BUTTONS) {
        byId<HTMLButtonElement>(id).disabled = run.partial;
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
        if (run !== null) {
          actions[id](run);
        }
      });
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
