// The help: how the simulated system works (docs/model.md, or docs/model.ru.md in Russian,
// made HTML when the page is built) and the explorer's keys, in a dialog that the header's
// Help button or F1 opens, as the desktop's Help window. Escape or Close closes it, and the
// focus goes back where it was.
import { byId } from "./dom";
import { lang } from "./i18n";

export class HelpView {
  private readonly dialog = byId<HTMLDialogElement>("help-dialog");
  private readonly text = byId<HTMLDivElement>("help-text");
  private readonly body = byId<HTMLDivElement>("help-body");
  /// The language of the text shown, or null before the first opening.
  private shown: string | null = null;
  private opener: HTMLElement | null = null;

  constructor() {
    byId<HTMLButtonElement>("help-button").addEventListener("click", () => this.open());
    byId<HTMLButtonElement>("help-close").addEventListener("click", () => this.dialog.close());
    this.dialog.addEventListener("close", () => this.opener?.focus());
    document.addEventListener("keydown", (event) => {
      if (event.key === "F1" && !event.ctrlKey && !event.altKey && !event.metaKey) {
        event.preventDefault();
        this.open();
      }
    });
    // A link to a heading of the text scrolls to it: the page's address is the run's.
    this.text.addEventListener("click", (event) => {
      const link = (event.target as Element).closest<HTMLAnchorElement>("a[data-help-anchor]");
      if (link === null) {
        return;
      }
      event.preventDefault();
      const target = document.getElementById(decodeURIComponent(link.hash.slice(1)));
      target?.scrollIntoView({ block: "start" });
    });
  }

  open(): void {
    if (this.dialog.open) {
      return;
    }
    this.opener = document.activeElement instanceof HTMLElement ? document.activeElement : null;
    this.dialog.showModal();
    this.relabel();
    this.body.scrollTop = 0;
  }

  /// The text in the page's language; closed, the dialog holds none until it opens.
  relabel(): void {
    if (this.shown === lang()) {
      return;
    }
    if (!this.dialog.open) {
      this.text.replaceChildren();
      this.shown = null;
      return;
    }
    const template = document.getElementById(`help-${lang()}`) as HTMLTemplateElement | null;
    this.text.replaceChildren(...(template === null ? [] : [template.content.cloneNode(true)]));
    this.shown = lang();
  }
}
