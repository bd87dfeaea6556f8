// The main form: the four parameters, the quiz's switch and question count, and Start. The
// fields' rule (what a text must be, the ranges, the first values and the messages) is the
// window's own, in the engine.
import { Field } from "./abi";
import { byId } from "./dom";
import type { EngineProxy } from "./engine";
import { FIELD_RULES, defaultParams, fieldInput } from "./fields";
import { lang, t } from "./i18n";
import type { FieldBounds, SimParams } from "./protocol";

/// What the form asks for: a run with these parameters, and a quiz of quizCount questions
/// about it (null: no quiz).
export interface StartRequest {
  params: SimParams;
  quizCount: number | null;
}

export class SimulatorForm {
  private readonly form = byId<HTMLFormElement>("form");
  private readonly startButton = byId<HTMLButtonElement>("start");
  private readonly quizToggle = byId<HTMLInputElement>("quiz-toggle");
  private readonly quizCount = byId<HTMLInputElement>("quiz-count");
  /// The fields' ranges and first values (by Field), from the engine once it is loaded.
  private bounds: FieldBounds[] = [];

  /// onSubmit runs for each Start (the button, or Enter in a field).
  constructor(
    private readonly engine: EngineProxy,
    onSubmit: () => void,
  ) {
    this.form.addEventListener("submit", (event) => {
      event.preventDefault();
      onSubmit();
    });
  }

  /// The engine is loaded: the fields take their ranges, and those still empty (nothing
  /// typed into them while it loaded) show their first values.
  setBounds(bounds: FieldBounds[]): void {
    this.bounds = bounds;
    const first = defaultParams(bounds);
    for (const rule of FIELD_RULES) {
      const input = fieldInput(rule);
      if (input.value === "") {
        input.value = String(first[rule.key]);
      }
    }
    if (this.quizCount.value === "") {
      this.quizCount.value = String(bounds[Field.QuizQuestions].first);
    }
    this.relabel();
  }

  get fieldBounds(): FieldBounds[] {
    return this.bounds;
  }

  /// The parameters that the fields show first.
  get defaults(): SimParams {
    return defaultParams(this.bounds);
  }

  /// The question count's label, with its range, and a refused field's message in the
  /// page's language.
  relabel(): void {
    const quiz = this.bounds[Field.QuizQuestions];
    if (quiz !== undefined) {
      byId<HTMLLabelElement>("quiz-count-label").textContent = t("quizCount", quiz.min, quiz.max);
    }
    const refused = [
      ...FIELD_RULES.map((rule) => ({ id: rule.key as string, field: rule.field })),
      { id: "quiz-count", field: Field.QuizQuestions },
    ].filter(({ id }) => byId<HTMLInputElement>(id).getAttribute("aria-invalid") === "true");
    if (refused.length === 0 || this.bounds.length === 0) {
      return;
    }
    const texts = refused.map(({ id, field }) => ({
      text: byId<HTMLInputElement>(id).value, min: this.bounds[field].min, max: this.bounds[field].max,
    }));
    void this.engine.checkFields(texts, lang()).then((checks) => {
      for (const [i, { id }] of refused.entries()) {
        const message = byId<HTMLSpanElement>(`${id}-message`);
        if (message.textContent !== "") {
          message.textContent = checks[i].message;
        }
      }
    });
  }

  /// Start is offered (or not, while the page is busy).
  setEnabled(enabled: boolean): void {
    this.startButton.disabled = !enabled;
  }

  /// Shows params in the fields, with no message.
  write(params: SimParams): void {
    for (const rule of FIELD_RULES) {
      const input = fieldInput(rule);
      input.value = String(params[rule.key]);
      input.removeAttribute("aria-invalid");
      byId<HTMLSpanElement>(`${rule.key}-message`).textContent = "";
    }
  }

  /// The form's parameters by the window's rule, or null after showing the first bad
  /// field's message; with the quiz on, its question count too.
  async read(): Promise<StartRequest | null> {
    const quizOn = this.quizToggle.checked;
    const inputs = [
      ...FIELD_RULES.map((rule) => ({ id: rule.key as string, field: rule.field })),
      ...(quizOn ? [{ id: "quiz-count", field: Field.QuizQuestions }] : []),
    ].map(({ id, field }) => ({
      input: byId<HTMLInputElement>(id),
      message: byId<HTMLSpanElement>(`${id}-message`),
      bounds: this.bounds[field],
    }));
    const checks = await this.engine.checkFields(
      inputs.map(({ input, bounds }) => ({ text: input.value, min: bounds.min, max: bounds.max })),
      lang(),
    );
    for (const { message } of inputs) {
      message.textContent = "";
    }
    const params: Partial<SimParams> = {};
    for (const [i, { input, message }] of inputs.entries()) {
      if (checks[i].value === null) {
        refuseField(input, message, checks[i].message);
        return null;
      }
      input.removeAttribute("aria-invalid");
      if (i < FIELD_RULES.length) {
        params[FIELD_RULES[i].key] = checks[i].value as number;
      }
    }
    return { params: params as SimParams, quizCount: quizOn ? checks[FIELD_RULES.length].value : null };
  }
}

/// Shows a field's message and takes the focus there.
function refuseField(input: HTMLInputElement, message: HTMLSpanElement, text: string): void {
  message.textContent = text;
  input.setAttribute("aria-invalid", "true");
  input.focus();
  input.select();
}
