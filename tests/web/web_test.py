#!/usr/bin/env python3
"""Plays the browser build in headless Chromium, driven over the DevTools protocol.

  web_test.py --site build/web --native build/dev/host/biscuit

Serves the static folder on 127.0.0.1, then checks that
  * self-play (?autoplay=1&fast=1&trace=1&seed=5) goes through the same scenes and completes
    every level in the same order as the native self-play with the same seed;
  * a tap by real touch events on the main menu's play button reaches level select;
  * the photo, the painting and the craft picture that self-play saves are offered as downloads;
  * a tap by real touch events on the main menu's play button reaches level select;
  * the sound switch survives a reload (the settings live in the browser's storage);
  * the main menu, drawn by the browser, matches the native picture of the same moment;
  * the module and the script stay under 3 MB gzip-compressed.
It also reports how long the page takes to show the splash. Every wait has a time limit.
Chromium comes from $BISCUIT_CHROMIUM, else chromium / chromium-browser on PATH. Exits 77
(skipped) when there is no Chromium or no web build, unless $BISCUIT_WEB_REQUIRED is 1 (CI),
where that fails. Uses only Python's standard library.
"""
import argparse
import base64
import functools
import gzip
import http.server
import json
import os
import queue
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request
import zlib

SKIP = 77
# How long one DevTools call may take (a busy two-core machine draws slowly).
CALL_TIMEOUT = 120
# The module plus the script, gzip-compressed as a web server sends them.
SIZE_BUDGET = 3_000_000


def find_chromium():
    setting = os.environ.get("BISCUIT_CHROMIUM")
    if setting:
        return setting if os.access(setting, os.X_OK) else shutil.which(setting)
    for name in ("chromium", "chromium-browser"):
        path = shutil.which(name)
        if path:
            return path
    return None


# --- A minimal WebSocket client (text frames, client masking), enough for DevTools. ---------
class WebSocket:
    def __init__(self, url):
        assert url.startswith("ws://")
        hostport, _, path = url[5:].partition("/")
        host, _, port = hostport.partition(":")
        self.sock = socket.create_connection((host, int(port)), timeout=CALL_TIMEOUT)
        key = base64.b64encode(os.urandom(16)).decode()
        self.sock.sendall((f"GET /{path} HTTP/1.1\r\nHost: {hostport}\r\nUpgrade: websocket\r\n"
                           f"Connection: Upgrade\r\nSec-WebSocket-Key: {key}\r\n"
                           "Sec-WebSocket-Version: 13\r\n\r\n").encode())
        head = b""
        while b"\r\n\r\n" not in head:
            chunk = self.sock.recv(4096)
            if not chunk:
                raise ConnectionError("DevTools closed the connection")
            head += chunk
        head, _, self.buf = head.partition(b"\r\n\r\n")
        if b" 101 " not in head.split(b"\r\n")[0]:
            raise ConnectionError(head.decode(errors="replace"))

    def send(self, text):
        data = text.encode()
        n = len(data)
        header = bytes([0x81])
        if n < 126:
            header += bytes([0x80 | n])
        elif n < 65536:
            header += bytes([0x80 | 126]) + struct.pack(">H", n)
        else:
            header += bytes([0x80 | 127]) + struct.pack(">Q", n)
        mask = os.urandom(4)
        self.sock.sendall(header + mask + bytes(b ^ mask[i % 4] for i, b in enumerate(data)))

    def _read(self, n):
        while len(self.buf) < n:
            chunk = self.sock.recv(1 << 16)
            if not chunk:
                raise ConnectionError("DevTools closed the connection")
            self.buf += chunk
        out, self.buf = self.buf[:n], self.buf[n:]
        return out

    def recv(self):
        message = b""
        while True:
            b0, b1 = self._read(2)
            n = b1 & 0x7F
            if n == 126:
                n = struct.unpack(">H", self._read(2))[0]
            elif n == 127:
                n = struct.unpack(">Q", self._read(8))[0]
            payload = self._read(n)
            opcode = b0 & 0x0F
            if opcode == 8:
                raise ConnectionError("DevTools closed the connection")
            if opcode in (9, 10):
                continue
            message += payload
            if b0 & 0x80:
                return message.decode()


class Browser:
    """Headless Chromium with one page, its console lines collected."""

    def __init__(self, chromium, width, height):
        self.profile = tempfile.mkdtemp(prefix="biscuit-chromium-")
        args = [chromium, "--headless=new", "--remote-debugging-port=0",
                f"--user-data-dir={self.profile}", f"--window-size={width},{height}",
                "--use-gl=angle", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                "--no-first-run", "--no-default-browser-check", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", "--disable-quic",
                "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
                "--disable-backgrounding-occluded-windows", "--mute-audio",
                # Containers often have a tiny /dev/shm.
                "--disable-dev-shm-usage", "about:blank"]
        # Chromium's sandbox cannot run as root; a normal user keeps it.
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            args.insert(1, "--no-sandbox")
        self.proc = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.PIPE, text=True)
        # Its error output is read by a thread, so a Chromium that prints nothing cannot hang
        # the test; the last lines explain a failed start.
        self.lines = queue.Queue()
        self.stderr_tail = []
        threading.Thread(target=self._drain, daemon=True).start()
        port = None
        deadline = time.time() + 60
        while time.time() < deadline and port is None:
            try:
                line = self.lines.get(timeout=max(0.1, deadline - time.time()))
            except queue.Empty:
                break
            if line is None:
                break
            if "DevTools listening on ws://" in line:
                port = int(line.split("ws://", 1)[1].split("/", 1)[0].rsplit(":", 1)[1])
        if port is None:
            self.close()
            raise RuntimeError("Chromium did not start its DevTools server within 60 s: " +
                               " | ".join(self.stderr_tail[-5:]))
        pages = json.load(urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list", timeout=30))
        page = next(p for p in pages if p.get("type") == "page")
        self.ws = WebSocket(page["webSocketDebuggerUrl"])
        self.next_id = 0
        self.console = []
        self.console_times = []  # when each console line was written (seconds, this clock)
        self.events = []
        self.call("Runtime.enable")
        self.call("Page.enable")
        # The page's inside exactly width x height, whatever the headless window's frame.
        self.call("Emulation.setDeviceMetricsOverride", width=width, height=height,
                  deviceScaleFactor=1, mobile=False)

    def _drain(self):
        for line in self.proc.stderr:
            self.stderr_tail = (self.stderr_tail + [line.strip()])[-20:]
            self.lines.put(line)
        self.lines.put(None)

    def _handle(self, msg):
        if msg.get("method") == "Runtime.consoleAPICalled":
            parts = [str(a.get("value", a.get("description", ""))) for a in msg["params"]["args"]]
            self.console.append(" ".join(parts))
            self.console_times.append(msg["params"].get("timestamp", time.time() * 1000) / 1000)
        elif msg.get("method") == "Runtime.exceptionThrown":
            d = msg["params"]["exceptionDetails"]
            self.console.append("EXCEPTION " + d.get("exception", {}).get("description", d.get("text", "")))
            self.console_times.append(time.time())
        elif "method" in msg:
            self.events.append(msg)

    def call(self, method, **params):
        self.next_id += 1
        my = self.next_id
        self.ws.send(json.dumps({"id": my, "method": method, "params": params}))
        t0 = time.time()
        while True:
            try:
                msg = json.loads(self.ws.recv())
            except socket.timeout:
                raise TimeoutError(f"{method}: no answer from Chromium within "
                                   f"{time.time() - t0:.0f} s") from None
            if msg.get("id") == my:
                if time.time() - t0 > 10:
                    print(f"note: {method} took {time.time() - t0:.0f} s", flush=True)
                if "error" in msg:
                    raise RuntimeError(f"{method}: {msg['error']}")
                return msg.get("result", {})
            self._handle(msg)

    def pump(self, seconds):
        """Reads events for up to seconds."""
        self.ws.sock.settimeout(0.2)
        end = time.time() + seconds
        try:
            while time.time() < end:
                try:
                    self._handle(json.loads(self.ws.recv()))
                except socket.timeout:
                    pass
        finally:
            self.ws.sock.settimeout(CALL_TIMEOUT)

    def wait_console(self, pred, timeout):
        """The first console line pred accepts, or None after timeout s or a script error."""
        i = self.wait_console_index(pred, timeout)
        return None if i is None else self.console[i]

    def wait_console_index(self, pred, timeout):
        end = time.time() + timeout
        while time.time() < end:
            for i, line in enumerate(self.console):
                if pred(line):
                    return i
                if line.startswith("EXCEPTION") or line.startswith("Aborted"):
                    return None
            self.pump(0.5)
        return None

    def clear_console(self):
        self.console.clear()
        self.console_times.clear()

    def close(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
        shutil.rmtree(self.profile, ignore_errors=True)


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript"}

    def log_message(self, *args):
        pass


def serve(site):
    handler = functools.partial(QuietHandler, directory=site)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def trace_lines(lines):
    out = []
    for line in lines:
        if line.startswith("{"):
            try:
                out.append(json.loads(line))
            except ValueError:
                pass
    return out


def journey(trace):
    """The scenes entered and the levels completed, in order."""
    return ([e["name"] for e in trace if e.get("ev") == "scene" and e.get("action") == "enter"],
            [e["detail"] for e in trace if e.get("ev") == "complete"])


# --- PNG reading for the picture comparison (8-bit RGB / RGBA, no interlace) -----------------
def read_png(data):
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    pos, idat, w = 8, b"", 0
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            w, h, depth, ctype = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and ctype in (2, 6), "unexpected PNG format"
            bpp = 3 if ctype == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw = zlib.decompress(idat)
    stride = w * bpp
    rows, prev = [], bytearray(stride)
    for y in range(h):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            a = line[x - bpp] if x >= bpp else 0
            b = prev[x]
            c = prev[x - bpp] if x >= bpp else 0
            if f == 1:
                line[x] = (line[x] + a) & 255
            elif f == 2:
                line[x] = (line[x] + b) & 255
            elif f == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return w, h, bpp, rows


def mean_difference(png_a, png_b, step=4):
    """Mean absolute difference per colour channel (0..255), sampled on a grid."""
    wa, ha, ba, ra = read_png(png_a)
    wb, hb, bb, rb = read_png(png_b)
    total = count = 0
    for y in range(0, hb, step):
        ya = y * ha // hb
        for x in range(0, wb, step):
            xa = x * wa // wb
            for ch in range(3):
                total += abs(ra[ya][xa * ba + ch] - rb[y][x * bb + ch])
                count += 1
    return total / max(1, count)


def skip_or_fail(message):
    """Skipped, or a failure where the browser test must run (CI)."""
    if os.environ.get("BISCUIT_WEB_REQUIRED") == "1":
        print(f"FAIL: {message} (BISCUIT_WEB_REQUIRED=1)")
        print("0 passed, 1 failed")
        return 1
    print(f"web test skipped: {message}")
    return SKIP


def is_png(path):
    try:
        with open(path, "rb") as f:
            return f.read(8) == b"\x89PNG\r\n\x1a\n"
    except OSError:
        return False


def gzip_size(path):
    with open(path, "rb") as f:
        return len(gzip.compress(f.read(), 6))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--site", required=True)
    ap.add_argument("--native", required=True, help="the native biscuit executable")
    ap.add_argument("--timeout", type=float, default=600, help="seconds for the self-play")
    ap.add_argument("--keep", help="folder for the pictures taken")
    ap.add_argument("--skip-stale", action="store_true",
                    help="skip when the web build is older than the native executable")
    opts = ap.parse_args()

    chromium = find_chromium()
    if not chromium:
        return skip_or_fail("no Chromium (install chromium or set BISCUIT_CHROMIUM)")
    if not os.path.exists(os.path.join(opts.site, "biscuit.wasm")):
        return skip_or_fail(f"no web build in {opts.site} (make web)")
    if opts.skip_stale and os.path.getmtime(os.path.join(opts.site, "biscuit.wasm")) < \
            os.path.getmtime(opts.native):
        return skip_or_fail(f"the web build in {opts.site} is older than the game (make web)")
    scratch = tempfile.TemporaryDirectory(prefix="biscuit-web-")
    keep = opts.keep or scratch.name
    os.makedirs(keep, exist_ok=True)
    server = serve(opts.site)
    failures = []
    passed = 0

    def check(ok, what):
        nonlocal passed
        if ok:
            passed += 1
            print(f"ok: {what}", flush=True)
        else:
            failures.append(what)
            print(f"FAIL: {what}", flush=True)

    try:
        play(opts, chromium, server, scratch.name, keep, check)
    except Exception as e:  # a browser that does not answer, a program that does not end
        check(False, f"the test could not go on: {type(e).__name__}: {e}")
    finally:
        server.shutdown()
    if opts.keep:
        print(f"pictures and traces in {keep}")
    scratch.cleanup()
    print(f"{passed} passed, {len(failures)} failed")
    return 1 if failures else 0


def play(opts, chromium, server, scratch, keep, check):
    base = f"http://127.0.0.1:{server.server_address[1]}/index.html"

    # 0. The size a browser downloads: the module and the script, compressed.
    sizes = {name: gzip_size(os.path.join(opts.site, name))
             for name in ("biscuit.wasm", "biscuit.js")}
    total = sum(sizes.values())
    check(total < SIZE_BUDGET, f"module plus script {total / 1e6:.2f} MB gzip-compressed (budget "
          f"{SIZE_BUDGET / 1e6:.0f} MB; " + ", ".join(f"{k} {v / 1e6:.2f} MB" for k, v in sizes.items()) + ")")

    # The native journey with the same seed.
    native_trace = os.path.join(keep, "native-trace.jsonl")
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    subprocess.run([opts.native, "--headless", "--fast", "--autoplay", "--seed", "5", "--trace",
                    native_trace, "--data-dir", os.path.join(scratch, "native-data")],
                   env=env, stdout=subprocess.DEVNULL, check=False, timeout=600)
    with open(native_trace) as f:
        native = journey(trace_lines(f))

    # 1. Self-play through every level; the saved pictures go to a scratch download folder.
    downloads = os.path.join(keep, "downloads")
    os.makedirs(downloads, exist_ok=True)
    b = Browser(chromium, 1136, 640)
    try:
        b.call("Browser.setDownloadBehavior", behavior="allow", downloadPath=downloads)
        t0 = time.time()
        b.call("Page.navigate", url=base + "?autoplay=1&fast=1&trace=1&seed=5")
        started = b.wait_console(lambda l: l == "biscuit: started", 60)
        check(started is not None, f"the page starts the game ({time.time() - t0:.1f} s)")
        ended = b.wait_console(lambda l: l.startswith("biscuit: ended"), opts.timeout)
        check(ended == "biscuit: ended 0", f"self-play ends well ({ended}, {time.time() - t0:.0f} s)")
        trace = trace_lines(b.console)
        web = journey(trace)
        check(web[0] == native[0], f"the same {len(native[0])} scenes as the native self-play")
        check(web[1] == native[1] and len(web[1]) > 0,
              f"every level completed in the same order ({', '.join(web[1])})")
        check(web[0][-1:] == ["LevelScreen"], "back to level select at the end")
        offered = [e["name"] for e in trace if e.get("ev") == "file" and e.get("ok")
                   and e.get("name", "").startswith("download:")]
        wanted = ["download:Biscuit.png", "download:Biscuit painting.png",
                  "download:Biscuit craft.png"]
        check(all(w in offered for w in wanted),
              f"the photo, the painting and the craft picture offered as downloads ({offered})")
        names = [w.split(":", 1)[1] for w in wanted]
        end = time.time() + 20  # the browser writes downloads after the page has let go
        while time.time() < end and not all(is_png(os.path.join(downloads, n)) for n in names):
            b.pump(0.5)
        got = sorted(os.listdir(downloads))
        check(all(is_png(os.path.join(downloads, n)) for n in names),
              f"the three pictures arrive in the download folder as PNG files ({got})")
        errors = [l for l in b.console if l.startswith("EXCEPTION")]
        check(not errors, "no script errors" + (f": {errors[:3]}" if errors else ""))
    finally:
        with open(os.path.join(keep, "web-console.txt"), "w") as f:
            f.write("\n".join(b.console))
        b.close()

    # 2. Real touch: the splash, the main menu's play button, level select.
    b = Browser(chromium, 1136, 640)
    try:
        b.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        t0 = time.time()
        b.call("Page.navigate", url=base + "?trace=1")
        i = b.wait_console_index(lambda l: '"name":"SplashScreen"' in l and '"enter"' in l, 60)
        check(i is not None, "the page shows the splash" +
              (f" ({b.console_times[i] - t0:.2f} s after the address was opened, budget 2 s)"
               if i is not None else ""))
        b.wait_console(lambda l: '"name":"MainScreen"' in l and '"enter"' in l, 120)
        b.pump(3.0)  # the main menu settles (its play button grows in)
        shot = base64.b64decode(b.call("Page.captureScreenshot", format="png")["data"])
        with open(os.path.join(keep, "web-main.png"), "wb") as f:
            f.write(shot)

        def tap(x, y):  # page pixels, y down
            b.call("Input.dispatchTouchEvent", type="touchStart",
                   touchPoints=[{"x": x, "y": y, "id": 1}])
            b.pump(0.15)
            b.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

        def prefs():
            r = b.call("Runtime.evaluate", returnByValue=True, expression=(
                "(function(){try{return FS.readFile('/data/prefs.txt',{encoding:'utf8'})}"
                "catch(e){return ''}})()"))
            return r.get("result", {}).get("value", "")

        # The sound switch (bottom right) off, then the page reloaded: still off.
        tap(1000, 593)
        b.pump(3.0)  # the page writes its storage back every 2 s
        check("sound=i:0" in prefs(), "the sound switch is written to the browser's storage")
        b.clear_console()
        b.call("Page.reload")
        b.wait_console(lambda l: '"name":"MainScreen"' in l and '"enter"' in l, 120)
        check("sound=i:0" in prefs(), "the sound switch is still off after a reload")
        b.pump(3.0)
        # The play button, low in the middle of the main menu.
        tap(564, 450)
        reached = b.wait_console(lambda l: '"name":"LevelScreen"' in l and '"enter"' in l, 30)
        check(reached is not None, "a touch on the play button reaches level select")
        touches = [e for e in trace_lines(b.console) if e.get("ev") == "touch"]
        began = [e for e in touches if e.get("phase") == "began"]
        check(len(began) == 1 and abs(began[0]["x"] - 564) < 3 and abs(began[0]["y"] - 190) < 3,
              f"the game saw one finger at the button in canvas points ({began[:1]})")
    finally:
        with open(os.path.join(keep, "web-touch-console.txt"), "w") as f:
            f.write("\n".join(b.console))
        b.close()

    # 3. A key frame against the native picture: the main menu.
    native_png = os.path.join(keep, "native-main.png")
    subprocess.run([opts.native, "--headless", "--fast", "--seconds", "8.5", "--screenshot",
                    native_png, "--data-dir", os.path.join(scratch, "native-data2")],
                   env=env, stdout=subprocess.DEVNULL, check=False, timeout=120)
    with open(native_png, "rb") as f:
        diff = mean_difference(f.read(), shot)
    check(diff < 12, f"the main menu matches the native picture (mean difference {diff:.1f} of 255)")


if __name__ == "__main__":
    sys.exit(main())
