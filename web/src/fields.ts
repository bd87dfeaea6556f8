// The main form's four number fields, in the order of SimParams and of abi.ts's Field. Their
// rule (what a text must be, the accepted ranges, the first values and the messages) is the
// window's own, in the engine: see EngineInit.fields and EngineProxy.checkFields. Their
// labels are the window's, in index.html.
import { Field } from "./abi";
import { byId } from "./dom";
import type { FieldBounds, SimParams } from "./protocol";

export interface FieldRule {
  key: keyof SimParams;
  field: Field;
}

export const FIELD_RULES: FieldRule[] = [
  { key: "processCount", field: Field.ProcessCount },
  { key: "maxDuration", field: Field.MaxDuration },
  { key: "memorySize", field: Field.MemorySize },
  { key: "maxSegmentSize", field: Field.MaxSegmentSize },
];

/// The label of a field, as the form shows it.
export function fieldLabel(rule: FieldRule): string {
  return document.querySelector(`label[for="${rule.key}"]`)?.textContent ?? rule.key;
}

/// The parameters that the fields show first: the window's.
export function defaultParams(fields: FieldBounds[]): SimParams {
  const params: Partial<SimParams> = {};
  for (const rule of FIELD_RULES) {
    params[rule.key] = fields[rule.field].first;
  }
  return params as SimParams;
}

/// The input of a field.
export function fieldInput(rule: FieldRule): HTMLInputElement {
  return byId<HTMLInputElement>(rule.key);
}
