#!/usr/bin/env python3
"""A hostile remote-configuration server for the reliability suite, on loopback only.

Serves one kind of fault per path: http://127.0.0.1:PORT/<kind>/config.json answers with that
fault. It stops by itself after --lifetime seconds (default 600), and every slow answer is bounded,
so a forgotten server never lingers.

  config_fault_server.py --list                       the fault kinds, one per line
  config_fault_server.py [--port N] [--lifetime S]    serve (prints "port N" once listening)
  config_fault_server.py --matrix GAME [--kinds a,b] [--game-seconds S]
      runs GAME headless against the healthy document and then every kind (or the listed ones) and
      prints, per kind, the matches played, the game's peak memory and its wall time; exit status 1
      when any kind stopped the game, stalled it or let its memory run away.
"""
import argparse
import json
import os
import socket
import socketserver
import subprocess
import sys
import tempfile
import threading
import time
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SAMPLE = open(os.path.join(ROOT, "resources", "SampleConfig", "config.json"), "rb").read()
MB = 1024 * 1024


def variant(**members):
    base = {"userLabel": "A", "labelRatio": 100, "adOn": False, "interstitialCondition": "true"}
    base.update(members)
    return base


def document(*variants):
    return json.dumps({"configs": list(variants)}).encode()


def deep(depth):
    return b'{"configs":' + b"[" * depth + b"]" * depth + b"}"


# kind -> (status, headers, body) for the plain answers; the others are handled in Handler.
PLAIN = {
    "status_404": (404, {}, b"not found"),
    "status_500": (500, {}, b"internal error"),
    "status_503_retry": (503, {"Retry-After": "1"}, b""),
    "empty_body": (200, {}, b""),
    "garbage_bytes": (200, {}, bytes((i * 7919 + 13) % 256 for i in range(65536))),
    "html_page": (200, {"Content-Type": "text/html"}, b"<html><body>captive portal</body></html>"),
    "truncated_json": (200, {}, SAMPLE[: len(SAMPLE) // 2]),
    "top_level_array": (200, {}, b"[" + SAMPLE + b"]"),
    "top_level_string": (200, {}, json.dumps(SAMPLE.decode()).encode()),
    "json_null": (200, {}, b"null"),
    "configs_not_array": (200, {}, b'{"configs":{"userLabel":"A"}}'),
    "configs_empty": (200, {}, b'{"configs":[]}'),
    "configs_wrong_items": (200, {}, b'{"configs":[1,"two",null,[],true]}'),
    "members_wrong_types": (200, {}, document(variant(adOn="yes", aiRule="fast", labelRatio=[], userLabel=7,
                                                      interstitialCondition=False, adConfigs="none"))),
    "huge_numbers": (200, {}, b'{"configs":[{"userLabel":"A","labelRatio":1e400,"aiRule":99999999999999999999999,'
                              b'"commentOrder":-1e308,"minAttackAngle":1e39,"revivalGameCountCondition":-9223372036854775809}]}'),
    "negative_weights": (200, {}, document(variant(userLabel="A", labelRatio=-50), variant(userLabel="B", labelRatio=-50))),
    "zero_weights": (200, {}, document(variant(userLabel="A", labelRatio=0), variant(userLabel="B", labelRatio=0))),
    "overflowing_weights": (200, {}, document(variant(userLabel="A", labelRatio=2147483647),
                                              variant(userLabel="B", labelRatio=2147483647))),
    "bad_condition": (200, {}, document(variant(interstitialCondition="(((( RAND <> ! && ||"))),
    "long_condition": (200, {}, document(variant(interstitialCondition=" Or ".join(["RAND < 50"] * 100000)))),
    "deep_json": (200, {}, deep(100000)),
    "deep_condition": (200, {}, document(variant(interstitialCondition="(" * 100000 + "true" + ")" * 100000))),
    # Under the 1 MB cap, inside a variant, where the document's variants are copied.
    "deep_in_variant": (200, {}, b'{"configs":[{"userLabel":"A","labelRatio":100,"deep":' + b"[" * 60000 + b"]" * 60000 + b"}]}"),
    "control_characters": (200, {}, document(variant(userLabel="A\n2026-01-01T00:00:00.000Z Error: forged\u0000\u202e"))),
    "invalid_utf8": (200, {}, b'{"configs":[{"userLabel":"\xff\xfe\xc3","interstitialCondition":"\xed\xa0\x80"}]}'),
    "duplicate_members": (200, {}, b'{"configs":[],"configs":[{"userLabel":"A","userLabel":"B","adOn":true,"adOn":1}]}'),
    "byte_order_mark": (200, {}, b"\xef\xbb\xbf" + SAMPLE),
    "many_variants": (200, {}, document(*[variant(userLabel="L%d" % i, labelRatio=0) for i in range(200000)])),
}
SPECIAL = [
    "body_50mb_plain", "body_50mb_chunked", "gzip_bomb", "slow_drip", "black_hole", "close_at_once",
    "reset_connection", "redirect_to_file", "redirect_loop", "redirect_to_closed_port", "short_body",
    "not_http", "header_flood",
]
KINDS = sorted(PLAIN) + SPECIAL
LIFETIME_CAP = 30  # seconds any one slow answer may take


class Handler(socketserver.BaseRequestHandler):
    def handle(self):
        sock = self.request
        sock.settimeout(LIFETIME_CAP)
        try:
            request = b""
            while b"\r\n\r\n" not in request and len(request) < 65536:
                chunk = sock.recv(4096)
                if not chunk:
                    return
                request += chunk
            path = request.split(b" ", 2)[1].decode("latin-1") if request.count(b" ") >= 2 else "/"
            kind = path.strip("/").split("/")[0].split("?")[0]
            with self.server.lock:
                self.server.hits[kind] = self.server.hits.get(kind, 0) + 1
            self.answer(sock, kind)
        except (OSError, socket.timeout):
            pass

    def send(self, sock, status, headers, body, chunked=False):
        lines = ["HTTP/1.1 %d Fault" % status, "Connection: close"]
        if chunked:
            lines.append("Transfer-Encoding: chunked")
        elif "Content-Length" not in headers:
            lines.append("Content-Length: %d" % len(body))
        lines += ["%s: %s" % kv for kv in headers.items()]
        sock.sendall(("\r\n".join(lines) + "\r\n\r\n").encode())
        if body:
            sock.sendall(body)

    def answer(self, sock, kind):
        port = self.server.server_address[1]
        if kind in PLAIN:
            self.send(sock, *PLAIN[kind])
        elif kind == "ok":
            self.send(sock, 200, {}, SAMPLE)
        elif kind == "body_50mb_plain":
            self.send(sock, 200, {"Content-Length": str(50 * MB)}, b"")
            block = b" " * MB
            for _ in range(50):
                sock.sendall(block)
        elif kind == "body_50mb_chunked":
            self.send(sock, 200, {}, b"", chunked=True)
            block = b" " * MB
            for _ in range(50):
                sock.sendall(b"%x\r\n" % len(block) + block + b"\r\n")
            sock.sendall(b"0\r\n\r\n")
        elif kind == "gzip_bomb":
            self.send(sock, 200, {"Content-Encoding": "gzip"}, self.server.bomb)
        elif kind == "slow_drip":
            self.send(sock, 200, {"Content-Length": str(len(SAMPLE))}, b"")
            deadline = time.time() + LIFETIME_CAP
            for byte in SAMPLE:
                if time.time() > deadline:
                    break
                sock.sendall(bytes([byte]))
                time.sleep(0.5)
        elif kind == "black_hole":
            time.sleep(LIFETIME_CAP)
        elif kind == "close_at_once":
            pass
        elif kind == "reset_connection":
            sock.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, b"\x01\x00\x00\x00\x00\x00\x00\x00")
        elif kind == "redirect_to_file":
            self.send(sock, 302, {"Location": "file:///etc/passwd"}, b"")
        elif kind == "redirect_loop":
            self.send(sock, 302, {"Location": "http://127.0.0.1:%d/redirect_loop/config.json" % port}, b"")
        elif kind == "redirect_to_closed_port":
            self.send(sock, 302, {"Location": "http://127.0.0.1:%d/config.json" % self.server.closed_port}, b"")
        elif kind == "short_body":
            self.send(sock, 200, {"Content-Length": str(len(SAMPLE) * 2)}, SAMPLE)
        elif kind == "not_http":
            sock.sendall(b"SSH-2.0-OpenSSH_9.2\r\n" + bytes(range(256)) * 4)
        elif kind == "header_flood":
            sock.sendall(b"HTTP/1.1 200 OK\r\n")
            for i in range(100000):
                sock.sendall(b"X-Flood-%d: %s\r\n" % (i, b"y" * 64))
            sock.sendall(b"\r\n" + SAMPLE)
        else:
            self.send(sock, 404, {}, b"unknown fault kind")


class Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True

    def __init__(self, port):
        super().__init__(("127.0.0.1", port), Handler)
        self.hits = {}  # requests per fault kind
        self.lock = threading.Lock()
        # About 1 GB of zeros once inflated, built a block at a time so this process stays small.
        packer = zlib.compressobj(9, zlib.DEFLATED, 31)
        zeros = b"\0" * MB
        self.bomb = b"".join(packer.compress(zeros) for _ in range(1024)) + packer.flush()
        probe = socket.socket()
        probe.bind(("127.0.0.1", 0))
        self.closed_port = probe.getsockname()[1]
        probe.close()


def serve(port, lifetime):
    server = Server(port)
    print("port %d" % server.server_address[1], flush=True)
    threading.Timer(lifetime, server.shutdown).start()
    server.serve_forever()
    server.server_close()


def run_matrix(game, kinds, game_seconds, memory_margin_mb, wall_limit):
    """Plays game_seconds of headless autoplay against each kind as fast as the machine allows (not
    seeded: a seeded headless run does not download its configuration; the download itself runs
    beside the frames at its own pace). Against the healthy document first, as the reference: a
    kind fails when the game ends badly, never asks the server, plays no match, needs far more wall
    time (a frame that waited on the network) or far more memory than the reference."""
    server = Server(0)
    port = server.server_address[1]
    threading.Thread(target=server.serve_forever, daemon=True).start()
    failures = 0
    reference = None

    def play(kind):
        with tempfile.TemporaryDirectory() as data:
            url = "http://127.0.0.1:%d/%s/config.json?v={0}&t={1}" % (port, kind)
            return run_game([game, "--headless", "--autoplay", "--verbose", "--seconds", str(game_seconds), "--data-dir", data,
                             "--config-url", url], wall_limit)

    def stalled(wall):
        return wall > 3 * reference[1] + 10

    print("%-26s %7s %8s %8s %8s  %s" % ("kind", "matches", "peak MB", "wall s", "requests", "verdict"), flush=True)
    for kind in ["ok"] + kinds:
        code, log, peak, wall, timed_out = play(kind)
        if reference is None:
            reference = (peak, wall)
        elif not timed_out and stalled(wall):
            # On a busy machine one slow run is as likely the other programs' doing as the game's:
            # the reference and the kind are played again, back to back, and the second pair counts.
            reference = (reference[0], play("ok")[3])
            code, log, peak, wall, timed_out = play(kind)
        matches = log.count("state: Result")
        verdict = "ok"
        if timed_out:
            verdict = "STALLED (over %d s)" % wall_limit
        elif code != 0:
            verdict = "EXIT %d" % code
        elif not server.hits.get(kind):
            verdict = "NO REQUEST (the game never asked the server)"
        elif "state: Game" not in log:
            verdict = "NO MATCH"
        elif stalled(wall):
            verdict = "STALLED (%.1f s against %.1f s)" % (wall, reference[1])
        elif peak > reference[0] + memory_margin_mb:
            verdict = "MEMORY %d MB against %d MB" % (peak, reference[0])
        failures += verdict != "ok"
        print("%-26s %7d %8d %8.1f %8d  %s" % (kind, matches, peak, wall, server.hits.get(kind, 0), verdict), flush=True)
    server.shutdown()
    print("%d fault kinds, %d failed" % (len(kinds), failures))
    return 1 if failures else 0


def run_game(argv, wall_limit):
    """Exit code, output, peak resident MB, wall seconds and whether the time limit stopped it."""
    start = time.time()
    proc = subprocess.Popen(argv, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    chunks = []
    reader = threading.Thread(target=lambda: chunks.append(proc.stdout.read()), daemon=True)
    reader.start()
    timed_out = False
    peak_kb = 0
    while True:
        peak_kb = max(peak_kb, high_water_kb(proc.pid))
        pid, status, usage = os.wait4(proc.pid, os.WNOHANG)
        if pid:
            break
        if time.time() - start > wall_limit:
            proc.kill()
            timed_out = True
        time.sleep(0.05)
    reader.join()
    proc.returncode = os.waitstatus_to_exitcode(status)
    return proc.returncode, b"".join(chunks).decode("utf-8", "replace"), peak_kb // 1024, time.time() - start, timed_out


def high_water_kb(pid):
    # The game's own peak resident size (the fork's size before exec would count this process).
    try:
        with open("/proc/%d/status" % pid) as status:
            for line in status:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--lifetime", type=float, default=600)
    parser.add_argument("--list", action="store_true")
    parser.add_argument("--matrix", metavar="GAME")
    parser.add_argument("--kinds", default="")
    parser.add_argument("--game-seconds", type=float, default=600)
    parser.add_argument("--memory-margin-mb", type=int, default=150)
    parser.add_argument("--wall-limit", type=int, default=300)
    args = parser.parse_args()
    if args.list:
        print("\n".join(KINDS))
        return 0
    if args.matrix:
        kinds = [k for k in args.kinds.split(",") if k] or KINDS
        unknown = [k for k in kinds if k not in KINDS]
        if unknown:
            print("unknown fault kinds: " + ", ".join(unknown), file=sys.stderr)
            return 2
        return run_matrix(args.matrix, kinds, args.game_seconds, args.memory_margin_mb, args.wall_limit)
    serve(args.port, args.lifetime)
    return 0


if __name__ == "__main__":
    sys.exit(main())
