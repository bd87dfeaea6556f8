// The engine's start in the page's head, where the browser lacks what it uses first: its own
// base64 decoder, or posting a compiled module to the worker. The page opens all the same,
// and a run writes vorlik-cli's bytes.
import { cliOutputs, expect, open, startRun, take, test } from "./support";

const browsers: [string, () => void][] = [
  ["no Uint8Array.fromBase64", () => {
    delete (Uint8Array as unknown as { fromBase64?: unknown }).fromBase64;
  }],
  ["no compiled module posted to a worker", () => {
    const post = Worker.prototype.postMessage;
    Worker.prototype.postMessage = function (this: Worker, message: unknown, ...rest: never[]) {
      if (message !== null && typeof message === "object" && "module" in message) {
        throw new DOMException("A WebAssembly.Module cannot be cloned here.", "DataCloneError");
      }
      return post.call(this, message, ...rest);
    } as typeof post;
  }],
];

for (const [name, lack] of browsers) {
  test(`the page opens and runs in a browser with ${name}`, async ({ page }) => {
    await page.addInitScript(lack);
    await open(page, "#seed=7");
    await startRun(page, 1);
    const log = await take(page, /vorlik\.out/);
    expect(log.bytes.equals(cliOutputs(7, 1, { n: 5, d: 500, m: 100, s: 16 }).log)).toBe(true);
  });
}
