// The main form: the four parameters, the quiz's switch and question count, and Start. The
// fields' rule (what a text must be, the ranges and the messages) is the window's own, in
// the engine.
import { byId } from "./dom";
import type { EngineProxy } from "./engine";
import { FIELD_RULES } from "./fields";
import type { SimParams } from "./protocol";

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
  /// The accepted ranges of the four fields and of the quiz's question count, from the
  /// engine once it is loaded.
  private bounds: [number, number][] = [];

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

  /// The engine is loaded: the fields' ranges are known.
  setBounds(bounds: [number, number][]): void {
    this.bounds = bounds;
  }

  get fieldBounds(): [number, number][] {
    return this.bounds;
  }

  /// Start is offered (or not, while the page is busy).
  setEnabled(enabled: boolean): void {
    this.startButton.disabled = !enabled;
  }

  /// Shows params in the fields, with no message.
  write(params: SimParams): void {
    for (const rule of FIELD_RULES) {
      const input = byId<HTMLInputElement>(rule.key);
      input.value = String(params[rule.key]);
      input.removeAttribute("aria-invalid");
      byId<HTMLSpanElement>(`${rule.key}-message`).textContent = "";
    }
  }

  /// The form's parameters by the window's rule, or null after showing the first bad
  /// field's message; with the quiz on, its question count too.
  async read(): Promise<StartRequest | null> {
    const quizOn = this.quizToggle.checked;
    const inputs = [...FIELD_RULES.map((rule) => rule.key as string), ...(quizOn ? ["quiz-count"] : [])]
      .map((id) => ({ input: byId<HTMLInputElement>(id), message: byId<HTMLSpanElement>(`${id}-message`) }));
    const checks = await this.engine.checkFields(inputs.map(({ input }, i) =>
      ({ text: input.value, min: this.bounds[i][0], max: this.bounds[i][1] })));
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
