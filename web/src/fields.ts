// The main form's field rules, as the window applies them when Start is pressed.
import type { SimParams } from "./protocol";

const U32_MAX = 4294967295;

/// Reads a field's text as an unsigned 32-bit decimal number: ASCII digits only, with any
/// blanks and tabs before and after them. Anything else, or a value above 4294967295, gives
/// null.
export function parseUInt(text: string): number | null {
  const trimmed = text.replace(/^[ \t]+|[ \t]+$/g, "");
  if (!/^[0-9]+$/.test(trimmed)) {
    return null;
  }
  // Exact up to 2^53; anything longer is far above the limit anyway.
  const value = Number(trimmed);
  return value <= U32_MAX ? value : null;
}

export interface FieldRule {
  key: keyof SimParams;
  label: string;
  min: number;
  max: number;
}

/// The four fields in the form's order, with the window's labels and accepted ranges.
export const FIELD_RULES: FieldRule[] = [
  { key: "processCount", label: "Количество процессов", min: 1, max: 50 },
  { key: "maxDuration", label: "Максимальная длительность процесса (мсек)", min: 40, max: U32_MAX },
  { key: "memorySize", label: "Объем оперативной памяти (Кбайт)", min: 0, max: U32_MAX },
  { key: "maxSegmentSize", label: "Максимальный размер сегмента (Кбайт)", min: 8, max: U32_MAX },
];

export const DEFAULT_PARAMS: SimParams = {
  processCount: 5,
  maxDuration: 500,
  memorySize: 100,
  maxSegmentSize: 16,
};

/// The window's message for a field's text, or null when the text is accepted.
export function fieldMessage(rule: FieldRule, text: string): string | null {
  const value = parseUInt(text);
  if (value === null) {
    return "Please enter a positive integer.";
  }
  if (value < rule.min || value > rule.max) {
    return `Please enter an integer between ${rule.min} and ${rule.max}.`;
  }
  return null;
}
