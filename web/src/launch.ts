// The page's first script, in its head: starts the engine's worker and inflates and compiles
// the engine's WebAssembly off the page's thread while the browser goes on parsing and
// laying out the page; the page's proxy (EngineProxy) takes them over.
import type { EngineLaunch, EngineModule } from "./protocol";

declare const VORLIK_WORKER: string;
/// The engine's WebAssembly, deflated (raw DEFLATE) and in base64.
declare const VORLIK_WASM: string;

/// Base64 to bytes: the browser's own decoder where it has one, else atob's characters into
/// an array made once.
function decodeBase64(text: string): Uint8Array<ArrayBuffer> {
  const native = (Uint8Array as unknown as { fromBase64?: (s: string) => Uint8Array<ArrayBuffer> }).fromBase64;
  if (native !== undefined) {
    return native(text);
  }
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i++) {
    bytes[i] = binary.charCodeAt(i);
  }
  return bytes;
}

function launch(): EngineLaunch {
  const packed = new Blob([decodeBase64(VORLIK_WASM)]);
  const url = URL.createObjectURL(new Blob([VORLIK_WORKER], { type: "text/javascript" }));
  const worker = new Worker(url);
  const started: EngineLaunch = { worker, ready: Promise.resolve(), failure: null };
  // A worker that fails before the proxy listens: the proxy reports it.
  worker.addEventListener("error", (event) => {
    event.preventDefault();
    started.failure ??= event.message || "The engine's worker stopped.";
  });
  started.ready = (async () => {
    const inflated = packed.stream().pipeThrough(new DecompressionStream("deflate-raw"));
    const bytes = new Uint8Array(await new Response(inflated).arrayBuffer());
    const module = await WebAssembly.compile(bytes);
    try {
      worker.postMessage({ module } satisfies EngineModule);
    } catch {
      // A browser that cannot post a compiled module: the worker compiles the bytes.
      worker.postMessage({ bytes } satisfies EngineModule, [bytes.buffer]);
    }
  })();
  return started;
}

(window as unknown as { vorlikLaunch: EngineLaunch }).vorlikLaunch = launch();
