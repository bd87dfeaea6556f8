// The page: one selection and one session, the views that follow them, and what starts a
// run (the form, a link). Everything about a run comes from the engine's worker.
import { AidWord, ExperimentWord, LegendSymbol, QuizWord, StepWord, TimelineWord } from "./abi";
import { CostsView } from "./costsview";
import { byId } from "./dom";
import { ExplorerExports } from "./downloads";
import { EngineProxy } from "./engine";
import { EventTable } from "./eventtable";
import { ExperimentView, isSweepLink } from "./experiment";
import { FIELD_RULES, fieldInput } from "./fields";
import { SimulatorForm } from "./form";
import { formatFragment, parseFragment, type FieldRules } from "./fragment";
import { HandoutPrint } from "./handoutprint";
import { HelpView } from "./helpview";
import { lang, plural, setGlossary, setLang, t, term, type Lang, type TextKey } from "./i18n";
import { LogView } from "./logview";
import { AddressMapView } from "./addressmapview";
import { CompareView } from "./compareview";
import { MemoryMapView } from "./memorymapview";
import { ModelDialog } from "./modeldialog";
import { RunOriginView } from "./origin";
import type { RunOutcome, SimParams, TermGroup } from "./protocol";
import { QuizPane } from "./quizpane";
import { RunHistory } from "./runhistory";
import { ExplorerSelection } from "./selection";
import { SimulatorSession } from "./session";
import { StatsTable } from "./statstable";
import { StepControls } from "./stepcontrols";
import { StepTiming } from "./steptiming";
import { setTimelineStyle } from "./timelinestyle";
import { TimelineView } from "./timelineview";
import { WhyPane } from "./whypane";

const engine = new EngineProxy();
const session = new SimulatorSession();
const selection = new ExplorerSelection();
const timing = new StepTiming();

// The views, in the order in which they follow a step: the table first.
const table = new EventTable(engine, selection);
const log = new LogView(selection);
const origin = new RunOriginView(session, selection);
new ExplorerExports(selection);
const timeline = new TimelineView(engine, selection);
const memoryMap = new MemoryMapView(engine, selection, timing);
const addressMap = new AddressMapView(engine, selection);
const why = new WhyPane(engine, selection);
const stats = new StatsTable(selection);
const quiz = new QuizPane(engine, selection);
const steps = new StepControls(engine, selection, timing, table);
const form = new SimulatorForm(engine, () => void start());
const handout = new HandoutPrint(engine, selection);
const experiment = new ExperimentView(engine, () => form.fieldBounds, () => FIELD_RULES.map((r) => fieldInput(r).value));
const costs = new CostsView(selection);
const help = new HelpView();
const modelDialog = new ModelDialog(engine);
const runHistory = new RunHistory(session, selection, modelDialog, byId<HTMLDivElement>("variant-tools"));
const compare = new CompareView(engine);
runHistory.onCompare((request) => void compare.open(request));

const status = byId<HTMLDivElement>("run-status");
const fragmentMessage = byId<HTMLDivElement>("fragment-message");
/// The link whose refusal fragmentMessage shows, to tell it again in another language.
let refusedLink: string | null = null;

/// What reads a link: the fields' rule and ranges and the model's link form, the engine's.
function linkRules(): FieldRules {
  return {
    check: (f) => engine.checkFields(f, lang()),
    bounds: form.fieldBounds,
    model: (text) => engine.parseModel(text, lang()),
  };
}

/// The refusal of a bad link, in the page's language.
async function showRefusal(): Promise<void> {
  const hash = refusedLink;
  if (hash === null) {
    return;
  }
  const error = isSweepLink(hash)
    ? await experiment.checkLink(hash)
    : await parseFragment(hash, linkRules()).then((p) =>
        "error" in p ? p.error : null,
      );
  if (refusedLink === hash && error !== null) {
    fragmentMessage.textContent = t("badFragment", error);
  }
}

// ---- Texts and language

/// The enums that name each glossary group's entries, for data-g.
const GLOSSARY_ENUMS: Record<TermGroup, Record<string, number>> = {
  kinds: {},
  legend: LegendSymbol,
  quiz: QuizWord,
  timeline: TimelineWord,
  step: StepWord,
  experiment: ExperimentWord,
  metrics: {},
  aids: AidWord,
  statsHeaders: {},
  statsDefinitions: {},
};

function applyTexts(): void {
  document.documentElement.lang = lang();
  document.title = `Vorlik — ${t("title").replace(/^Vorlik — /, "")}`;
  for (const node of document.querySelectorAll<HTMLElement>("[data-t]")) {
    node.textContent = t(node.dataset.t as TextKey);
  }
  // The glossary's terms: data-g="group:Name", Name an entry of abi.ts's enum of the group.
  for (const node of document.querySelectorAll<HTMLElement>("[data-g]")) {
    const [group, name] = (node.dataset.g as string).split(":");
    node.textContent = term(group as TermGroup, GLOSSARY_ENUMS[group as TermGroup][name]);
  }
  form.relabel();
  byId<HTMLSelectElement>("lang").value = lang();
  steps.relabel();
  origin.show();
  table.relabel();
  log.relabel();
  stats.relabel();
  timeline.relabel();
  if (selection.run !== null) {
    memoryMap.relabel();
    addressMap.relabel();
    why.relabel();
  }
  quiz.relabel();
  if (selection.run !== null) {
    handout.relabel();
  }
  experiment.relabel();
  costs.show();
  help.relabel();
  modelDialog.relabel();
  runHistory.relabel();
  compare.relabel();
  void showRefusal();
}

byId<HTMLSelectElement>("lang").addEventListener("change", (event) => {
  setLang((event.target as HTMLSelectElement).value as Lang);
  applyTexts();
});

// ---- Start

async function start(): Promise<void> {
  if (session.busy) {
    return;
  }
  session.busy = true;
  form.setEnabled(false);
  const started = performance.now();
  try {
    // The fields come first: a typo must not cost the last run.
    const request = await form.read();
    if (request === null || !mayEndQuiz()) {
      return;
    }
    quiz.close();
    const outcome = await engine.run(request.params, modelDialog.model);
    session.runs.push(request.params);
    applyOutcome(outcome);
    measureAfterPaint("vorlik:start", started);
    if (outcome.result !== undefined && request.quizCount !== null) {
      await quiz.open(request.quizCount);
    }
  } catch (e) {
    status.textContent = t("engineFailed", e instanceof Error ? e.message : String(e));
  } finally {
    session.busy = false;
    form.setEnabled(true);
    markDone();
    followWantedLink();
  }
}

/// A quiz under way ends only when the user agrees.
function mayEndQuiz(): boolean {
  return !quiz.running || window.confirm(t("endQuiz"));
}

function applyOutcome(outcome: RunOutcome): void {
  status.textContent = outcome.error !== undefined ? t("engineFailed", outcome.error) : "";
  if (outcome.result !== undefined) {
    selection.show(outcome.result);
  }
  origin.show();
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

// ---- Seeds, the fragment and replays

async function seedFromClock(): Promise<number> {
  const now = new Date();
  return engine.seedFromUtc(now.getUTCHours(), now.getUTCSeconds(), now.getUTCDate());
}

let replaying = false;
/// The page has opened its first link: the engine is loaded and the fields know their ranges.
let opened = false;
/// The fragment of a link opened while the page was busy, to be played once it is done.
let wantedLink: string | null = null;
/// The address of what is shown: the replay link of the session's runs.
let shownAddress = location.href;

/// After each run shown, the address becomes the link that replays the session's runs, so
/// that a reload, Back or a bookmark brings them back; not while a quiz hides the run's end.
function showAddress(): void {
  const run = selection.run;
  if (session.seed === null || session.runs.length === 0 || run === null || run.partial) {
    return;
  }
  const hash = formatFragment(session.seed, session.runs, run.modelLink);
  if (location.hash !== hash) {
    history.replaceState(history.state, "", hash);
  }
  shownAddress = location.href;
}
selection.onRun(showAddress);

/// Plays the link in the address: at once, or once the Start or the link under way is done;
/// a replay under way is cancelled for it. A quiz under way ends only if the user agrees,
/// else the address goes back to what is shown.
async function followLink(hash = location.hash): Promise<void> {
  if (session.busy || !opened) {
    wantedLink = hash;
    if (replaying) {
      void engine.cancel();
    }
    return;
  }
  // A sweep's link opens the experiment and leaves the run and its quiz as they are.
  if (!isSweepLink(hash) && !mayEndQuiz()) {
    history.replaceState(history.state, "", shownAddress);
    markDone();
    return;
  }
  if (location.hash !== hash) {
    history.replaceState(history.state, "", hash === "" ? location.pathname + location.search : hash);
  }
  await openFragment(false).finally(markDone);
}

function followWantedLink(): void {
  if (wantedLink !== null) {
    const hash = wantedLink;
    wantedLink = null;
    void followLink(hash);
  }
}

byId<HTMLButtonElement>("cancel").addEventListener("click", () => {
  if (replaying) {
    void engine.cancel();
  }
});

/// Starts the session the fragment asks for: a seed (or the clock's) and any runs to replay.
/// A bad fragment gets its message; on opening the page it leaves the clock's seed, later it
/// leaves the session as it was.
async function openFragment(opening: boolean): Promise<void> {
  if (isSweepLink(location.hash)) {
    // A sweep's link opens the experiment ready to run it; the session goes on as it was,
    // or, on opening the page, starts from the clock's seed.
    const error = await experiment.openLink(location.hash);
    refusedLink = error === null ? null : location.hash;
    fragmentMessage.textContent = error === null ? "" : t("badFragment", error);
    if (!opening) {
      return;
    }
  }
  const parsed = isSweepLink(location.hash)
    ? {}
    : await parseFragment(location.hash, linkRules());
  if (!isSweepLink(location.hash)) {
    fragmentMessage.textContent = "";
    refusedLink = null;
  }
  if ("error" in parsed) {
    refusedLink = location.hash;
    fragmentMessage.textContent = t("badFragment", parsed.error);
    if (!opening) {
      return;
    }
  }
  if (session.busy) {
    wantedLink = location.hash;
    return;
  }
  quiz.close();
  session.runs = [];
  const fragment = "error" in parsed ? {} : parsed;
  modelDialog.model = fragment.model ?? null;
  session.fromClock = fragment.seed === undefined;
  const seed = fragment.seed ?? (await seedFromClock());
  await engine.seed(seed);
  session.seed = seed;
  origin.show();
  if (!opening) {
    shownAddress = location.href;
  }
  if (fragment.runs === undefined) {
    return;
  }
  const runs = fragment.runs;
  const progress = byId<HTMLDivElement>("progress");
  const bar = byId<HTMLProgressElement>("progress-bar");
  const text = byId<HTMLSpanElement>("progress-text");
  replaying = true;
  session.busy = true;
  form.setEnabled(false);
  bar.max = runs.length;
  const report = (done: number) => {
    bar.value = done;
    text.textContent = t("replaying", done, runs.length);
  };
  report(0);
  progress.hidden = runs.length < 50;
  try {
    quiz.close();
    const outcome = await engine.replay(seed, runs, report, modelDialog.model);
    session.runs = runs.slice(0, outcome.played ?? runs.length);
    applyOutcome(outcome);
    if (outcome.cancelled) {
      status.textContent = t("cancelled", outcome.played ?? 0, plural("ofRuns", runs.length));
    }
    form.write(session.runs[session.runs.length - 1] ?? form.defaults);
  } catch (e) {
    status.textContent = t("engineFailed", e instanceof Error ? e.message : String(e));
  } finally {
    replaying = false;
    session.busy = false;
    form.setEnabled(true);
    progress.hidden = true;
    setTimeout(followWantedLink, 0);
  }
}

window.addEventListener("hashchange", () => void followLink());

// The link to the run, followed on the page, plays again even when the address holds it.
byId<HTMLAnchorElement>("run-link").addEventListener("click", (event) => {
  if (event.button !== 0 || event.ctrlKey || event.metaKey || event.shiftKey || event.altKey) {
    return; // a new tab or window opens it
  }
  event.preventDefault();
  const hash = new URL(byId<HTMLAnchorElement>("run-link").href).hash;
  if (location.hash !== hash) {
    location.hash = hash; // hashchange follows it
  } else {
    void followLink();
  }
});

async function main(): Promise<void> {
  applyTexts();
  status.textContent = t("loading");
  form.setEnabled(false);
  const init = await engine.init();
  setGlossary(init.glossary);
  setTimelineStyle(init.style);
  form.setBounds(init.fields);
  steps.setSpeeds(init.speeds.speeds, init.speeds.first);
  modelDialog.setPolicies(init.policies);
  applyTexts();
  status.textContent = "";
  // Start waits for the link's seed: a run before it would be of another seed.
  await openFragment(true).finally(markDone);
  form.setEnabled(true);
  performance.measure("vorlik:open", { start: 0, end: performance.now() });
  // A link opened while the page opened plays now; the engine readies itself for the next
  // Start in between.
  opened = true;
  followWantedLink();
  // The benchmark (bench/web) times a Start once this mark is set, as a user's would come.
  void engine.warmUp().then(() => performance.mark("vorlik:warm"));
}

/// The engine's speed, for the benchmark (bench/web): plays runs of params from seed in the
/// page's worker. It reseeds the session's random source, so it is for a page opened only to
/// be measured.
(window as unknown as { vorlikBench: unknown }).vorlikBench = (seed: number, runs: number, params: SimParams) =>
  engine.bench(seed, runs, params);

main().catch((e: unknown) => {
  status.textContent = t("engineFailed", e instanceof Error ? e.message : String(e));
});
