// The Model dialog: the policies that the following Starts play the workload under (the
// scheduler, its quantum, the dispatch after a removal, the memory and its placement rule),
// as the window's Model dialog sets them, in the window's words (the glossary's). The names
// and the quantum's range are the engine's, and the quantum's text is read by the window's
// field rule.
import { ModelWord } from "./abi";
import { byId, el } from "./dom";
import type { EngineProxy } from "./engine";
import { lang, term } from "./i18n";
import type { ModelChoice, Policies } from "./protocol";

function word(w: ModelWord, ...args: (string | number)[]): string {
  return term("model", w, ...args);
}

/// The descriptions of each policy's choices, in its enum's order.
const SCHEDULER_TEXTS = [ModelWord.SchedulerRr, ModelWord.SchedulerFcfs, ModelWord.SchedulerSjf, ModelWord.SchedulerSrtf];
const DISPATCH_TEXTS = [ModelWord.DispatchDesign, ModelWord.DispatchSound];
const MEMORY_TEXTS = [ModelWord.MemoryDesign, ModelWord.MemorySound];
const FIT_TEXTS = [ModelWord.FitFirst, ModelWord.FitNext, ModelWord.FitBest, ModelWord.FitWorst];

/// A model that names nothing but the standard policies: none.
export function standardOrNull(model: ModelChoice | null): ModelChoice | null {
  if (model === null) {
    return null;
  }
  const standard = model.scheduler === 0 && model.quantum === null && model.dispatch === 0 && model.memory === 0;
  return standard ? null : model;
}

export class ModelDialog {
  private readonly dialog = el("dialog", { id: "model-dialog", "aria-labelledby": "model-title" });
  private readonly title = el("h2", { id: "model-title" });
  private readonly intro = el("p", { id: "model-intro" });
  private readonly scheduler = el("select", { id: "model-scheduler" });
  private readonly quantum = el("input", {
    id: "model-quantum", type: "text", inputmode: "numeric", autocomplete: "off", "aria-describedby": "model-quantum-message",
  });
  private readonly quantumMessage = el("span", { id: "model-quantum-message", class: "field-message", role: "alert" });
  private readonly dispatch = el("select", { id: "model-dispatch" });
  private readonly memory = el("select", { id: "model-memory" });
  private readonly fit = el("select", { id: "model-fit" });
  private readonly applyButton = el("button", { id: "model-apply", type: "submit" });
  private readonly standardButton = el("button", { id: "model-standard", type: "button" });
  private readonly cancelButton = el("button", { id: "model-cancel", type: "button" });
  private readonly openButton = el("button", { id: "model-open", type: "button", "aria-haspopup": "dialog" });
  private readonly chosenLine = el("span", { id: "model-chosen", role: "status" });
  private readonly labels: [HTMLLabelElement, ModelWord][] = [];
  private policies: Policies | null = null;
  private chosen: ModelChoice | null = null;
  private readonly changeListeners: (() => void)[] = [];

  constructor(private readonly engine: EngineProxy) {
    const form = el("form", { id: "model-form", novalidate: "" });
    const field = (control: HTMLElement, key: ModelWord, ...extra: HTMLElement[]) => {
      const label = el("label", { for: control.id });
      this.labels.push([label, key]);
      return el("div", { class: "model-field" }, label, control, ...extra);
    };
    form.append(
      this.title,
      this.intro,
      field(this.scheduler, ModelWord.Scheduler),
      field(this.quantum, ModelWord.QuantumField, this.quantumMessage),
      field(this.dispatch, ModelWord.Dispatch),
      field(this.memory, ModelWord.Memory),
      field(this.fit, ModelWord.Fit),
      el("div", { class: "model-buttons" }, this.applyButton, this.standardButton, this.cancelButton),
    );
    this.dialog.append(form);
    document.body.append(this.dialog);
    byId<HTMLDivElement>("variant-tools").prepend(this.openButton, this.chosenLine);

    this.openButton.addEventListener("click", () => this.open());
    this.scheduler.addEventListener("change", () => this.enableDependents());
    this.memory.addEventListener("change", () => this.enableDependents());
    this.cancelButton.addEventListener("click", () => this.dialog.close());
    this.standardButton.addEventListener("click", () => this.show(null));
    form.addEventListener("submit", (event) => {
      event.preventDefault();
      void this.apply();
    });
    this.openButton.disabled = true;
    this.relabel();
  }

  /// The engine's names of the policies and the quantum's range, once it is loaded.
  setPolicies(policies: Policies): void {
    this.policies = policies;
    this.openButton.disabled = false;
    this.relabel();
  }

  /// The model of the following Starts; null for the standard one.
  get model(): ModelChoice | null {
    return this.chosen;
  }

  /// Sets the model of the following Starts (a link's).
  set model(model: ModelChoice | null) {
    this.chosen = standardOrNull(model);
    this.showChosen();
  }

  /// Calls listener whenever the model of the following Starts changes.
  onChange(listener: () => void): void {
    this.changeListeners.push(listener);
  }

  relabel(): void {
    this.openButton.textContent = word(ModelWord.Open);
    this.title.textContent = word(ModelWord.Title);
    this.intro.textContent = word(ModelWord.Intro);
    for (const [label, key] of this.labels) {
      label.textContent =
        key === ModelWord.QuantumField && this.policies !== null
          ? word(key, this.policies.quantumMin, this.policies.quantumMax)
          : word(key);
    }
    this.applyButton.textContent = word(ModelWord.Apply);
    this.standardButton.textContent = word(ModelWord.StandardModel);
    this.cancelButton.textContent = word(ModelWord.Cancel);
    const p = this.policies;
    if (p !== null) {
      const names = this.names();
      fillChoices(this.scheduler, p.scheduler, names.scheduler, SCHEDULER_TEXTS);
      fillChoices(this.dispatch, p.dispatch, names.dispatch, DISPATCH_TEXTS);
      fillChoices(this.memory, p.memory, names.memory, MEMORY_TEXTS);
      fillChoices(this.fit, p.fit, names.fit, FIT_TEXTS);
    }
    this.showChosen();
  }

  private showChosen(): void {
    this.chosenLine.textContent = word(ModelWord.Following, this.describe(this.chosen));
  }

  /// The policies' names in the page's language: the runner's in English, the engine's
  /// Russian words in Russian, so that the Russian dialog has no English.
  private names(): Policies["ru"] {
    const p = this.policies as Policies;
    return lang() === "ru" ? p.ru : p;
  }

  /// A model by the policies that are not the standard ones, each after its field's label
  /// ("Scheduler: sjf; Placement: best"), or "standard model".
  describe(model: ModelChoice | null): string {
    if (model === null || this.policies === null) {
      return word(ModelWord.Standard);
    }
    const p = this.names();
    const parts: string[] = [];
    if (model.scheduler !== 0) {
      parts.push(`${word(ModelWord.Scheduler)} ${p.scheduler[model.scheduler]}`);
    }
    if (model.quantum !== null) {
      parts.push(`${word(ModelWord.Quantum)} ${model.quantum}${word(ModelWord.Ms)}`);
    }
    if (model.dispatch !== 0) {
      parts.push(`${word(ModelWord.Dispatch)} ${p.dispatch[model.dispatch]}`);
    }
    if (model.memory !== 0) {
      parts.push(`${word(ModelWord.Memory)} ${p.memory[model.memory]}`, `${word(ModelWord.Fit)} ${p.fit[model.fit]}`);
    }
    return parts.join("; ");
  }

  private open(): void {
    this.show(this.chosen);
    this.quantumMessage.textContent = "";
    this.quantum.removeAttribute("aria-invalid");
    this.dialog.showModal();
    this.scheduler.focus();
  }

  /// Shows model in the controls (null: the standard one).
  private show(model: ModelChoice | null): void {
    this.scheduler.selectedIndex = model?.scheduler ?? 0;
    this.quantum.value = model?.quantum === null || model?.quantum === undefined ? "" : String(model.quantum);
    this.dispatch.selectedIndex = model?.dispatch ?? 0;
    this.memory.selectedIndex = model?.memory ?? 0;
    this.fit.selectedIndex = model?.fit ?? 0;
    this.enableDependents();
  }

  /// The quantum only for the schedulers that take one, the fit only with sound memory.
  private enableDependents(): void {
    const p = this.policies;
    if (p === null) {
      return;
    }
    this.quantum.disabled = !p.takesQuantum[this.scheduler.selectedIndex];
    this.fit.disabled = !p.takesFit[this.memory.selectedIndex];
  }

  /// Takes the controls' model for the following Starts, once the quantum's text passes the
  /// window's rule.
  private async apply(): Promise<void> {
    const p = this.policies;
    if (p === null) {
      return;
    }
    let quantum: number | null = null;
    if (!this.quantum.disabled && this.quantum.value.trim() !== "") {
      const [check] = await this.engine.checkFields(
        [{ text: this.quantum.value, min: p.quantumMin, max: p.quantumMax }],
        lang(),
      );
      if (check.value === null) {
        this.quantumMessage.textContent = check.message;
        this.quantum.setAttribute("aria-invalid", "true");
        this.quantum.focus();
        this.quantum.select();
        return;
      }
      quantum = check.value;
    }
    this.quantumMessage.textContent = "";
    this.quantum.removeAttribute("aria-invalid");
    this.model = {
      scheduler: this.scheduler.selectedIndex,
      quantum,
      dispatch: this.dispatch.selectedIndex,
      memory: this.memory.selectedIndex,
      fit: this.fit.disabled ? 0 : this.fit.selectedIndex,
    };
    this.dialog.close();
    this.openButton.focus();
    for (const listener of this.changeListeners) {
      listener();
    }
  }
}

/// Fills select with one option per policy (its value the runner's name), each labelled, as
/// the window's, with its name in the page's language and its description, keeping the
/// choice.
function fillChoices(select: HTMLSelectElement, ids: string[], names: string[], texts: ModelWord[]): void {
  const chosen = select.selectedIndex;
  select.replaceChildren(
    ...ids.map((id, i) => el("option", { value: id }, texts[i] !== undefined ? `${names[i]} — ${word(texts[i])}` : names[i])),
  );
  select.selectedIndex = Math.max(0, chosen);
}
