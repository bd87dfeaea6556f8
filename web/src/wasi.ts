// The imports that the engine's WebAssembly asks for, which the engine's worker and the
// experiment's workers share: WASI's few calls (only an abort writes, to standard error)
// and emscripten's note of memory growth.

/// The module stopped itself (abort, or an exception nothing catches).
export class EngineAbort extends Error {}

/// What an instance has written to standard error since its owner last emptied it.
export interface EngineErrors {
  text: string;
}

/// The imports of an instance whose memory memory() gives; what it writes goes to errors.
export function engineImports(memory: () => WebAssembly.Memory, errors: EngineErrors): WebAssembly.Imports {
  const utf8 = new TextDecoder("utf-8");
  const view = () => new DataView(memory().buffer);
  return {
    env: { emscripten_notify_memory_growth: () => {} },
    wasi_snapshot_preview1: {
      proc_exit: (code: number) => {
        throw new EngineAbort(errors.text.trim() || `The engine stopped (status ${code}).`);
      },
      fd_write: (_fd: number, iov: number, count: number, written: number) => {
        const v = view();
        let total = 0;
        for (let i = 0; i < count; i++) {
          const ptr = v.getUint32(iov + 8 * i, true);
          const len = v.getUint32(iov + 8 * i + 4, true);
          errors.text += utf8.decode(new Uint8Array(memory().buffer, ptr, len));
          total += len;
        }
        v.setUint32(written, total, true);
        return 0;
      },
      environ_sizes_get: (countPtr: number, sizePtr: number) => {
        view().setUint32(countPtr, 0, true);
        view().setUint32(sizePtr, 0, true);
        return 0;
      },
      environ_get: () => 0,
      fd_close: () => 0,
      fd_seek: () => 70, // ESPIPE: nothing here can seek
    },
  };
}
