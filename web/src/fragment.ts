// The page's fragment: "#seed=S" sets the seed, "#seed=S&runs=n,d,m,s;n,d,m,s;..." replays
// those runs, and "&model=scheduler:sjf,..." plays the last of them, and the following
// Starts, under a model.
import { FIELD_RULES, fieldLabel } from "./fields";
import { t } from "./i18n";
import type { FieldBounds, FieldCheck, FieldText, ModelChoice, SimParams } from "./protocol";
import { vt } from "./varianttexts";

export const MAX_REPLAY_RUNS = 1000;

export interface Fragment {
  seed?: number;
  runs?: SimParams[];
  /** the model of the last run and of the following Starts (model=, its link form) */
  model?: ModelChoice;
}

/// The engine's field rule (EngineProxy.checkFields) and the fields' accepted ranges (by
/// abi.ts's Field).
export interface FieldRules {
  check: (fields: FieldText[]) => Promise<FieldCheck[]>;
  bounds: FieldBounds[];
  /// The engine's reading of a model's link form (EngineProxy.parseModel).
  model: (text: string) => Promise<{ model: ModelChoice } | { error: string }>;
}

const SEED_MAX = 4294967295; // a seed is any 32-bit number

/// A link is not typed into a field: no blanks, digits only. Anything else is checked as an
/// empty text, which the rule refuses as not a number.
function linkText(text: string): string {
  return /^[0-9]+$/.test(text) ? text : "";
}

/// The fragment's seed and runs, or the reason it cannot be played (in the page's language).
export async function parseFragment(hash: string, rules: FieldRules): Promise<Fragment | { error: string }> {
  const body = hash.startsWith("#") ? hash.slice(1) : hash;
  if (body === "") {
    return {};
  }
  const out: Fragment = {};
  const seen = new Set<string>();
  for (const part of body.split("&")) {
    const eq = part.indexOf("=");
    const key = decodeURIComponentSafe(eq < 0 ? part : part.slice(0, eq));
    const value = decodeURIComponentSafe(eq < 0 ? "" : part.slice(eq + 1));
    if (key !== "seed" && key !== "runs" && key !== "model") {
      return { error: t("fragUnknownKey", key.slice(0, 40)) };
    }
    if (seen.has(key)) {
      return { error: t("fragDuplicate", key) };
    }
    seen.add(key);
    if (key === "model") {
      const read = await rules.model(value);
      if ("error" in read) {
        return { error: vt("badModel", read.error) };
      }
      out.model = read.model;
      continue;
    }
    if (key === "seed") {
      const [seed] = await rules.check([{ text: linkText(value), min: 0, max: SEED_MAX }]);
      if (seed.value === null) {
        return { error: t("fragSeed") };
      }
      out.seed = seed.value;
      continue;
    }
    const runs = value === "" ? [] : value.split(";");
    if (runs.length === 0) {
      return { error: t("fragEmpty") };
    }
    if (runs.length > MAX_REPLAY_RUNS) {
      return { error: t("fragTooMany", runs.length) };
    }
    const texts: FieldText[] = [];
    for (let i = 0; i < runs.length; i++) {
      const fields = runs[i].split(",");
      if (fields.length !== FIELD_RULES.length) {
        return { error: t("fragRunShape", i + 1) };
      }
      fields.forEach((text, k) => {
        const bounds = rules.bounds[FIELD_RULES[k].field];
        texts.push({ text: linkText(text), min: bounds.min, max: bounds.max });
      });
    }
    const checks = await rules.check(texts);
    out.runs = [];
    for (let i = 0; i < runs.length; i++) {
      const params: Partial<SimParams> = {};
      for (const [k, rule] of FIELD_RULES.entries()) {
        const { value, message } = checks[FIELD_RULES.length * i + k];
        if (value === null) {
          return { error: t("fragRunField", i + 1, fieldLabel(rule), message) };
        }
        params[rule.key] = value;
      }
      out.runs.push(params as SimParams);
    }
  }
  if (out.runs !== undefined && out.seed === undefined) {
    return { error: t("fragRunsNeedSeed") };
  }
  return out;
}

function decodeURIComponentSafe(text: string): string {
  try {
    return decodeURIComponent(text);
  } catch {
    return text;
  }
}

/// The fragment that replays runs from seed, the last one under the model of modelLink
/// (its link form from the engine; empty for the standard model).
export function formatFragment(seed: number, runs: SimParams[], modelLink = ""): string {
  const list = runs
    .map((p) => `${p.processCount},${p.maxDuration},${p.memorySize},${p.maxSegmentSize}`)
    .join(";");
  const model = modelLink === "" ? "" : `&model=${modelLink}`;
  return runs.length === 0 ? `#seed=${seed}${model}` : `#seed=${seed}&runs=${list}${model}`;
}
