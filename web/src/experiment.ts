// The experiment: the desktop's experiment window in the page. It sweeps one parameter over
// a range, K seeds at each value, on the pool of sweep workers (one per core) with trace's
// sweep code, charts the mean of a metric with its 95% band as the points arrive, and saves
// the summary that `vorlik-cli --sweep … --sweep-summary` writes for the same settings. Its
// words are the window's, from the glossary; the title, the ticks, the checks of the range
// and the figures come from the engine.
import { ExperimentWord, Field, SweepError } from "./abi";
import { byId, el, svg } from "./dom";
import type { EngineProxy } from "./engine";
import { lang, t, term, type Lang } from "./i18n";
import type { FieldBounds, SimParams } from "./protocol";
import { SweepCancelled, SweepPool, type SweepLimits, type SweepPlanReply } from "./sweeppool";

const W = ExperimentWord;

function word(w: ExperimentWord, ...args: (string | number)[]): string {
  return term("experiment", w, ...args);
}

/// The view's texts that the window has no word for.
const TEXTS: Record<Lang, { summary: string; done: Plural; cancelled: Plural; chart: string; failed: string }> = {
  en: {
    summary: "Summary (CSV)",
    done: { one: "{0} point done", other: "{0} points done" },
    cancelled: { one: "Cancelled after {0} point", other: "Cancelled after {0} points" },
    chart: "Chart of the sweep",
    failed: "The sweep failed: {0}",
  },
  ru: {
    summary: "Сводка (CSV)",
    done: { one: "Готова {0} точка", few: "Готовы {0} точки", many: "Готово {0} точек", other: "Готово {0} точек" },
    cancelled: {
      one: "Отменено после {0} точки",
      few: "Отменено после {0} точек",
      many: "Отменено после {0} точек",
      other: "Отменено после {0} точек",
    },
    chart: "График эксперимента",
    failed: "Эксперимент не удался: {0}",
  },
};

type Plural = Partial<Record<Intl.LDMLPluralRule, string>> & { other: string };

function countText(forms: Plural, count: number): string {
  const form = forms[new Intl.PluralRules(lang()).select(count)] ?? forms.other;
  return form.replace("{0}", String(count));
}

/// The parameters in SimParams' order, with their words: the choice of the one to sweep, the
/// field of one that stays, and its name in a message.
const PARAMS: { key: keyof SimParams; field: Field; title: ExperimentWord; label: ExperimentWord; name: ExperimentWord }[] = [
  { key: "processCount", field: Field.ProcessCount, title: W.SweepProcesses, label: W.Processes, name: W.SweepProcesses },
  { key: "maxDuration", field: Field.MaxDuration, title: W.SweepDuration, label: W.Duration, name: W.NameDuration },
  { key: "memorySize", field: Field.MemorySize, title: W.SweepMemory, label: W.Memory, name: W.NameMemory },
  { key: "maxSegmentSize", field: Field.MaxSegmentSize, title: W.SweepSegment, label: W.Segment, name: W.NameSegment },
];

/// The window's first settings: memory from 10 to 200 KB by 10, 100 seeds from 1, swaps.
const FIRST = { param: 2, from: "10", to: "200", step: "10", seeds: "100", firstSeed: "1", metric: 6 };
const SEED_MAX = 4294967295;
const STEP_MAX = 4294967295;
/// The most intervals of the chart's axes, as the window's.
const SWEPT_INTERVALS = 10;
const VALUE_INTERVALS = 8;

/// What the view's fields hold, as text, as a link gives them.
export interface SweepSettings {
  param: number;
  from: string;
  to: string;
  step: string;
  params: string[];
  seeds: string;
  firstSeed: string;
}

/// A sweep read from the fields, ready to play.
interface Sweep {
  grid: string;
  params: SimParams;
  seeds: number;
  firstSeed: number;
  /// The swept parameter (in SimParams' order), its first value and step.
  param: number;
  from: number;
  step: number;
}

/// "#sweep=..." links open the experiment.
export function isSweepLink(hash: string): boolean {
  return /^#?sweep=/.test(hash);
}

export class ExperimentView {
  private readonly pool: SweepPool;
  private dialog: HTMLDialogElement | null = null;
  private limits: SweepLimits | null = null;
  private plan: SweepPlanReply | null = null;
  private sweep: Sweep | null = null;
  private rows: string[] = [];
  private figures: number[][] = [];
  private done = 0;
  private running = false;
  private drawQueued = false;
  /// The settings whose refusal the view shows, to tell it again in another language.
  private refused: SweepSettings | null = null;

  /// engine: the page's engine (the module, the field rule, the ticks); bounds: the
  /// parameters' ranges and first values; formTexts: the main form's texts, which the
  /// parameters that stay start from.
  constructor(
    private readonly engine: EngineProxy,
    private readonly bounds: () => FieldBounds[],
    private readonly formTexts: () => string[],
  ) {
    this.pool = new SweepPool(() => engine.module());
    byId<HTMLButtonElement>("experiment-open").addEventListener("click", () => void this.open());
  }

  /// Opens the view (with settings, else as it was or with the window's first ones).
  async open(settings?: SweepSettings): Promise<void> {
    const dialog = this.build();
    if (settings !== undefined) {
      this.write(settings);
    }
    if (!dialog.open) {
      dialog.showModal();
    }
    this.field("sweep-run").focus();
    this.limits ??= await this.pool.start();
  }

  /// The refusal of a "#sweep=" link in the page's language, or null when it can be played.
  async checkLink(hash: string): Promise<string | null> {
    const parsed = await this.parseLink(hash);
    return typeof parsed === "string" ? parsed : null;
  }

  /// Opens the view ready to run the link's sweep; answers its refusal instead, if any.
  async openLink(hash: string): Promise<string | null> {
    const parsed = await this.parseLink(hash);
    if (typeof parsed === "string") {
      return parsed;
    }
    await this.open(parsed);
    return null;
  }

  relabel(): void {
    if (this.dialog === null) {
      return;
    }
    const set = (id: string, text: string) => (byId<HTMLElement>(id).textContent = text);
    set("sweep-heading", word(W.Experiment));
    set("sweep-param-label", word(W.Sweep));
    set("sweep-from-label", word(W.From));
    set("sweep-to-label", word(W.To));
    set("sweep-step-label", word(W.Step));
    PARAMS.forEach((p, i) => set(`sweep-p${i}-label`, word(p.label)));
    set("sweep-seeds-label", word(W.Seeds));
    set("sweep-seed-label", word(W.FirstSeed));
    set("sweep-metric-label", word(W.Plot));
    set("sweep-run", word(W.Run));
    set("sweep-cancel", word(W.Cancel));
    set("sweep-close", word(W.Close));
    set("sweep-csv", TEXTS[lang()].summary);
    const param = byId<HTMLSelectElement>("sweep-param");
    PARAMS.forEach((p, i) => (param.options[i].textContent = word(p.title)));
    const metric = byId<HTMLSelectElement>("sweep-metric");
    for (let i = 0; i < metric.options.length; i++) {
      metric.options[i].textContent = term("metrics", i);
    }
    this.showStatus();
    void this.draw();
    const refused = this.refused;
    if (refused !== null) {
      void this.check(refused).then((checked) => {
        if (this.refused === refused && typeof checked === "string") {
          this.message(checked);
        }
      });
    }
  }

  // ---- The view

  private build(): HTMLDialogElement {
    if (this.dialog !== null) {
      return this.dialog;
    }
    const input = (id: string) =>
      el("input", { id, type: "text", inputmode: "numeric", autocomplete: "off", "aria-describedby": "sweep-message" });
    const labelled = (id: string, control: HTMLElement) =>
      el("div", { class: "sweep-field" }, el("label", { id: `${id}-label`, for: id }), control);
    const param = el("select", { id: "sweep-param" }, ...PARAMS.map((_, i) => el("option", { value: String(i) })));
    // The metrics and the share, as the glossary names them (the engine's limits give
    // their number once the pool has started; the glossary's list has them all).
    const metric = el("select", { id: "sweep-metric" });
    for (let i = 0; term("metrics", i) !== ""; i++) {
      metric.append(el("option", { value: String(i) }));
    }
    const dialog = el(
      "dialog",
      { id: "experiment", "aria-labelledby": "sweep-heading" },
      el(
        "div",
        { class: "sweep-head" },
        el("h2", { id: "sweep-heading" }),
        el("button", { type: "button", id: "sweep-close" }),
      ),
      el(
        "form",
        { id: "sweep-form", novalidate: "" },
        el(
          "div",
          { class: "sweep-fields" },
          labelled("sweep-param", param),
          labelled("sweep-from", input("sweep-from")),
          labelled("sweep-to", input("sweep-to")),
          labelled("sweep-step", input("sweep-step")),
          ...PARAMS.map((_, i) => labelled(`sweep-p${i}`, input(`sweep-p${i}`))),
          labelled("sweep-seeds", input("sweep-seeds")),
          labelled("sweep-seed", input("sweep-seed")),
          labelled("sweep-metric", metric),
        ),
        el(
          "div",
          { class: "sweep-actions" },
          el("button", { type: "submit", id: "sweep-run" }),
          el("button", { type: "button", id: "sweep-cancel", disabled: "" }),
          el("button", { type: "button", id: "sweep-csv", disabled: "" }),
          el("progress", { id: "sweep-progress", max: "1", value: "0", hidden: "" }),
          el("span", { id: "sweep-status", role: "status" }),
        ),
        el("p", { id: "sweep-message", class: "field-message", role: "alert" }),
      ),
      el(
        "figure",
        { id: "sweep-figure" },
        el("figcaption", { id: "sweep-title" }),
        el("div", { id: "sweep-chart" }),
      ),
    );
    document.body.append(dialog);
    this.dialog = dialog;
    // A new width draws the chart anew, at its size.
    let shownWidth = 0;
    new ResizeObserver(() => {
      const width = Math.floor(byId<HTMLElement>("sweep-chart").clientWidth);
      if (width !== shownWidth && width > 0) {
        shownWidth = width;
        this.queueDraw();
      }
    }).observe(byId<HTMLElement>("sweep-chart"));
    this.write({
      param: FIRST.param,
      from: FIRST.from,
      to: FIRST.to,
      step: FIRST.step,
      params: this.formTexts(),
      seeds: FIRST.seeds,
      firstSeed: FIRST.firstSeed,
    });
    metric.value = String(FIRST.metric);
    param.addEventListener("change", () => this.enableParams());
    metric.addEventListener("change", () => this.draw());
    byId<HTMLFormElement>("sweep-form").addEventListener("submit", (event) => {
      event.preventDefault();
      void this.run();
    });
    byId<HTMLButtonElement>("sweep-cancel").addEventListener("click", () => this.cancel());
    byId<HTMLButtonElement>("sweep-close").addEventListener("click", () => dialog.close());
    byId<HTMLButtonElement>("sweep-csv").addEventListener("click", () => this.saveSummary());
    // Escape closes it, as the window's Close does; a sweep under way goes on.
    this.relabel();
    return dialog;
  }

  private field(id: string): HTMLInputElement {
    return byId<HTMLInputElement>(id);
  }

  private write(s: SweepSettings): void {
    byId<HTMLSelectElement>("sweep-param").value = String(s.param);
    this.field("sweep-from").value = s.from;
    this.field("sweep-to").value = s.to;
    this.field("sweep-step").value = s.step;
    PARAMS.forEach((_, i) => (this.field(`sweep-p${i}`).value = s.params[i] ?? ""));
    this.field("sweep-seeds").value = s.seeds;
    this.field("sweep-seed").value = s.firstSeed;
    this.enableParams();
  }

  private read(): SweepSettings {
    return {
      param: Number(byId<HTMLSelectElement>("sweep-param").value),
      from: this.field("sweep-from").value,
      to: this.field("sweep-to").value,
      step: this.field("sweep-step").value,
      params: PARAMS.map((_, i) => this.field(`sweep-p${i}`).value),
      seeds: this.field("sweep-seeds").value,
      firstSeed: this.field("sweep-seed").value,
    };
  }

  /// The swept parameter's field is the range's: it is not typed.
  private enableParams(): void {
    const swept = Number(byId<HTMLSelectElement>("sweep-param").value);
    PARAMS.forEach((_, i) => (this.field(`sweep-p${i}`).disabled = i === swept || this.running));
  }

  private message(text: string): void {
    byId<HTMLElement>("sweep-message").textContent = text;
  }

  // ---- Reading a sweep

  /// The sweep of settings, or the window's message for its first fault, in the page's
  /// language: the range's numbers, the parameters that stay, the seeds, then the range by
  /// the runner's own check.
  private async check(s: SweepSettings): Promise<{ sweep: Sweep; plan: SweepPlanReply } | string> {
    const limits = (this.limits ??= await this.pool.start());
    const bounds = this.bounds();
    const swept = PARAMS[s.param] === undefined ? 2 : s.param;
    const range = bounds[PARAMS[swept].field];
    const numbers: { text: string; name: ExperimentWord; min: number; max: number }[] = [
      { text: s.from, name: W.NameFrom, min: range.min, max: range.max },
      { text: s.to, name: W.NameTo, min: range.min, max: range.max },
      { text: s.step, name: W.NameStep, min: 1, max: STEP_MAX },
    ];
    PARAMS.forEach((p, i) => {
      if (i !== swept) {
        const b = bounds[p.field];
        numbers.push({ text: s.params[i], name: p.name, min: b.min, max: b.max });
      }
    });
    numbers.push({ text: s.seeds, name: W.NameSeeds, min: 1, max: limits.maxSeeds });
    numbers.push({ text: s.firstSeed, name: W.NameFirstSeed, min: 0, max: SEED_MAX });
    // The number rule is the window's fields' (the engine's); the message, the experiment's.
    const checks = await this.engine.checkFields(
      numbers.map(({ text, min, max }) => ({ text: /^[0-9]+$/.test(text.trim()) ? text.trim() : "", min, max })),
      lang(),
    );
    const values: number[] = [];
    for (const [i, n] of numbers.entries()) {
      const value = checks[i].value;
      if (value === null) {
        return word(W.NotANumber, word(n.name), n.min, n.max);
      }
      values.push(value);
    }
    const [from, to, step] = values;
    const params: Partial<SimParams> = {};
    let k = 3;
    PARAMS.forEach((p, i) => (params[p.key] = i === swept ? from : values[k++]));
    const sweep: Sweep = {
      grid: `${limits.letters[swept]}=${from}:${to}:${step}`,
      params: params as SimParams,
      seeds: values[k],
      firstSeed: values[k + 1],
      param: swept,
      from,
      step,
    };
    const plan = await this.planned(sweep);
    return typeof plan === "string" ? plan : { sweep, plan };
  }

  /// Plans sweep on the pool: the plan, or the window's message for a range it refuses.
  private async planned(sweep: Sweep): Promise<SweepPlanReply | string> {
    const metrics = Array.from({ length: (this.limits?.metrics ?? 0) + 1 }, (_, i) => i);
    const plan = await this.pool.plan(sweep.grid, sweep.params, sweep.seeds, sweep.firstSeed, metrics, SWEPT_INTERVALS);
    if (plan.points > 0) {
      return plan;
    }
    const e = plan.error ?? { part: sweep.grid, param: 0, min: 0, max: 0, points: 0 };
    switch (-plan.points as SweepError) {
      case SweepError.Empty:
        return word(W.EmptyRange, e.part);
      case SweepError.OutOfRange:
        return word(W.RangeBeyond, e.part, word(PARAMS[e.param]?.name ?? W.NameMemory), e.min, e.max);
      case SweepError.TooManyPoints:
        return word(W.TooManyPoints, e.part, e.points, this.limits?.maxPoints ?? 0);
      default:
        return word(W.CannotSweep, e.part);
    }
  }

  // ---- Playing

  private async run(): Promise<void> {
    if (this.running) {
      return;
    }
    this.message("");
    const started = performance.now();
    const settings = this.read();
    const checked = await this.check(settings);
    if (typeof checked === "string") {
      this.refused = settings;
      this.message(checked);
      return;
    }
    this.refused = null;
    const { sweep, plan } = checked;
    this.plan = plan;
    this.sweep = sweep;
    this.rows = new Array<string>(plan.points);
    this.figures = new Array<number[]>(plan.points);
    this.done = 0;
    this.setRunning(true);
    const bar = byId<HTMLProgressElement>("sweep-progress");
    bar.max = plan.points * sweep.seeds;
    bar.value = 0;
    bar.hidden = false;
    byId<HTMLElement>("sweep-status").textContent = word(W.Playing, plan.points * sweep.seeds);
    this.draw();
    try {
      await this.pool.play(
        plan.points,
        sweep.seeds,
        (index, row, figures) => {
          this.rows[index] = row;
          this.figures[index] = figures;
          ++this.done;
          this.queueDraw();
        },
        (runs) => (bar.value = runs),
      );
      // From Run to the summary ready, for the benchmark (bench/web); the page never reads it.
      performance.measure("vorlik:sweep", { start: started, end: performance.now() });
      byId<HTMLButtonElement>("sweep-csv").disabled = false;
    } catch (e) {
      if (!(e instanceof SweepCancelled)) {
        this.pool.cancel();
        this.message(TEXTS[lang()].failed.replace("{0}", e instanceof Error ? e.message : String(e)));
      }
    } finally {
      this.setRunning(false);
      bar.hidden = true;
      this.showStatus();
      this.draw();
    }
  }

  private cancel(): void {
    if (this.running) {
      this.pool.cancel();
    }
  }

  private setRunning(running: boolean): void {
    this.running = running;
    if (running) {
      byId<HTMLButtonElement>("sweep-csv").disabled = true;
    }
    byId<HTMLButtonElement>("sweep-run").disabled = running;
    byId<HTMLButtonElement>("sweep-cancel").disabled = !running;
    for (const id of ["sweep-param", "sweep-from", "sweep-to", "sweep-step", "sweep-seeds", "sweep-seed"]) {
      byId<HTMLInputElement>(id).disabled = running;
    }
    this.enableParams();
    byId<HTMLElement>("experiment").dataset.state = running ? "running" : this.complete() ? "done" : "idle";
  }

  private complete(): boolean {
    return this.plan !== null && this.done === this.plan.points;
  }

  private showStatus(): void {
    if (this.running || this.plan === null) {
      return;
    }
    const texts = TEXTS[lang()];
    byId<HTMLElement>("sweep-status").textContent = countText(this.complete() ? texts.done : texts.cancelled, this.done);
  }

  /// The summary CSV, the runner's --sweep-summary: the header and every point's row in grid
  /// order.
  private summary(): string {
    return (this.plan?.header ?? "") + this.rows.join("");
  }

  private saveSummary(): void {
    if (!this.complete()) {
      return;
    }
    const url = URL.createObjectURL(new Blob([this.summary()], { type: "text/csv" }));
    const a = el("a", { href: url, download: "summary.csv" });
    document.body.append(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 0);
  }

  // ---- The chart

  private queueDraw(): void {
    if (this.drawQueued) {
      return;
    }
    this.drawQueued = true;
    requestAnimationFrame(() => {
      this.drawQueued = false;
      void this.draw();
    });
  }

  /// Draws the points so far: the mean as a line with markers over the 95% band, the axes'
  /// round ticks (the value axis from 0), and the title.
  private async draw(): Promise<void> {
    const plan = this.plan;
    const chart = document.getElementById("sweep-chart");
    if (chart === null) {
      return;
    }
    const metric = Number(byId<HTMLSelectElement>("sweep-metric").value);
    const title = byId<HTMLElement>("sweep-title");
    if (plan === null || plan.titles === undefined || plan.sweptTicks === undefined) {
      title.textContent = "";
      chart.replaceChildren();
      return;
    }
    title.textContent = plan.titles[metric][lang() === "ru" ? 1 : 0];
    const share = metric === this.limits?.metrics;
    const points: { x: number; mean: number; low: number; high: number }[] = [];
    const swept = plan.sweptTicks;
    const axis = this.sweep as Sweep;
    for (let i = 0; i < this.figures.length; i++) {
      const f = this.figures[i];
      if (f === undefined) {
        continue;
      }
      // The share follows the metrics' mean, sd and ci95, with no interval of its own.
      const mean = f[3 * metric];
      const ci = share ? 0 : f[3 * metric + 2];
      // Every figure is a count or a share, never below 0, and so is its band.
      points.push({ x: axis.from + i * axis.step, mean, low: Math.max(0, mean - ci), high: mean + ci });
    }
    const high = points.reduce((h, p) => Math.max(h, p.high), 0);
    const [ymin, ymax, ystep, ydecimals] = await this.yTicks(high);
    if (this.plan !== plan) {
      return;
    }
    const [xmin, xmax, xstep, xdecimals] = swept;
    // Drawn at the size it is shown, so that its texts keep the page's size on a phone too.
    const width = Math.max(300, Math.min(1100, Math.floor(chart.clientWidth) || 800));
    const height = Math.round(Math.max(260, Math.min(400, width * 0.48)));
    const left = 72;
    const right = 16;
    const top = 12;
    const bottom = 46;
    const sx = (x: number) => left + ((x - xmin) / (xmax - xmin || 1)) * (width - left - right);
    const sy = (y: number) => height - bottom - ((y - ymin) / (ymax - ymin || 1)) * (height - top - bottom);
    const root = svg("svg", { viewBox: `0 0 ${width} ${height}`, width, height, role: "img", "aria-labelledby": "sweep-title" });
    const axes = svg("g", { class: "sweep-axes" });
    for (let y = ymin, i = 0; y <= ymax + ystep / 2 && i < 100; y = ymin + ++i * ystep) {
      axes.append(svg("line", { x1: left, x2: width - right, y1: sy(y), y2: sy(y), class: "sweep-grid" }));
      const label = svg("text", { x: left - 6, y: sy(y) + 4, "text-anchor": "end" });
      label.textContent = y.toFixed(ydecimals);
      axes.append(label);
    }
    for (let x = xmin, i = 0; x <= xmax + xstep / 2 && i < 100; x = xmin + ++i * xstep) {
      axes.append(svg("line", { x1: sx(x), x2: sx(x), y1: height - bottom, y2: height - bottom + 5, class: "sweep-tick" }));
      const label = svg("text", { x: sx(x), y: height - bottom + 18, "text-anchor": "middle" });
      label.textContent = x.toFixed(xdecimals);
      axes.append(label);
    }
    axes.append(svg("line", { x1: left, x2: width - right, y1: height - bottom, y2: height - bottom, class: "sweep-axis" }));
    axes.append(svg("line", { x1: left, x2: left, y1: top, y2: height - bottom, class: "sweep-axis" }));
    const xTitle = svg("text", { x: (left + width - right) / 2, y: height - bottom + 38, "text-anchor": "middle" });
    xTitle.textContent = word(PARAMS[axis.param].title);
    const words = term("metrics", metric);
    const yTitle = svg("text", { x: 14, y: (top + height - bottom) / 2, "text-anchor": "middle", transform: `rotate(-90 14 ${(top + height - bottom) / 2})` });
    yTitle.textContent = words;
    axes.append(xTitle, yTitle);
    root.append(axes);
    if (points.length > 0) {
      const band = points.map((p) => `${sx(p.x)},${sy(p.high)}`).concat(points.slice().reverse().map((p) => `${sx(p.x)},${sy(p.low)}`));
      root.append(svg("polygon", { points: band.join(" "), class: "sweep-band" }));
      root.append(svg("polyline", { points: points.map((p) => `${sx(p.x)},${sy(p.mean)}`).join(" "), class: "sweep-mean" }));
      for (const p of points) {
        root.append(svg("circle", { cx: sx(p.x), cy: sy(p.mean), r: 3.5, class: "sweep-marker" }));
      }
    }
    // The legend: the line and the band, as the window names them.
    const legend = el(
      "div",
      { class: "sweep-legend" },
      el("span", { class: "sweep-key-mean", "aria-hidden": "true" }),
      el("span", {}, word(W.Mean, words)),
      el("span", { class: "sweep-key-band", "aria-hidden": "true" }),
      el("span", {}, word(W.Interval, words)),
    );
    chart.replaceChildren(root, legend);
  }

  private async yTicks(high: number): Promise<number[]> {
    const ticks = await this.engine.ticks(0, high, VALUE_INTERVALS);
    return [ticks.min, ticks.max, ticks.step, ticks.decimals];
  }

  // ---- Links

  /// "#sweep=P=FROM:TO:STEP&seeds=K&seed=S&n=N&d=D&m=M&s=S": the view's settings, or the
  /// refusal in the page's language. Every key but sweep may be left out: the window's first
  /// values (and the main form's for the parameters) fill in.
  private async parseLink(hash: string): Promise<SweepSettings | string> {
    const body = hash.replace(/^#/, "");
    const limits = (this.limits ??= await this.pool.start());
    const bounds = this.bounds();
    const settings: SweepSettings = {
      param: FIRST.param,
      from: "",
      to: "",
      step: "",
      params: PARAMS.map((p) => String(bounds[p.field].first)),
      seeds: String(limits.defaultSeeds),
      firstSeed: FIRST.firstSeed,
    };
    const seen = new Set<string>();
    let grid = "";
    for (const part of body.split("&")) {
      const eq = part.indexOf("=");
      const key = decode(eq < 0 ? part : part.slice(0, eq));
      const value = decode(eq < 0 ? "" : part.slice(eq + 1));
      const letter = limits.letters.indexOf(key);
      if (key !== "sweep" && key !== "seeds" && key !== "seed" && letter < 0) {
        return t("fragUnknownKey", key.slice(0, 40));
      }
      if (seen.has(key)) {
        return t("fragDuplicate", key);
      }
      seen.add(key);
      if (key === "sweep") {
        grid = value;
      } else if (key === "seeds") {
        settings.seeds = value;
      } else if (key === "seed") {
        settings.firstSeed = value;
      } else {
        settings.params[letter] = value;
      }
    }
    // The range as the runner reads it; its numbers then go through the fields' checks.
    const range = /^([a-z])=([^:]*):([^:]*):([^:,]*)$/.exec(grid);
    const param = range === null ? -1 : limits.letters.indexOf(range[1]);
    if (range === null || param < 0) {
      return word(W.CannotSweep, grid.slice(0, 40));
    }
    settings.param = param;
    [settings.from, settings.to, settings.step] = [range[2], range[3], range[4]];
    const checked = await this.check(settings);
    return typeof checked === "string" ? checked : settings;
  }
}

function decode(text: string): string {
  try {
    return decodeURIComponent(text);
  } catch {
    return text;
  }
}
