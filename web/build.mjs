// Bundles the page into one HTML file: the WebAssembly (deflated, base64) and the worker's
// script inlined into the script in the page's head that starts them (launch.ts), and that,
// the page's script and its style inlined into the HTML, with the help (docs/model.md and
// docs/model.ru.md) as HTML made here. Usage: node build.mjs ENGINE.wasm OUT.html
import { existsSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { deflateRawSync, gzipSync } from "node:zlib";
import * as esbuild from "esbuild";
import { generateAbi } from "./gen-abi.mjs";
import { markdownToHtml } from "./markdown.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const [wasmPath, outPath] = process.argv.slice(2);
if (!wasmPath || !outPath) {
  console.error("usage: node build.mjs ENGINE.wasm OUT.html");
  process.exit(2);
}

async function bundle(entry, define) {
  const result = await esbuild.build({
    entryPoints: [join(here, "src", entry)],
    bundle: true,
    format: "iife",
    target: "es2020",
    minify: process.env.VORLIK_NO_MINIFY === undefined, // set it to read a profile
    write: false,
    define,
    logLevel: "warning",
  });
  return result.outputFiles[0].text;
}

generateAbi();
// Deflated, so that the browser parses less than half the text; the page inflates it with
// its DecompressionStream.
const wasm = deflateRawSync(readFileSync(wasmPath), { level: 9 }).toString("base64");
const worker = await bundle("worker.ts", {});
const head = await bundle("launch.ts", { VORLIK_WORKER: JSON.stringify(worker), VORLIK_WASM: JSON.stringify(wasm) });
// The experiment's workers take the module that the page compiled.
const sweepWorker = await bundle("sweepworker.ts", {});
const page = await bundle("main.ts", { VORLIK_SWEEP_WORKER: JSON.stringify(sweepWorker) });
const style = readFileSync(join(here, "src", "style.css"), "utf8");
const template = readFileSync(join(here, "src", "index.html"), "utf8");
// The program's icon, the desktop's, inlined so that no request leaves the page (an empty
// one if the desktop's has moved).
const iconPath = join(here, "..", "ui", "vorlik.svg");
const iconUrl = existsSync(iconPath)
  ? `data:image/svg+xml;base64,${readFileSync(iconPath).toString("base64")}`
  : "data:,";
// The script must not end the element early; a bundle never writes "</script" itself, but
// its strings might.
const safe = (text) => text.replace(/<\/(script|style)/gi, "<\\/$1");
// The help in each language, in a template that the page shows when it is opened.
const help = ["en", "ru"]
  .map((lang) => {
    const source = readFileSync(join(here, "..", "docs", lang === "en" ? "model.md" : "model.ru.md"), "utf8");
    return `<template id="help-${lang}">${markdownToHtml(source, `help-${lang}-`, 3)}</template>`;
  })
  .join("\n");
const html = template
  .replace("/*ICON*/", () => iconUrl)
  .replace("/*STYLE*/", () => safe(style))
  .replace("<!--HELP-->", () => help)
  .replace("/*LAUNCH*/", () => safe(head))
  .replace("/*SCRIPT*/", () => safe(page));
// The page's budget: one file of at most 1 MB, and 350 KB gzipped, as a server sends it.
const MAX_BYTES = 1024 * 1024;
const MAX_GZIPPED = 350 * 1024;
const bytes = Buffer.from(html, "utf8");
const gzipped = gzipSync(bytes, { level: 9 }).length;
if (bytes.length > MAX_BYTES || gzipped > MAX_GZIPPED) {
  rmSync(outPath, { force: true });
  console.error(`vorlik.html is over its budget: ${bytes.length} bytes (at most ${MAX_BYTES}), ` +
    `${gzipped} gzipped (at most ${MAX_GZIPPED})`);
  process.exit(1);
}
writeFileSync(outPath, bytes);
