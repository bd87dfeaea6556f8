// The quiz: the questions of vorlik-cli --quiz N about the shown run, one at a time, with
// the run shown only through each question's line.
import { AnswerType } from "./abi";
import { byId, el } from "./dom";
import type { EngineProxy } from "./engine";
import { lang, t } from "./i18n";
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

  /// Closes the quiz, for a new run.
  close(): void {
    this.questions = [];
    this.current = -1;
    this.mark = null;
    byId<HTMLElement>("quiz").hidden = true;
    byId<HTMLSpanElement>("quiz-count-message").textContent = "";
  }

  /// Opens a quiz of count questions about the shown run.
  async open(count: number): Promise<void> {
    const opened = await this.engine.quiz(count);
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
      progress.textContent = q.line > 0
        ? t("quizProgress", this.current + 1, n, q.line) : t("quizProgressEnd", this.current + 1, n);
      const question = byId<HTMLElement>("quiz-question");
      question.lang = lang();
      question.textContent = lang() === "ru" ? q.textRu : q.textEn;
    }
    const mark = this.mark;
    const explanation = byId<HTMLParagraphElement>("quiz-explanation");
    byId<HTMLParagraphElement>("quiz-verdict").textContent =
      mark === null || over ? "" : mark.right ? t("quizRight") : t("quizWrong", mark.answer);
    explanation.lang = lang();
    explanation.textContent = mark === null || over ? "" : lang() === "ru" ? mark.explanationRu : mark.explanationEn;
    const next = byId<HTMLButtonElement>("quiz-next");
    next.hidden = mark === null || over;
    next.textContent = this.current + 1 < n ? t("quizNext") : t("quizFinish");
    byId<HTMLParagraphElement>("quiz-score").textContent = over && mark !== null ? t("quizScore", mark.score, n) : "";
  }

  private showQuestion(index: number): void {
    this.current = index;
    this.mark = null;
    this.ticked = [];
    const q = this.questions[index];
    const answer = byId<HTMLDivElement>("quiz-answer");
    if (q.type === AnswerType.Segments) {
      answer.replaceChildren(el("p", { "data-t": "quizTick" }, t("quizTick")), ...q.segmentChoices.map(([pid, segment]) => {
        const value = `${pid}:${segment}`;
        const box = el("input", { type: "checkbox", id: `quiz-seg-${pid}-${segment}`, value });
        box.addEventListener("change", () => {
          this.ticked = this.ticked.filter((v) => v !== value);
          if (box.checked) {
            this.ticked.push(value);
          }
        });
        return el("label", {}, box, ` ${value}`);
      }));
    } else if (q.type === AnswerType.Word || q.pidChoices.length > 0) {
      const choices = q.type === AnswerType.Word ? ["finished", "removed"] : q.pidChoices.map(String);
      const select = el("select", { id: "quiz-input" },
        ...choices.map((c) => el("option", { value: c }, q.type === AnswerType.Word ? c : `P${c}`)));
      answer.replaceChildren(el("label", { for: "quiz-input", "data-t": "quizAnswer" }, t("quizAnswer")), " ", select);
    } else {
      const input = el("input", { id: "quiz-input", type: "text", inputmode: "numeric", autocomplete: "off" });
      answer.replaceChildren(el("label", { for: "quiz-input", "data-t": "quizAnswer" }, t("quizAnswer")), " ", input);
    }
    byId<HTMLFieldSetElement>("quiz-fieldset").disabled = false;
    byId<HTMLButtonElement>("quiz-check").disabled = false;
    byId<HTMLElement>("quiz").hidden = false;
    this.relabel();
    (answer.querySelector("input, select") as HTMLElement | null)?.focus();
  }

  private async answer(): Promise<void> {
    const index = this.current;
    if (this.busy || index < 0 || index >= this.questions.length || this.mark !== null) {
      return;
    }
    const q = this.questions[index];
    const typed = q.type === AnswerType.Segments ? this.ticked.join(" ")
      : (document.getElementById("quiz-input") as HTMLInputElement | HTMLSelectElement).value;
    this.busy = true;
    try {
      const mark = await this.engine.quizAnswer(index, typed);
      if (this.current !== index) {
        return; // a new run closed the quiz meanwhile
      }
      this.mark = mark;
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
      const shown = await this.engine.quizShow(index + 1);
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
