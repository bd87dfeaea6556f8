// Generates the page's side of the engine's interface, src/abi.ts, from bindings/Abi.h, so
// that the numbers that cross between the page and the engine are written once. The header
// holds only enums of the form `enum class Name : int { A = 0, ... };`, each entry with its
// value; anything else stops the generator with the line it could not read.
// Usage: node gen-abi.mjs [OUT.ts]; the build and scripts/test-web.sh run it.
import { readFileSync, writeFileSync, existsSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const here = dirname(fileURLToPath(import.meta.url));
export const abiHeader = join(here, "bindings", "Abi.h");
export const abiModule = join(here, "src", "abi.ts");

/// The TypeScript for the header's text.
export function abiSource(header) {
  const out = [
    "// Generated from web/bindings/Abi.h by web/gen-abi.mjs at build time: edit the header, not",
    "// this file.",
  ];
  let doc = [];
  let open = null;
  let inside = false;
  const lines = header.split("\n");
  const fail = (i, why) => {
    throw new Error(`${abiHeader}:${i + 1}: ${why}: ${lines[i].trim()}`);
  };
  const comment = (indent) => (doc.length === 0 ? [] : [`${indent}/** ${doc.join(" ")} */`]);
  for (const [i, raw] of lines.entries()) {
    const line = raw.trim();
    if (!inside) {
      if (/^namespace vorlik::web::abi \{$/.test(line)) {
        inside = true;
      }
      continue;
    }
    if (line === "" || (line.startsWith("//") && !line.startsWith("///"))) {
      continue;
    }
    const docLine = /^\/\/\/ ?(.*)$/.exec(line);
    if (docLine) {
      doc.push(docLine[1]);
      continue;
    }
    if (open === null) {
      if (/^\} \/\/ namespace/.test(line)) {
        inside = false;
        continue;
      }
      const head = /^enum class (\w+) : int \{$/.exec(line);
      if (!head) {
        fail(i, "not an enum of the interface");
      }
      open = { name: head[1], values: new Set() };
      out.push("", ...comment(""), `export const ${open.name} = {`);
      doc = [];
      continue;
    }
    if (line === "};") {
      out.push("} as const;", `export type ${open.name} = (typeof ${open.name})[keyof typeof ${open.name}];`);
      open = null;
      continue;
    }
    const entry = /^(\w+) = (-?\d+),$/.exec(line);
    if (!entry) {
      fail(i, "an entry needs its value and a comma");
    }
    if (open.values.has(entry[2])) {
      fail(i, `the value ${entry[2]} is taken already in ${open.name}`);
    }
    open.values.add(entry[2]);
    out.push(...comment("  "), `  ${entry[1]}: ${entry[2]},`);
    doc = [];
  }
  if (open !== null || inside) {
    throw new Error(`${abiHeader}: the header ends inside ${open ? `enum ${open.name}` : "its namespace"}`);
  }
  return out.join("\n") + "\n";
}

/// Writes the module when its text changes (so that an unchanged build stays unchanged).
export function generateAbi(outPath = abiModule) {
  const source = abiSource(readFileSync(abiHeader, "utf8"));
  if (!existsSync(outPath) || readFileSync(outPath, "utf8") !== source) {
    writeFileSync(outPath, source);
  }
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  try {
    generateAbi(process.argv[2]);
  } catch (e) {
    console.error(e instanceof Error ? e.message : String(e));
    process.exit(1);
  }
}
