// The quiz: a view of explore's QuizSession in the engine, which asks the questions of
// vorlik-cli --quiz N about the shown run one at a time and shows the run only through each
// question's line. The words are the glossary's, the desktop quiz pane's.
import { AnswerInput, QuizWord } from "./abi";
import { byId, el } from "./dom";
import type { EngineProxy } from "./engine";
import { lang, t, term } from "./i18n";
import type { QuizMark, QuizQuestion } from "./protocol";
import type { ExplorerSelection } from "./selection";

export class QuizPane {
  private questions: QuizQuestion[] = [];
  /** the open question; -1 none; questions.length once the score is shown */
  private current = -1;
  private mark: QuizMark | null = null;
  /** the segments ticked, in the order they were ticked */
  private ticked: string[] = [];
  private busy = false;

  constructor(
    private readonly engine: EngineProxy,
    private readonly selection: ExplorerSelection,
  ) {
    byId<HTMLFormElement>("quiz-form").addEventListener("submit", (event) => {
      event.preventDefault();
      void this.answer();
    });
    byId<HTMLButtonElement>("quiz-next").addEventListener("click", () => void this.next());
  }

  /// A question of the quiz is open (its score not yet shown).
  get running(): boolean {
    return this.current >= 0 && this.current < this.questions.length;
  }

  /// Closes the quiz, for a new run.
  close(): void {
    this.questions = [];
    this.current = -1;
    this.mark = null;
    byId<HTMLElement>("quiz").hidden = true;
    byId<HTMLParagraphElement>("quiz-empty").textContent = "";
    byId<HTMLSpanElement>("quiz-count-message").textContent = "";
  }

  /// Opens a quiz of count questions about the shown run.
  async open(count: number): Promise<void> {
    const opened = await this.engine.quiz(count, lang());
    if (opened.error !== undefined || opened.result === undefined) {
      byId<HTMLSpanElement>("quiz-count-message").textContent = opened.error ?? "";
      return;
    }
    this.questions = opened.questions;
    this.selection.show(opened.result);
    this.showQuestion(0);
  }

  /// The quiz's texts in the page's language.
  relabel(): void {
    const n = this.questions.length;
    if (this.current < 0) {
      return;
    }
    const over = this.current >= n;
    byId<HTMLFormElement>("quiz-form").hidden = over;
    const progress = byId<HTMLParagraphElement>("quiz-progress");
    progress.hidden = over;
    if (!over) {
      const q = this.questions[this.current];
      progress.textContent = lang() === "ru" ? q.headingRu : q.headingEn;
      const question = byId<HTMLElement>("quiz-question");
      question.lang = lang();
      question.textContent = lang() === "ru" ? q.textRu : q.textEn;
    }
    const mark = this.mark;
    const explanation = byId<HTMLParagraphElement>("quiz-explanation");
    byId<HTMLParagraphElement>("quiz-verdict").textContent =
      mark === null || over ? "" : mark.right ? term("quiz", QuizWord.Right) : term("quiz", QuizWord.Wrong, mark.answer);
    explanation.lang = lang();
    explanation.textContent = mark === null || over ? "" : lang() === "ru" ? mark.explanationRu : mark.explanationEn;
    const next = byId<HTMLButtonElement>("quiz-next");
    next.hidden = mark === null || over;
    next.textContent = this.current + 1 < n ? term("quiz", QuizWord.NextQuestion) : t("quizFinish");
    byId<HTMLParagraphElement>("quiz-score").textContent =
      over && mark !== null ? term("quiz", QuizWord.Score, mark.score, n) : "";
    // The choices' labels.
    for (const label of byId<HTMLDivElement>("quiz-answer").querySelectorAll<HTMLElement>("[data-label-en]")) {
      label.textContent = lang() === "ru" ? label.dataset.labelRu ?? "" : label.dataset.labelEn ?? "";
    }
    if (!over) {
      this.showOrder();
    }
  }

  private showQuestion(index: number): void {
    this.current = index;
    this.mark = null;
    this.ticked = [];
    const q = this.questions[index];
    const answer = byId<HTMLDivElement>("quiz-answer");
    const label = (c: QuizQuestion["choices"][number]) => ({ "data-label-en": c.labelEn, "data-label-ru": c.labelRu });
    if (q.input === AnswerInput.Segments && !q.oneChoice) {
      // Ticked in order: each tick shows its place, and the list under them changes it.
      const boxes = q.choices.map((c, k) => {
        const box = el("input", { type: "checkbox", id: `quiz-choice-${k}`, value: c.answer, "aria-describedby": `quiz-place-${k}` });
        box.addEventListener("change", () => {
          this.ticked = this.ticked.filter((v) => v !== c.answer);
          if (box.checked) {
            this.ticked.push(c.answer);
          }
          this.showOrder();
        });
        return el("span", { class: "quiz-choice" },
          el("label", {}, box, " ", el("span", label(c))),
          el("span", { class: "quiz-order", id: `quiz-place-${k}`, "data-answer": c.answer }));
      });
      answer.replaceChildren(el("p", { "data-t": "quizTick" }, t("quizTick")), ...boxes,
        el("ol", { id: "quiz-order", "aria-label": t("quizOrder") }));
    } else if (q.input === AnswerInput.Segments || q.input === AnswerInput.Choice) {
      // One answer: a single choice, none chosen at first.
      answer.replaceChildren(el("div", { role: "radiogroup", "aria-labelledby": "quiz-question" },
        ...q.choices.map((c, k) => el("label", {},
          el("input", { type: "radio", name: "quiz-choice", id: `quiz-choice-${k}`, value: c.answer }),
          " ", el("span", label(c))))));
    } else {
      const input = el("input", { id: "quiz-input", type: "text", autocomplete: "off" });
      answer.replaceChildren(el("label", { for: "quiz-input", "data-t": "quizAnswer" }, t("quizAnswer")), " ", input);
    }
    byId<HTMLFieldSetElement>("quiz-fieldset").disabled = false;
    byId<HTMLButtonElement>("quiz-check").disabled = false;
    byId<HTMLParagraphElement>("quiz-empty").textContent = "";
    byId<HTMLElement>("quiz").hidden = false;
    this.relabel();
    (answer.querySelector("input, select") as HTMLElement | null)?.focus();
  }

  /// The ticked segments' places, by each box and in the list that reorders them.
  private showOrder(): void {
    const answer = byId<HTMLDivElement>("quiz-answer");
    for (const badge of answer.querySelectorAll<HTMLElement>(".quiz-order")) {
      const place = this.ticked.indexOf(badge.dataset.answer ?? "");
      badge.textContent = place < 0 ? "" : String(place + 1);
    }
    const list = answer.querySelector<HTMLOListElement>("#quiz-order");
    if (list === null) {
      return;
    }
    list.setAttribute("aria-label", t("quizOrder"));
    const q = this.questions[this.current];
    const move = (from: number, to: number) => {
      const [item] = this.ticked.splice(from, 1);
      this.ticked.splice(to, 0, item);
      this.showOrder();
      list.querySelectorAll<HTMLButtonElement>("button")[to * 2 + (to < from ? 0 : 1)]?.focus();
    };
    list.replaceChildren(...this.ticked.map((value, place) => {
      const choice = q.choices.find((c) => c.answer === value);
      const name = choice === undefined ? value : lang() === "ru" ? choice.labelRu : choice.labelEn;
      const earlier = el("button", { type: "button", "aria-label": t("quizEarlier", name) }, "↑");
      const later = el("button", { type: "button", "aria-label": t("quizLater", name) }, "↓");
      earlier.disabled = place === 0;
      later.disabled = place === this.ticked.length - 1;
      earlier.addEventListener("click", () => move(place, place - 1));
      later.addEventListener("click", () => move(place, place + 1));
      return el("li", {}, name, " ", earlier, later);
    }));
  }

  /// What the open question's input says; empty when nothing is given.
  private typed(q: QuizQuestion): string {
    if (q.input === AnswerInput.Segments && !q.oneChoice) {
      return this.ticked.join(" ");
    }
    if (q.input === AnswerInput.Segments || q.input === AnswerInput.Choice) {
      return byId<HTMLDivElement>("quiz-answer").querySelector<HTMLInputElement>("input[type=radio]:checked")?.value ?? "";
    }
    return byId<HTMLInputElement>("quiz-input").value;
  }

  private async answer(): Promise<void> {
    const index = this.current;
    if (this.busy || index < 0 || index >= this.questions.length || this.mark !== null) {
      return;
    }
    const q = this.questions[index];
    const typed = this.typed(q);
    // An empty answer is not taken: it would cost the question.
    const empty = byId<HTMLParagraphElement>("quiz-empty");
    if (typed.trim() === "") {
      empty.textContent = t("quizEmpty");
      byId<HTMLDivElement>("quiz-answer").querySelector<HTMLElement>("input")?.focus();
      return;
    }
    empty.textContent = "";
    this.busy = true;
    try {
      const { mark, result } = await this.engine.quizAnswer(index, typed);
      if (this.current !== index) {
        return; // a new run closed the quiz meanwhile
      }
      this.mark = mark;
      // The answer shows the run through the next question's line.
      this.selection.show(result);
      byId<HTMLFieldSetElement>("quiz-fieldset").disabled = true;
      byId<HTMLButtonElement>("quiz-check").disabled = true;
      this.relabel();
      byId<HTMLButtonElement>("quiz-next").focus();
    } finally {
      this.busy = false;
    }
  }

  private async next(): Promise<void> {
    const index = this.current;
    if (this.busy || this.mark === null || index >= this.questions.length) {
      return;
    }
    this.busy = true;
    try {
      const shown = await this.engine.quizNext();
      if (this.current !== index || shown === null) {
        return;
      }
      this.selection.show(shown);
      if (index + 1 < this.questions.length) {
        this.showQuestion(index + 1);
      } else {
        this.current = this.questions.length;
        this.relabel();
        byId<HTMLParagraphElement>("quiz-score").focus();
      }
    } finally {
      this.busy = false;
    }
  }
}
