// Stepping, finding and playing: the step bar (first, previous, play or pause, next, last,
// Play's speed and a slider over the shown events), and the explorer's keys while the focus
// is in the explorer (the timeline, the events or the step bar): Left and Right by a shown
// event, Page Up and Page Down by a shown turn, Home and End to the first and the last shown
// event, Space to play and pause; and Find's next and previous. Every move is explore's
// Stepper's, in the engine, over the events that the table's filter shows, so the selection
// never lands on a hidden row; Find jumps and hides nothing.
import { Move, StepWord } from "./abi";
import { byId } from "./dom";
import type { EngineProxy } from "./engine";
import { t, term } from "./i18n";
import type { EventTable } from "./eventtable";
import type { ExplorerSelection } from "./selection";
import type { StepTiming } from "./steptiming";

/// Where the explorer's keys act: elsewhere the browser's own keys work.
const KEY_REGION = "#timeline, #events-scroll, #step-bar";

export class StepControls {
  private readonly playButton = byId<HTMLButtonElement>("play");
  private readonly stepButtons: [HTMLButtonElement, Move, number, StepWord][] = [
    [byId<HTMLButtonElement>("step-first"), Move.First, 0, StepWord.FirstEvent],
    [byId<HTMLButtonElement>("step-previous"), Move.Step, -1, StepWord.PreviousEvent],
    [byId<HTMLButtonElement>("step-next"), Move.Step, 1, StepWord.NextEvent],
    [byId<HTMLButtonElement>("step-last"), Move.Last, 0, StepWord.LastEvent],
  ];
  private readonly speed = byId<HTMLSelectElement>("speed");
  private readonly slider = byId<HTMLInputElement>("position");
  /// Play's speed, in events per second.
  private eventsPerSecond = 10;
  private readonly find = byId<HTMLInputElement>("find");
  private readonly findStatus = byId<HTMLSpanElement>("find-status");
  private playTimer = 0;
  /// Counts the stops of Play, so that a play step still on its way when Play stops selects
  /// nothing: after Pause, the selection stays where it was.
  private playStops = 0;
  /// The moves under way, one after another: each starts from the selection the one
  /// before left.
  private moves: Promise<void> = Promise.resolve();

  constructor(
    private readonly engine: EngineProxy,
    private readonly selection: ExplorerSelection,
    private readonly timing: StepTiming,
    private readonly table: EventTable,
  ) {
    selection.onRun(() => {
      this.playButton.disabled = false;
      for (const [button] of this.stepButtons) {
        button.disabled = false;
      }
      this.findStatus.textContent = "";
      this.stopPlaying();
    });
    table.onRows(() => this.syncSlider());
    selection.onChange(() => this.syncSlider());
    this.playButton.addEventListener("click", () => this.togglePlay());
    for (const [button, move, arg] of this.stepButtons) {
      button.addEventListener("click", () => this.step(move, arg));
    }
    this.speed.addEventListener("change", () => this.setSpeed(Number(this.speed.value)));
    this.slider.addEventListener("input", () => {
      const event = this.table.shown[Number(this.slider.value)];
      if (event !== undefined) {
        this.stopPlaying();
        this.selection.select(event);
      }
    });
    document.addEventListener("keydown", (event) => this.key(event));
    this.find.addEventListener("keydown", (event) => {
      if (event.key === "Enter") {
        event.preventDefault();
        this.findNext(!event.shiftKey);
      }
    });
    this.find.addEventListener("input", () => (this.findStatus.textContent = ""));
    byId<HTMLButtonElement>("find-next").addEventListener("click", () => this.findNext(true));
    byId<HTMLButtonElement>("find-previous").addEventListener("click", () => this.findNext(false));
  }

  /// Play's speeds (events per second), and the one it starts with.
  setSpeeds(speeds: number[], first: number): void {
    this.speed.replaceChildren(...speeds.map((s) => new Option("", String(s))));
    this.setSpeed(first);
    this.relabel();
  }

  /// The step bar's names in the page's language.
  relabel(): void {
    const playing = this.playTimer !== 0;
    this.playButton.textContent = playing ? "❚❚" : "▶";
    this.playButton.setAttribute("aria-label", playing ? t("pause") : t("play"));
    this.playButton.title = playing ? t("pause") : t("play");
    for (const [button, , , word] of this.stepButtons) {
      button.setAttribute("aria-label", term("step", word));
      button.title = term("step", word);
    }
    for (const option of this.speed.options) {
      option.textContent = term("step", StepWord.EventsPerSec, option.value);
    }
    this.slider.setAttribute("aria-label", term("step", StepWord.Event));
    this.syncSlider();
  }

  private setSpeed(eventsPerSecond: number): void {
    this.eventsPerSecond = eventsPerSecond;
    this.speed.value = String(eventsPerSecond);
    if (this.playTimer !== 0) {
      clearInterval(this.playTimer);
      this.playTimer = window.setInterval(() => this.playStep(), 1000 / this.eventsPerSecond);
    }
  }

  /// The slider at the selected event's row among the shown ones.
  private syncSlider(): void {
    const rows = this.table.shown;
    const selected = this.selection.current;
    let low = 0;
    let high = rows.length;
    while (low < high) {
      const mid = (low + high) >> 1;
      if (rows[mid] < selected) {
        low = mid + 1;
      } else {
        high = mid;
      }
    }
    const row = Math.min(low, Math.max(0, rows.length - 1));
    // Only what changed: each write to a range input restyles it.
    const max = String(Math.max(0, rows.length - 1));
    if (this.slider.max !== max) {
      this.slider.max = max;
    }
    if (this.slider.value !== String(row)) {
      this.slider.value = String(row);
    }
    const disabled = this.selection.run === null || rows.length < 2;
    if (this.slider.disabled !== disabled) {
      this.slider.disabled = disabled;
    }
    this.slider.setAttribute("aria-valuetext", rows.length === 0 ? "" : t("positionText", row + 1, rows.length));
  }

  /// A step by a button or a key: it stops Play.
  private step(move: Move, arg: number): void {
    const start = performance.now();
    this.stopPlaying();
    this.timing.begin(start);
    void this.move(move, arg);
    this.timing.work(performance.now() - start);
  }

  /// Runs step after the moves before it, while the run it was asked for is shown; step
  /// answers where it moved (-1: nowhere).
  private queue(step: (from: number, ask: (move: Move, arg?: number, needle?: string) => Promise<number>) => Promise<number>): Promise<number> {
    const run = this.selection.run;
    const ask = async (move: Move, arg = 0, needle?: string) => {
      const to = await this.engine.move(move, this.selection.current, arg, needle);
      return this.selection.run === run ? to : -1;
    };
    const done = this.moves.then(() => (run === null || this.selection.run !== run ? -1 : step(this.selection.current, ask)));
    this.moves = done.then(
      () => undefined,
      () => undefined,
    );
    return done;
  }

  /// A move from the selection the moves before left; selects the event the engine answers,
  /// and answers it (-1: none).
  private move(move: Move, arg = 0, needle?: string): Promise<number> {
    return this.queue(async (_, ask) => {
      const to = await ask(move, arg, needle);
      if (to >= 0) {
        const start = performance.now();
        this.selection.select(to);
        this.timing.work(performance.now() - start);
      }
      return to;
    });
  }

  private findNext(forward: boolean): void {
    const needle = this.find.value.trim();
    if (this.selection.run === null || needle === "") {
      return;
    }
    this.stopPlaying();
    void this.move(Move.Find, forward ? 1 : -1, needle).then((found) => {
      this.findStatus.textContent = found >= 0 ? "" : t("findNone", needle);
    });
  }

  private stopPlaying(): void {
    if (this.playTimer !== 0) {
      clearInterval(this.playTimer);
      this.playTimer = 0;
      this.playStops++;
    }
    this.relabel();
  }

  private togglePlay(): void {
    if (this.selection.run === null) {
      return;
    }
    if (this.playTimer !== 0) {
      this.stopPlaying();
      return;
    }
    // From the last shown event, play starts over at the first.
    void this.queue(async (from, ask) => {
      const last = await ask(Move.Last);
      if (last >= 0 && from !== last) {
        return from;
      }
      const first = await ask(Move.First);
      if (first >= 0) {
        this.selection.select(first);
      }
      return first;
    });
    this.playTimer = window.setInterval(() => this.playStep(), 1000 / this.eventsPerSecond);
    this.relabel();
  }

  private playStep(): void {
    const stops = this.playStops;
    void this.queue(async (from, ask) => {
      if (this.playStops !== stops) {
        return -1; // Play stopped before this step's turn came
      }
      const to = await ask(Move.Step, 1);
      if (this.playStops !== stops) {
        return -1;
      }
      if (to < 0 || to === from) {
        this.stopPlaying(); // the end: pause there
        return -1;
      }
      this.selection.select(to);
      return to;
    });
  }

  private key(event: KeyboardEvent): void {
    if (this.selection.run === null || event.altKey || event.ctrlKey || event.metaKey) {
      return;
    }
    const target = event.target as HTMLElement;
    if (target.closest(KEY_REGION) === null) {
      return;
    }
    const tag = target.tagName;
    // Keys typed into a field, a list or the log box are theirs; Space also presses buttons.
    if (tag === "INPUT" || tag === "SELECT" || tag === "TEXTAREA" || target.id === "log") {
      return;
    }
    if ((tag === "BUTTON" || tag === "A") && (event.key === " " || event.key === "Enter")) {
      return;
    }
    const moves: Record<string, [Move, number]> = {
      ArrowLeft: [Move.Step, -1],
      ArrowRight: [Move.Step, 1],
      PageUp: [Move.Turn, -1],
      PageDown: [Move.Turn, 1],
      Home: [Move.First, 0],
      End: [Move.Last, 0],
    };
    if (event.key === " ") {
      event.preventDefault();
      this.togglePlay();
      return;
    }
    const move = moves[event.key];
    if (move === undefined) {
      return;
    }
    event.preventDefault();
    this.step(move[0], move[1]);
  }
}
