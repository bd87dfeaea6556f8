// The page: the main form and its log, the run's origin and downloads, and the run
// explorer's views. Everything about a run comes from the engine's worker.
import { byId, el } from "./dom";
import { EngineProxy } from "./engine";
import { EventTable } from "./eventtable";
import { DEFAULT_PARAMS, FIELD_RULES } from "./fields";
import { formatFragment, parseFragment } from "./fragment";
import { lang, setLang, t, type Lang, type TextKey } from "./i18n";
import type { MemoryMapData, QuizMark, QuizQuestion, RunOutcome, RunResult, SimParams } from "./protocol";
import { ExplorerSelection } from "./selection";
import { TIMELINE_WIDTH, eventX, legendItems, paintTimeline, timelineHeight, type PaintedTimeline } from "./timeline";

const engine = new EngineProxy();
const selection = new ExplorerSelection();
const table = new EventTable(selection);

/// The session: the seed set last, every Start's parameters since, and the shown run.
const session = {
  /** null until the engine is seeded */
  seed: null as number | null,
  fromClock: false,
  runs: [] as SimParams[],
  shown: null as RunResult | null,
  kindNames: [] as string[],
  busy: false,
};

const form = byId<HTMLFormElement>("form");
const startButton = byId<HTMLButtonElement>("start");
const status = byId<HTMLDivElement>("run-status");
const fragmentMessage = byId<HTMLDivElement>("fragment-message");

// ---- Texts and language

function applyTexts(): void {
  document.documentElement.lang = lang();
  document.title = `Vorlik — ${t("title").replace(/^Vorlik — /, "")}`;
  for (const node of document.querySelectorAll<HTMLElement>("[data-t]")) {
    node.textContent = t(node.dataset.t as TextKey);
  }
  const legend = byId<HTMLUListElement>("legend");
  legend.replaceChildren(...legendItems().map(({ shape, text }) => el("li", {}, shape, text)));
  const head = byId<HTMLTableRowElement>("stats-head");
  head.replaceChildren(...t("statsCols").split(",").map((c) => el("th", { scope: "col" }, c)));
  byId<HTMLSelectElement>("lang").value = lang();
  updatePlayButton();
  showOrigin();
  table.relabel();
  if (session.shown !== null) {
    showStats(session.shown);
    showTimeline(session.shown);
    void showMemoryMap(selection.current);
    void showWhy(selection.current);
  }
  showQuiz();
}

byId<HTMLSelectElement>("lang").addEventListener("change", (event) => {
  setLang((event.target as HTMLSelectElement).value as Lang);
  applyTexts();
});

// ---- The form

/// The accepted ranges of the four fields and of the quiz's question count, from the
/// engine once it is loaded.
let fieldBounds: [number, number][] = [];

/// Shows a field's message and takes the focus there.
function refuseField(input: HTMLInputElement, message: HTMLSpanElement, text: string): void {
  message.textContent = text;
  input.setAttribute("aria-invalid", "true");
  input.focus();
  input.select();
}

/// The form's parameters by the window's rule, or null after showing the first bad field's
/// message; with the quiz on, its question count too.
async function readFields(): Promise<{ params: SimParams; quizCount: number | null } | null> {
  const quizOn = byId<HTMLInputElement>("quiz-toggle").checked;
  const inputs = [...FIELD_RULES.map((rule) => rule.key as string), ...(quizOn ? ["quiz-count"] : [])]
    .map((id) => ({ input: byId<HTMLInputElement>(id), message: byId<HTMLSpanElement>(`${id}-message`) }));
  const checks = await engine.checkFields(inputs.map(({ input }, i) =>
    ({ text: input.value, min: fieldBounds[i][0], max: fieldBounds[i][1] })));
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

function writeFields(params: SimParams): void {
  for (const rule of FIELD_RULES) {
    const input = byId<HTMLInputElement>(rule.key);
    input.value = String(params[rule.key]);
    input.removeAttribute("aria-invalid");
    byId<HTMLSpanElement>(`${rule.key}-message`).textContent = "";
  }
}

form.addEventListener("submit", (event) => {
  event.preventDefault();
  void start();
});

async function start(): Promise<void> {
  if (session.busy) {
    return;
  }
  session.busy = true;
  startButton.disabled = true;
  const started = performance.now();
  try {
    // The fields come first: a typo must not cost the last run.
    const fields = await readFields();
    if (fields === null) {
      return;
    }
    const { params, quizCount } = fields;
    closeQuiz();
    const outcome = await engine.run(params);
    session.runs.push(params);
    applyOutcome(outcome);
    measureAfterPaint("vorlik:start", started);
    if (outcome.result !== undefined && quizCount !== null) {
      await openQuiz(quizCount);
    }
  } catch (e) {
    status.textContent = t("engineFailed", e instanceof Error ? e.message : String(e));
  } finally {
    session.busy = false;
    startButton.disabled = false;
    markDone();
  }
}

function applyOutcome(outcome: RunOutcome): void {
  session.kindNames = outcome.kindNames;
  status.textContent = outcome.error !== undefined ? t("engineFailed", outcome.error) : "";
  if (outcome.result !== undefined) {
    showRun(outcome.result);
  }
  showOrigin();
}

/// Counts the Starts and links the page has finished with, whether it showed a run or a
/// message, in <body data-done>, once the frame that shows them (the statistics too) is
/// painted: the browser tests wait for it to move, which no earlier state can show.
function markDone(): void {
  requestAnimationFrame(() =>
    setTimeout(() => (document.body.dataset.done = String(Number(document.body.dataset.done ?? 0) + 1)), 0),
  );
}

/// Records how long from start until the next frame has been painted, for the benchmark
/// (bench/web); the page itself never reads it.
function measureAfterPaint(name: string, start: number): void {
  requestAnimationFrame(() =>
    setTimeout(() => performance.measure(name, { start, end: performance.now() }), 0),
  );
}

// ---- The run's origin: seed, run, replay command and link

function showOrigin(): void {
  const run = session.shown;
  const seedLine = byId<HTMLParagraphElement>("seed-line");
  const note = byId<HTMLParagraphElement>("seed-note");
  const command = byId<HTMLInputElement>("replay-command");
  const link = byId<HTMLAnchorElement>("run-link");
  if (session.seed === null) {
    seedLine.textContent = "";
    return;
  }
  if (run === null) {
    seedLine.textContent = t("seedOnly", session.seed);
    command.value = `vorlik-cli --seed ${session.seed}`;
  } else {
    seedLine.textContent = t("seedRun", run.seed, run.run);
    command.value = run.replayCommand;
  }
  const notes: string[] = [];
  if (session.fromClock) {
    notes.push(t("seedFromClock"));
  }
  if (run?.fromState) {
    notes.push(t("seedFromState"));
  }
  note.textContent = notes.join(" ");
  const base = location.href.replace(/#.*$/, "");
  link.href = base + formatFragment(session.seed, session.runs);
  // A link or a command would replay the run whole: none while a quiz hides its end.
  const hidden = run?.partial === true;
  command.closest<HTMLElement>(".replay")!.hidden = hidden;
  link.parentElement!.hidden = hidden;
}

byId<HTMLButtonElement>("copy").addEventListener("click", () => {
  const command = byId<HTMLInputElement>("replay-command");
  const copyStatus = byId<HTMLSpanElement>("copy-status");
  const fallback = () => {
    command.select();
    copyStatus.textContent = document.execCommand("copy") ? t("copied") : t("copyFailed");
  };
  if (navigator.clipboard === undefined) {
    fallback();
    return;
  }
  navigator.clipboard.writeText(command.value).then(
    () => (copyStatus.textContent = t("copied")),
    fallback,
  );
});

// ---- The shown run

function showRun(run: RunResult): void {
  session.shown = run;
  const log = byId<HTMLPreElement>("log");
  // In blocks of lines that the browser lays out only when they scroll into view.
  const blocks: HTMLElement[] = [];
  for (let i = 0; i < run.russian.length; i += LOG_BLOCK) {
    const lines = run.russian.slice(i, i + LOG_BLOCK);
    const block = el("span", { class: "log-block" }, lines.join("\n") + "\n");
    block.style.containIntrinsicSize = `auto ${lines.length * LOG_LINE}px`;
    blocks.push(block);
  }
  log.replaceChildren(...blocks);
  // To the end, as the window shows a finished run; read once the frame's layout is due.
  requestAnimationFrame(() => (log.scrollTop = log.scrollHeight));
  // A quiz shows part of the run: nothing to take away until it is over.
  for (const id of ["dl-log", "dl-csv", "dl-json", "dl-svg", "dl-png"]) {
    byId<HTMLButtonElement>(id).disabled = run.partial;
  }
  byId<HTMLButtonElement>("play").disabled = false;
  stopPlaying();
  selection.reset(run.russian.length);
  table.show(run, session.kindNames);
  showTimeline(run);
  selection.select(run.russian.length - 1);
  // The statistics lie below the other views: they follow once those are painted.
  requestAnimationFrame(() =>
    setTimeout(() => {
      if (session.shown === run) {
        showStats(run);
      }
    }, 0),
  );
}

/// Lines per block of the log box, and the height of one line (px, as in style.css).
const LOG_BLOCK = 100;
const LOG_LINE = 17;

let painted: PaintedTimeline | null = null;
let cursor: SVGLineElement | null = null;

function showTimeline(run: RunResult): void {
  const box = byId<HTMLDivElement>("timeline");
  painted = paintTimeline(run.timeline);
  const timelineSvg = painted.root;
  timelineSvg.setAttribute("role", "img");
  timelineSvg.setAttribute("aria-label", t("timelineLabel"));
  // The cursor lies on a drawing of its own over the timeline, so that a step repaints it
  // alone.
  const height = timelineHeight(run.timeline);
  const overlay = document.createElementNS("http://www.w3.org/2000/svg", "svg");
  overlay.setAttribute("viewBox", `0 0 ${TIMELINE_WIDTH} ${height}`);
  overlay.setAttribute("class", "timeline-cursor");
  overlay.setAttribute("aria-hidden", "true");
  cursor = document.createElementNS("http://www.w3.org/2000/svg", "line");
  cursor.setAttribute("stroke", "#000");
  cursor.setAttribute("stroke-dasharray", "3,2");
  cursor.setAttribute("y1", "0");
  cursor.setAttribute("y2", String(height));
  overlay.append(cursor);
  box.replaceChildren(timelineSvg, overlay);
  moveCursor(selection.current);
}

function moveCursor(index: number): void {
  if (cursor === null || session.shown === null || index < 0) {
    return;
  }
  const x = eventX(session.shown.timeline, index).toFixed(1);
  cursor.setAttribute("x1", x);
  cursor.setAttribute("x2", x);
}

const tooltip = byId<HTMLDivElement>("tooltip");
const timelineBox = byId<HTMLDivElement>("timeline");
/// The event drawn under a pointer event on the timeline; -1 for none.
function timelineEventAt(event: MouseEvent): number {
  const root = painted?.root;
  const matrix = root?.getScreenCTM();
  if (painted === null || root === undefined || matrix == null) {
    return -1;
  }
  const point = new DOMPoint(event.clientX, event.clientY).matrixTransform(matrix.inverse());
  return painted.eventAt(point.x, point.y);
}

timelineBox.addEventListener("pointermove", (event) => {
  const run = session.shown;
  const index = timelineEventAt(event);
  if (index < 0 || run === null) {
    tooltip.hidden = true;
    return;
  }
  tooltip.textContent = `${index + 1}. ${run.russian[index]}\n${run.english[index]}`;
  tooltip.style.left = `${Math.min(event.clientX + 12, window.innerWidth - 420)}px`;
  tooltip.style.top = `${event.clientY + 14}px`;
  tooltip.hidden = false;
});
timelineBox.addEventListener("pointerleave", () => (tooltip.hidden = true));
timelineBox.addEventListener("click", (event) => {
  const index = timelineEventAt(event);
  if (index >= 0) {
    selection.select(index);
  }
});

function showStats(run: RunResult): void {
  const body = byId<HTMLTableSectionElement>("stats-body");
  if (run.stats === null) {
    body.replaceChildren();
    byId<HTMLParagraphElement>("stats-means").textContent = "";
    byId<HTMLParagraphElement>("stats-totals").textContent = "";
    return;
  }
  body.replaceChildren(
    ...run.stats.processes.map((row) =>
      el("tr", {}, ...row.map((value, i) => {
        const text = i === 3 ? (value === "removed" ? t("endRemoved") : t("endFinished")) : String(value);
        return i === 0 ? el("th", { scope: "row" }, text) : el("td", {}, text);
      })),
    ),
  );
  byId<HTMLParagraphElement>("stats-means").textContent = t("means", run.stats.meanTurnaround, run.stats.meanWaiting);
  const s = run.stats.totals;
  byId<HTMLParagraphElement>("stats-totals").textContent = t("totals", String(s.lines), String(s.endClock),
    String(s.finished), String(s.removed), String(s.faults), String(s.swaps), String(s.shortages),
    String(s.addressErrors), String(s.peakUsedKb));
}

let mapRequest = 0;
/// When the key of the step being shown was pressed, and how long its handler took.
let stepWork: { start: number; handler: number } | null = null;

async function showMemoryMap(index: number): Promise<void> {
  const run = session.shown;
  if (run === null || index < 0) {
    return;
  }
  const request = ++mapRequest;
  const step = stepWork;
  stepWork = null;
  const map = await engine.memoryMap(index);
  if (request !== mapRequest || map === null) {
    return; // a later step is on its way
  }
  const rendering = performance.now();
  renderMap(index, map, run.largestTableKb);
  if (step !== null) {
    // The step's work: its key's handler, this rendering and the frame that paints it,
    // without the waits between them.
    const rendered = performance.now() - rendering;
    requestAnimationFrame(() => {
      const frame = performance.now();
      setTimeout(() => {
        const duration = step.handler + rendered + (performance.now() - frame);
        performance.measure("vorlik:step", { start: step.start, duration });
      }, 0);
    });
  }
}

function renderMap(index: number, map: MemoryMapData, largestKb: number): void {
  byId<HTMLParagraphElement>("map-caption").textContent = t("mapAt", index + 1, map.clock, map.freeKb,
    map.residentKb, map.running === 0 ? t("none") : `P${map.running}`);
  const states = [t("segInMemory"), t("segOnDisk"), t("segDeleted")];
  const rows = map.processes.map((p) => {
    const state = p.pid === map.running ? t("stateRunning") : p.queued ? t("stateReady") : t("stateCreating");
    const list = el("ul", { class: "segments", "aria-label": `${t("mapSegments")} P${p.pid}` },
      ...p.segments.map(([size, segState], n) => {
        const item = el("li", { class: `seg seg-${segState}` });
        item.style.width = `${Math.max(1.5, (12 * size) / Math.max(1, largestKb))}em`;
        item.append(el("span", { "aria-hidden": "true" }, String(n)),
          el("span", { class: "visually-hidden" }, t("segmentText", n, size, states[segState])));
        item.title = t("segmentText", n, size, states[segState]);
        return item;
      }));
    return el("tr", {}, el("th", { scope: "row" }, `P${p.pid}`), el("td", {}, state), el("td", {}, list));
  });
  byId<HTMLTableSectionElement>("map-body").replaceChildren(...rows);
}

/// The selected event's lines under the timeline: what hovering shows, for the keyboard.
function showSelectedLines(index: number): void {
  const run = session.shown;
  const line = byId<HTMLParagraphElement>("selected-event");
  if (run === null || index < 0) {
    line.replaceChildren();
    return;
  }
  line.replaceChildren(
    el("span", {}, `${index + 1}. `),
    el("span", { lang: "ru" }, run.russian[index]),
    el("br"),
    el("span", { lang: "en" }, run.english[index]),
  );
}

let whyRequest = 0;

/// Why the selected event happened, in the page's language, as the engine explains it.
async function showWhy(index: number): Promise<void> {
  const pane = byId<HTMLParagraphElement>("why-text");
  const request = ++whyRequest;
  if (session.shown === null || index < 0) {
    pane.textContent = "";
    return;
  }
  const language = lang();
  const text = await engine.explain(index, language);
  if (request === whyRequest) {
    pane.replaceChildren(t("whyLine", index + 1), el("span", { id: "why-explanation", lang: language }, text));
  }
}

selection.onChange((index) => {
  moveCursor(index);
  showSelectedLines(index);
  void showMemoryMap(index);
  void showWhy(index);
});

// ---- The quiz: the questions of vorlik-cli --quiz N about the shown run, one at a time,
// with the run shown only through each question's line

const quiz = {
  questions: [] as QuizQuestion[],
  /** the open question; -1 none; questions.length once the score is shown */
  current: -1,
  mark: null as QuizMark | null,
  /** the segments ticked, in the order they were ticked */
  ticked: [] as string[],
  busy: false,
};

function closeQuiz(): void {
  quiz.questions = [];
  quiz.current = -1;
  quiz.mark = null;
  byId<HTMLElement>("quiz").hidden = true;
  byId<HTMLSpanElement>("quiz-count-message").textContent = "";
}

async function openQuiz(count: number): Promise<void> {
  const opened = await engine.quiz(count);
  if (opened.error !== undefined || opened.result === undefined) {
    byId<HTMLSpanElement>("quiz-count-message").textContent = opened.error ?? "";
    return;
  }
  quiz.questions = opened.questions;
  showRun(opened.result);
  showOrigin();
  showQuestion(0);
}

function showQuestion(index: number): void {
  quiz.current = index;
  quiz.mark = null;
  quiz.ticked = [];
  const q = quiz.questions[index];
  const answer = byId<HTMLDivElement>("quiz-answer");
  if (q.type === 2) {
    answer.replaceChildren(el("p", { "data-t": "quizTick" }, t("quizTick")), ...q.segmentChoices.map(([pid, segment]) => {
      const value = `${pid}:${segment}`;
      const box = el("input", { type: "checkbox", id: `quiz-seg-${pid}-${segment}`, value });
      box.addEventListener("change", () => {
        quiz.ticked = quiz.ticked.filter((v) => v !== value);
        if (box.checked) {
          quiz.ticked.push(value);
        }
      });
      return el("label", {}, box, ` ${value}`);
    }));
  } else if (q.type === 1 || q.pidChoices.length > 0) {
    const choices = q.type === 1 ? ["finished", "removed"] : q.pidChoices.map(String);
    const select = el("select", { id: "quiz-input" },
      ...choices.map((c) => el("option", { value: c }, q.type === 1 ? c : `P${c}`)));
    answer.replaceChildren(el("label", { for: "quiz-input", "data-t": "quizAnswer" }, t("quizAnswer")), " ", select);
  } else {
    const input = el("input", { id: "quiz-input", type: "text", inputmode: "numeric", autocomplete: "off" });
    answer.replaceChildren(el("label", { for: "quiz-input", "data-t": "quizAnswer" }, t("quizAnswer")), " ", input);
  }
  byId<HTMLFieldSetElement>("quiz-fieldset").disabled = false;
  byId<HTMLButtonElement>("quiz-check").disabled = false;
  byId<HTMLElement>("quiz").hidden = false;
  showQuiz();
  (answer.querySelector("input, select") as HTMLElement | null)?.focus();
}

/// The quiz's texts in the page's language.
function showQuiz(): void {
  const n = quiz.questions.length;
  if (quiz.current < 0) {
    return;
  }
  const verdict = byId<HTMLParagraphElement>("quiz-verdict");
  const explanation = byId<HTMLParagraphElement>("quiz-explanation");
  const next = byId<HTMLButtonElement>("quiz-next");
  const score = byId<HTMLParagraphElement>("quiz-score");
  const over = quiz.current >= n;
  byId<HTMLFormElement>("quiz-form").hidden = over;
  byId<HTMLParagraphElement>("quiz-progress").hidden = over;
  if (!over) {
    const q = quiz.questions[quiz.current];
    byId<HTMLParagraphElement>("quiz-progress").textContent = q.line > 0
      ? t("quizProgress", quiz.current + 1, n, q.line) : t("quizProgressEnd", quiz.current + 1, n);
    const question = byId<HTMLElement>("quiz-question");
    question.lang = lang();
    question.textContent = lang() === "ru" ? q.textRu : q.textEn;
  }
  const mark = quiz.mark;
  verdict.textContent = mark === null || over ? "" : mark.right ? t("quizRight") : t("quizWrong", mark.answer);
  explanation.lang = lang();
  explanation.textContent = mark === null || over ? "" : lang() === "ru" ? mark.explanationRu : mark.explanationEn;
  next.hidden = mark === null || over;
  next.textContent = quiz.current + 1 < n ? t("quizNext") : t("quizFinish");
  score.textContent = over && mark !== null ? t("quizScore", mark.score, n) : "";
}

byId<HTMLFormElement>("quiz-form").addEventListener("submit", (event) => {
  event.preventDefault();
  void answerQuestion();
});

async function answerQuestion(): Promise<void> {
  const index = quiz.current;
  if (quiz.busy || index < 0 || index >= quiz.questions.length || quiz.mark !== null) {
    return;
  }
  const q = quiz.questions[index];
  const typed = q.type === 2 ? quiz.ticked.join(" ")
    : (document.getElementById("quiz-input") as HTMLInputElement | HTMLSelectElement).value;
  quiz.busy = true;
  try {
    const mark = await engine.quizAnswer(index, typed);
    if (quiz.current !== index) {
      return; // a new run closed the quiz meanwhile
    }
    quiz.mark = mark;
    byId<HTMLFieldSetElement>("quiz-fieldset").disabled = true;
    byId<HTMLButtonElement>("quiz-check").disabled = true;
    showQuiz();
    byId<HTMLButtonElement>("quiz-next").focus();
  } finally {
    quiz.busy = false;
  }
}

byId<HTMLButtonElement>("quiz-next").addEventListener("click", () => void nextQuestion());

async function nextQuestion(): Promise<void> {
  const index = quiz.current;
  if (quiz.busy || quiz.mark === null || index >= quiz.questions.length) {
    return;
  }
  quiz.busy = true;
  try {
    const shown = await engine.quizShow(index + 1);
    if (quiz.current !== index || shown === null) {
      return;
    }
    showRun(shown);
    showOrigin();
    if (index + 1 < quiz.questions.length) {
      showQuestion(index + 1);
    } else {
      quiz.current = quiz.questions.length;
      showQuiz();
      byId<HTMLParagraphElement>("quiz-score").focus();
    }
  } finally {
    quiz.busy = false;
  }
}

// ---- Stepping and playing, with the explorer's keys

let playTimer = 0;

function updatePlayButton(): void {
  byId<HTMLButtonElement>("play").textContent = playTimer !== 0 ? t("pause") : t("play");
}

function stopPlaying(): void {
  if (playTimer !== 0) {
    clearInterval(playTimer);
    playTimer = 0;
  }
  updatePlayButton();
}

function togglePlay(): void {
  if (session.shown === null) {
    return;
  }
  if (playTimer !== 0) {
    stopPlaying();
    return;
  }
  if (selection.current >= selection.size - 1) {
    selection.select(0);
  }
  playTimer = window.setInterval(() => {
    if (selection.current >= selection.size - 1) {
      stopPlaying();
      return;
    }
    selection.select(selection.current + 1);
  }, 120);
  updatePlayButton();
}

byId<HTMLButtonElement>("play").addEventListener("click", togglePlay);

function stepTurn(direction: number): void {
  const run = session.shown;
  if (run === null) {
    return;
  }
  const turnKind = session.kindNames.indexOf("turn");
  for (let i = selection.current + direction; i >= 0 && i < selection.size; i += direction) {
    if (run.table[i * 7] === turnKind) {
      selection.select(i);
      return;
    }
  }
}

document.addEventListener("keydown", (event) => {
  if (session.shown === null || event.altKey || event.ctrlKey || event.metaKey) {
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
    PageUp: () => stepTurn(-1),
    PageDown: () => stepTurn(1),
    Home: () => selection.select(0),
    End: () => selection.select(selection.size - 1),
    " ": togglePlay,
  };
  const action = actions[event.key];
  if (action === undefined) {
    return;
  }
  event.preventDefault();
  const start = performance.now();
  if (event.key !== " ") {
    stopPlaying();
    stepWork = { start, handler: 0 };
  }
  action();
  if (stepWork !== null) {
    stepWork.handler = performance.now() - start;
  }
});

// ---- Downloads

function download(name: string, bytes: BlobPart, type: string): void {
  const url = URL.createObjectURL(new Blob([bytes], { type }));
  const a = el("a", { href: url, download: name });
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 10000);
}

function suggested(suffix: string): string {
  const run = session.shown as RunResult;
  return `vorlik-seed${run.seed}-run${run.run}-${suffix}`;
}

function timelineSource(): string {
  const run = session.shown as RunResult;
  return new XMLSerializer().serializeToString(paintTimeline(run.timeline).root);
}

const downloads: Record<string, () => void> = {
  "dl-log": () => download("vorlik.out", session.shown!.log as BlobPart, "application/octet-stream"),
  "dl-csv": () => download(suggested("stats.csv"), session.shown!.statsCsv as BlobPart, "text/csv"),
  "dl-json": () => download(suggested("events.jsonl"), session.shown!.eventsJsonl as BlobPart, "application/jsonl"),
  "dl-svg": () => download(suggested("timeline.svg"), timelineSource(), "image/svg+xml"),
  "dl-png": () => {
    const name = suggested("timeline.png");
    const image = new Image();
    const url = URL.createObjectURL(new Blob([timelineSource()], { type: "image/svg+xml" }));
    image.onload = () => {
      const canvas = el("canvas", { width: String(image.width * 2), height: String(image.height * 2) });
      const context = canvas.getContext("2d") as CanvasRenderingContext2D;
      context.scale(2, 2);
      context.drawImage(image, 0, 0);
      URL.revokeObjectURL(url);
      canvas.toBlob((blob) => blob !== null && download(name, blob, "image/png"), "image/png");
    };
    image.src = url;
  },
};

for (const [id, action] of Object.entries(downloads)) {
  byId<HTMLButtonElement>(id).addEventListener("click", () => {
    if (session.shown !== null) {
      action();
    }
  });
}

// ---- Seeds, the fragment and replays

async function seedFromClock(): Promise<number> {
  const now = new Date();
  return engine.seedFromUtc(now.getUTCHours(), now.getUTCSeconds(), now.getUTCDate());
}

let replaying = false;

byId<HTMLButtonElement>("cancel").addEventListener("click", () => {
  if (replaying) {
    void engine.cancel();
  }
});

/// Starts the session the fragment asks for: a seed (or the clock's) and any runs to replay.
/// A bad fragment gets its message; on opening the page it leaves the clock's seed, later it
/// leaves the session as it was.
async function openFragment(opening: boolean): Promise<void> {
  const parsed = await parseFragment(location.hash, { check: (f) => engine.checkFields(f), bounds: fieldBounds });
  fragmentMessage.textContent = "";
  if ("error" in parsed) {
    fragmentMessage.textContent = t("badFragment", parsed.error);
    if (!opening) {
      return;
    }
  }
  if (session.busy) {
    return;
  }
  session.runs = [];
  const fragment = "error" in parsed ? {} : parsed;
  session.fromClock = fragment.seed === undefined;
  const seed = fragment.seed ?? (await seedFromClock());
  await engine.seed(seed);
  session.seed = seed;
  showOrigin();
  if (fragment.runs === undefined) {
    return;
  }
  const runs = fragment.runs;
  const progress = byId<HTMLDivElement>("progress");
  const bar = byId<HTMLProgressElement>("progress-bar");
  const text = byId<HTMLSpanElement>("progress-text");
  replaying = true;
  session.busy = true;
  startButton.disabled = true;
  bar.max = runs.length;
  const report = (done: number) => {
    bar.value = done;
    text.textContent = t("replaying", done, runs.length);
  };
  report(0);
  progress.hidden = runs.length < 50;
  try {
    closeQuiz();
    const outcome = await engine.replay(seed, runs, report);
    session.runs = runs.slice(0, outcome.played ?? runs.length);
    applyOutcome(outcome);
    if (outcome.cancelled) {
      status.textContent = t("cancelled", outcome.played ?? 0, runs.length);
    }
    writeFields(session.runs[session.runs.length - 1] ?? DEFAULT_PARAMS);
  } catch (e) {
    status.textContent = t("engineFailed", e instanceof Error ? e.message : String(e));
  } finally {
    replaying = false;
    session.busy = false;
    startButton.disabled = false;
    progress.hidden = true;
  }
}

window.addEventListener("hashchange", () => {
  void openFragment(false).finally(markDone);
});

async function main(): Promise<void> {
  applyTexts();
  status.textContent = t("loading");
  startButton.disabled = true;
  session.kindNames = await engine.init();
  fieldBounds = await engine.fieldBounds();
  status.textContent = "";
  performance.measure("vorlik:open", { start: 0, end: performance.now() });
  // Start waits for the link's seed: a run before it would be of another seed.
  await openFragment(true).finally(markDone);
  startButton.disabled = false;
}

/// The engine's speed, for the benchmark (bench/web): plays runs of params from seed in the
/// page's worker. It reseeds the session's random source, so it is for a page opened only to
/// be measured.
(window as unknown as { vorlikBench: unknown }).vorlikBench = (seed: number, runs: number, params: SimParams) =>
  engine.bench(seed, runs, params);

main().catch((e: unknown) => {
  status.textContent = t("engineFailed", e instanceof Error ? e.message : String(e));
});
