// The page's fragment: "#seed=S" sets the seed, "#seed=S&runs=n,d,m,s;n,d,m,s;..." replays
// those runs.
import { FIELD_RULES, fieldMessage, parseUInt } from "./fields";
import { t } from "./i18n";
import type { SimParams } from "./protocol";

export const MAX_REPLAY_RUNS = 1000;

export interface Fragment {
  seed?: number;
  runs?: SimParams[];
}

/// The fragment's seed and runs, or the reason it cannot be played (in the page's language).
export function parseFragment(hash: string): Fragment | { error: string } {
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
    if (key !== "seed" && key !== "runs") {
      return { error: t("fragUnknownKey", key.slice(0, 40)) };
    }
    if (seen.has(key)) {
      return { error: t("fragDuplicate", key) };
    }
    seen.add(key);
    if (key === "seed") {
      // No blanks here: a link is not typed into a field.
      const seed = /^[0-9]+$/.test(value) ? parseUInt(value) : null;
      if (seed === null) {
        return { error: t("fragSeed") };
      }
      out.seed = seed;
      continue;
    }
    const runs = value === "" ? [] : value.split(";");
    if (runs.length === 0) {
      return { error: t("fragEmpty") };
    }
    if (runs.length > MAX_REPLAY_RUNS) {
      return { error: t("fragTooMany", runs.length) };
    }
    out.runs = [];
    for (let i = 0; i < runs.length; i++) {
      const fields = runs[i].split(",");
      if (fields.length !== 4) {
        return { error: t("fragRunShape", i + 1) };
      }
      const params: Partial<SimParams> = {};
      for (let k = 0; k < 4; k++) {
        const rule = FIELD_RULES[k];
        const text = fields[k];
        const message = /^[0-9]+$/.test(text)
          ? fieldMessage(rule, text)
          : "Please enter a positive integer.";
        if (message !== null) {
          return { error: t("fragRunField", i + 1, rule.label, message) };
        }
        params[rule.key] = parseUInt(text) as number;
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

/// The fragment that replays runs from seed.
export function formatFragment(seed: number, runs: SimParams[]): string {
  const list = runs
    .map((p) => `${p.processCount},${p.maxDuration},${p.memorySize},${p.maxSegmentSize}`)
    .join(";");
  return runs.length === 0 ? `#seed=${seed}` : `#seed=${seed}&runs=${list}`;
}
