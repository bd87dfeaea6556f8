// The shown run's quantum and the cost of each operation, as the engine derives them, in the
// header: one line (cut short where the header is narrow), which opens on all of it and
// where the figures come from, as the desktop's tooltip says.
// The words are the glossary's, the figures the engine's.
import { AidWord } from "./abi";
import { byId } from "./dom";
import { term } from "./i18n";
import type { ExplorerSelection } from "./selection";

export class CostsView {
  private readonly box = byId<HTMLDetailsElement>("costs");
  private readonly text = byId<HTMLElement>("costs-text");
  private readonly why = byId<HTMLParagraphElement>("costs-why");

  constructor(private readonly selection: ExplorerSelection) {
    selection.onRun(() => this.show());
  }

  /// The shown run's figures, in the page's language.
  show(): void {
    const run = this.selection.run;
    this.box.hidden = run === null;
    if (run === null) {
      return;
    }
    const costs = term("aids", AidWord.Costs, ...run.costs);
    const why = term("aids", AidWord.CostsWhy, run.maxDuration);
    this.text.textContent = costs.replace("\n", " ");
    this.text.title = `${costs}\n\n${why}`;
    this.why.textContent = this.text.title;
  }
}
