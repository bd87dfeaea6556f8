// The main form's fields. Their rule (what a text must be, the accepted ranges and the
// messages) is the window's own, in the engine: see EngineProxy.fieldBounds and checkFields.
import type { SimParams } from "./protocol";

export interface FieldRule {
  key: keyof SimParams;
  label: string;
}

/// The four fields in the form's order, with the window's labels.
export const FIELD_RULES: FieldRule[] = [
  { key: "processCount", label: "Количество процессов" },
  { key: "maxDuration", label: "Максимальная длительность процесса (мсек)" },
  { key: "memorySize", label: "Объем оперативной памяти (Кбайт)" },
  { key: "maxSegmentSize", label: "Максимальный размер сегмента (Кбайт)" },
];

export const DEFAULT_PARAMS: SimParams = {
  processCount: 5,
  maxDuration: 500,
  memorySize: 100,
  maxSegmentSize: 16,
};
