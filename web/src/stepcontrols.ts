// Stepping and playing with the explorer's keys: Left and Right by an event, Page Up and
// Page Down by a turn, Home and End to the first and the last, Space to play and pause.
import { Column } from "./abi";
import { byId } from "./dom";
import { t } from "./i18n";
import type { ExplorerSelection } from "./selection";
import type { SimulatorSession } from "./session";
import type { StepTiming } from "./steptiming";

/// Events per second while playing.
const PLAY_INTERVAL_MS = 120;

export class StepControls {
  private readonly playButton = byId<HTMLButtonElement>("play");
  private playTimer = 0;

  constructor(
    private readonly session: SimulatorSession,
    private readonly selection: ExplorerSelection,
    private readonly timing: StepTiming,
  ) {
    selection.onRun(() => {
      this.playButton.disabled = false;
      this.stopPlaying();
    });
    this.playButton.addEventListener("click", () => this.togglePlay());
    document.addEventListener("keydown", (event) => this.key(event));
  }

  /// The play button's text in the page's language.
  relabel(): void {
    this.playButton.textContent = this.playTimer !== 0 ? t("pause") : t("play");
  }

  private stopPlaying(): void {
    if (this.playTimer !== 0) {
      clearInterval(this.playTimer);
      this.playTimer = 0;
    }
    this.relabel();
  }

  private togglePlay(): void {
    const selection = this.selection;
    if (selection.run === null) {
      return;
    }
    if (this.playTimer !== 0) {
      this.stopPlaying();
      return;
    }
    if (selection.current >= selection.size - 1) {
      selection.select(0);
    }
    this.playTimer = window.setInterval(() => {
      if (selection.current >= selection.size - 1) {
        this.stopPlaying();
        return;
      }
      selection.select(selection.current + 1);
    }, PLAY_INTERVAL_MS);
    this.relabel();
  }

  private stepTurn(direction: number): void {
    const run = this.selection.run;
    if (run === null) {
      return;
    }
    const turnKind = this.session.kindNames.indexOf("turn");
    for (let i = this.selection.current + direction; i >= 0 && i < this.selection.size; i += direction) {
      if (run.table[i * Column.Count + Column.Kind] === turnKind) {
        this.selection.select(i);
        return;
      }
    }
  }

  private key(event: KeyboardEvent): void {
    const selection = this.selection;
    if (selection.run === null || event.altKey || event.ctrlKey || event.metaKey) {
      return;
    }
    const target = event.target as HTMLElement;
    const tag = target.tagName;
    // Keys typed into a field, a list or the log box are theirs; Space also presses buttons.
    if (tag === "INPUT" || tag === "SELECT" || tag === "TEXTAREA" || target.id === "log") {
      return;
    }
    if ((tag === "BUTTON" || tag === "A") && (event.key === " " || event.key === "Enter")) {
      return;
    }
    const actions: Record<string, () => void> = {
      ArrowLeft: () => selection.select(selection.current - 1),
      ArrowRight: () => selection.select(selection.current + 1),
      PageUp: () => this.stepTurn(-1),
      PageDown: () => this.stepTurn(1),
      Home: () => selection.select(0),
      End: () => selection.select(selection.size - 1),
      " ": () => this.togglePlay(),
    };
    const action = actions[event.key];
    if (action === undefined) {
      return;
    }
    event.preventDefault();
    if (event.key !== " ") {
      this.stopPlaying();
      this.timing.begin(performance.now());
    }
    action();
    this.timing.handled();
  }
}
