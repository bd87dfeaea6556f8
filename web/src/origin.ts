// Where the shown run comes from: its seed and run number, how the seed was chosen, the
// vorlik-cli command that replays it and the link to it.
import { byId } from "./dom";
import { formatFragment } from "./fragment";
import { lang, t } from "./i18n";
import type { ExplorerSelection } from "./selection";
import type { SimulatorSession } from "./session";

export class RunOriginView {
  private readonly seedLine = byId<HTMLParagraphElement>("seed-line");
  private readonly note = byId<HTMLParagraphElement>("seed-note");
  private readonly command = byId<HTMLInputElement>("replay-command");
  private readonly link = byId<HTMLAnchorElement>("run-link");
  private readonly modelLine = byId<HTMLParagraphElement>("model-line");

  constructor(
    private readonly session: SimulatorSession,
    private readonly selection: ExplorerSelection,
  ) {
    selection.onRun(() => this.show());
    byId<HTMLButtonElement>("copy").addEventListener("click", () => this.copy());
    byId<HTMLButtonElement>("copy-link").addEventListener("click", () => this.copyLink());
  }

  /// Shows the session's seed and the shown run's origin, in the page's language.
  show(): void {
    const run = this.selection.run;
    const seed = this.session.seed;
    if (seed === null) {
      this.seedLine.textContent = "";
      return;
    }
    if (run === null) {
      this.seedLine.textContent = t("seedOnly", seed);
      this.command.value = `vorlik-cli --seed ${seed}`;
    } else {
      this.seedLine.textContent = t("seedRun", run.seed, run.run);
      this.command.value = run.replayCommand;
    }
    const notes: string[] = [];
    if (this.session.fromClock) {
      notes.push(t("seedFromClock"));
    }
    if (run?.fromState) {
      notes.push(t("seedFromState"));
    }
    this.note.textContent = notes.join(" ");
    const base = location.href.replace(/#.*$/, "");
    this.link.href = base + formatFragment(seed, this.session.runs, run?.modelLink ?? "");
    this.modelLine.textContent = run === null ? "" : run.modelCaption[lang() === "ru" ? 1 : 0];
    // A link or a command would replay the run whole: none while a quiz hides its end.
    const hidden = run?.partial === true;
    this.command.closest<HTMLElement>(".replay")!.hidden = hidden;
    this.link.parentElement!.hidden = hidden;
  }

  /// Copies the link to the run; from a page opened as a file, only its fragment, which
  /// replays the run in that same file or in the page served from a web address.
  private copyLink(): void {
    const linkStatus = byId<HTMLSpanElement>("link-status");
    const local = location.protocol === "file:";
    const text = local ? new URL(this.link.href).hash : this.link.href;
    const done = () => (linkStatus.textContent = local ? t("fragmentCopied", text) : t("linkCopied"));
    if (navigator.clipboard === undefined) {
      linkStatus.textContent = t("linkCopyFailed");
      return;
    }
    navigator.clipboard.writeText(text).then(done, () => (linkStatus.textContent = t("linkCopyFailed")));
  }

  private copy(): void {
    const copyStatus = byId<HTMLSpanElement>("copy-status");
    const fallback = () => {
      this.command.select();
      copyStatus.textContent = document.execCommand("copy") ? t("copied") : t("copyFailed");
    };
    if (navigator.clipboard === undefined) {
      fallback();
      return;
    }
    navigator.clipboard.writeText(this.command.value).then(
      () => (copyStatus.textContent = t("copied")),
      fallback,
    );
  }
}
