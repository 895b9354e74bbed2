#!/usr/bin/env python3
"""Navigation benchmark: what each page a visitor opens costs the kiosk against a bare WebKit window.

A chain server on 127.0.0.1 serves pages that go to the next page of the chain as soon as they
are parsed, in two kinds of chain:
  script  each page runs `location.href = next` (pages with a script of their own)
  meta    each page holds `<meta http-equiv="refresh" content="0;url=next">` (no script at all)
Runs alternate between the locked kiosk (build/bin/orbeta on a fresh copy
of the demo configuration: site list on, the chain's host listed, return home off) and the bare
engine (build/bin/orbeta-bare-webkit), each start on the first page of a chain and on an Xvfb
display of its own (on a display that a killed kiosk had used, the X server was seen
to spend ten times as much on the next program's drawing). The server
notes when each page is asked for. A run's figures, from page 10 to the last (start-up and the
first pages left out): the median time from a page to the next (the figure of the goal: on a
shared machine other programs stretch single navigations, which the mean takes in and the
median leaves out), the mean, and the CPU time per navigation of the program, its web
processes and the X server. Prints the medians of the runs and the ratios kiosk / bare.
The kiosk goes first in odd runs, the bare engine in even ones.

Run from anywhere after a build:  python3 bench/navigation_bench.py [--runs N] [--pages N]
NAVIGATION_BENCH_TRACE=1 prints every time between pages.
"""

import argparse
import http.server
import os
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import startup_bench as sb  # noqa: E402  (Xvfb, demo server and process helpers)
import visitor_bench as vb  # noqa: E402  (the per-user environment)

BIN = sb.BIN
FIRST_MEASURED = 10
CHAINS = {
    "script": '<script>location.href = "{next}";</script>',
    "meta": '<meta http-equiv="refresh" content="0;url={next}">',
}
PAGE = ("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Page {n}</title>{head}</head>"
        "<body><h1>Page {n}</h1><p>One page of a chain; it goes on to the next at once.</p></body></html>")
PATH = re.compile(r"^/(\d+)/(script|meta)/(\d+)$")


class Chain:
    """The pages of every chain, and when each was asked for (monotonic seconds)."""

    def __init__(self, pages):
        self.pages = pages
        self.lock = threading.Lock()
        self.asked = {}
        self.changed = threading.Event()

    def expect(self, run):
        with self.lock:
            self.asked = {}
            self.run = run
            self.changed.clear()

    def page(self, path):
        match = PATH.match(path)
        if not match:
            return None
        run, kind, n = int(match[1]), match[2], int(match[3])
        if n >= self.pages:
            return None
        with self.lock:
            if run == self.run:
                self.asked.setdefault(n, time.monotonic())
                self.changed.set()
        head = CHAINS[kind].format(next=f"/{run}/{kind}/{n + 1}") if n + 1 < self.pages else ""
        return PAGE.format(n=n, head=head).encode()

    def wait_for(self, n, proc, timeout, what):
        """Waits until page n is asked for; raises BenchError when proc ends or time runs out."""
        deadline = time.monotonic() + timeout
        while True:
            with self.lock:
                if n in self.asked:
                    return
                self.changed.clear()
            if proc.poll() is not None:
                raise sb.BenchError(f"{what} exited ({proc.returncode}) before page {n}")
            if time.monotonic() > deadline:
                raise sb.BenchError(f"{what}: page {n} was not asked for within {timeout:g} s")
            self.changed.wait(0.05)

    def intervals_ms(self):
        """The time between each measured page and the next."""
        with self.lock:
            times = [self.asked.get(n) for n in range(FIRST_MEASURED, self.pages)]
        if None in times:
            raise sb.BenchError("a page of the chain was never asked for")
        return [(b - a) * 1000.0 for a, b in zip(times, times[1:])]


def start_chain_server(chain):
    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"
        # Headers and page go in separate writes: with Nagle's algorithm the page would wait
        # for the engine's delayed acknowledgement, some 40 ms a page.
        disable_nagle_algorithm = True

        def do_GET(self):
            body = chain.page(self.path)
            self.send_response(200 if body is not None else 404)
            body = body if body is not None else b"not found"
            self.send_header("Content-Type", "text/html; charset=utf-8")
            self.send_header("Content-Length", str(len(body)))
            self.send_header("Cache-Control", "no-store")
            self.end_headers()
            self.wfile.write(body)

        def log_message(self, *args):
            pass

    class Server(http.server.ThreadingHTTPServer):
        daemon_threads = True

        def handle_error(self, request, client_address):
            pass  # an engine that ends drops its connections: nothing to report

    server = Server(("127.0.0.1", 0), Handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def kiosk_config(config, dest, chain_host, start):
    """The demo configuration with the chain's first page as home, its host on the site list,
    and no return home."""
    sb.fresh_kiosk_config(config, dest)
    ini = os.path.join(dest, "Orbeta.ini")
    with open(ini, "rb") as f:
        text = f.read().decode("cp1252")
    text = re.sub(r"(?m)^Blank=.*$", lambda _m: "Blank=" + start, text)
    text = re.sub(r"(?m)^Return Home=1", "Return Home=0", text)
    with open(ini, "wb") as f:
        f.write(text.encode("cp1252"))
    sites = os.path.join(dest, "Orbeta.edn")
    with open(sites, "rb") as f:
        lines = f.read().decode("cp1252").split("\r\n")
    columns, rows = (int(x) for x in lines[0].split(","))
    row = rows
    lines[0] = f"{columns},{rows + 1}"
    added = [f"1,{row},Chain", f"2,{row},>", f"4,{row},{chain_host}", f"5,{row},http://{chain_host}/", f"8,{row},10"]
    while lines and lines[-1] == "":
        lines.pop()
    with open(sites, "wb") as f:
        f.write(("\r\n".join(lines + added) + "\r\n").encode("cp1252"))


def cpu_seconds(pids):
    """CPU time of every thread of pids, in seconds (the scheduler's own count, in ns)."""
    total = 0
    for pid in pids:
        try:
            tasks = os.listdir(f"/proc/{pid}/task")
        except OSError:
            continue
        for task in tasks:
            try:
                with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                    total += int(f.read().split()[0])
            except (OSError, ValueError, IndexError):
                pass
    return total / 1e9


def one_run(what, chain, run, env, args, run_dir, timeout, xvfb):
    """One start on the chain: (median ms between pages, mean ms between pages, CPU ms a page).
    The CPU is that of the started program, its web processes and the X server."""
    chain.expect(run)
    out = os.path.join(run_dir, "out.txt")
    proc = None
    try:
        with open(out, "wb") as log:
            proc = subprocess.Popen(args, env=env, cwd=run_dir, stdout=log, stderr=subprocess.STDOUT,
                                    stdin=subprocess.DEVNULL, start_new_session=True)
        try:
            chain.wait_for(FIRST_MEASURED, proc, timeout, what)
            cpu_from = cpu_seconds(sb.process_tree(proc.pid) + [xvfb.pid])
            chain.wait_for(chain.pages - 1, proc, timeout, what)
            cpu_to = cpu_seconds(sb.process_tree(proc.pid) + [xvfb.pid])
        except sb.BenchError as e:
            raise sb.BenchError(f"{e}:\n" + sb.tail(out)) from None
        intervals = chain.intervals_ms()
        if os.environ.get("NAVIGATION_BENCH_TRACE"):
            print("   ", " ".join(f"{ms:.0f}" for ms in intervals), flush=True)
        cpu = (cpu_to - cpu_from) * 1000.0 / len(intervals)
        return statistics.median(intervals), statistics.fmean(intervals), cpu
    finally:
        sb.stop_tree(proc)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=7, help="alternated runs of each (default 7)")
    parser.add_argument("--pages", type=int, default=130, help="pages in a chain (default 130)")
    parser.add_argument("--timeout", type=float, default=60.0, help="seconds per run (default 60)")
    parser.add_argument("--budget", type=float, default=900.0,
                        help="seconds for the whole benchmark; fewer runs once spent (default 900)")
    parser.add_argument("--chains", default="script,meta", help="chains to run (default script,meta)")
    opts = parser.parse_args()
    chains = [c for c in opts.chains.split(",") if c]
    if opts.runs < 1 or opts.pages < FIRST_MEASURED + 2 or any(c not in CHAINS for c in chains):
        parser.error(f"--runs >= 1, --pages >= {FIRST_MEASURED + 2}, chains among {','.join(CHAINS)}")
    sb.require_programs(("orbeta", "orbeta-bare-webkit", "orbeta-demo-server"), "navigation_bench")
    sb.unwind_on_signals()

    sb.become_subreaper()
    work = tempfile.mkdtemp(prefix="orbeta-navigation-")
    server = chain_server = None
    began = time.monotonic()
    try:
        server, config, _log, _home = sb.start_demo_server(work, opts.timeout)
        chain = Chain(opts.pages)
        chain_server = start_chain_server(chain)
        host = f"127.0.0.1:{chain_server.server_address[1]}"
        results = {(c, k): [] for c in chains for k in ("kiosk", "bare")}
        run = 0
        for i in range(opts.runs):
            if i > 0 and time.monotonic() - began > opts.budget:
                print(f"  time budget of {opts.budget:g} s spent after {i} runs", flush=True)
                break
            for chain_kind in chains:
                for kind in ("kiosk", "bare") if i % 2 == 0 else ("bare", "kiosk"):
                    run += 1
                    start = f"http://{host}/{run}/{chain_kind}/0"
                    run_dir = os.path.join(work, f"{kind}-{run}")
                    os.makedirs(run_dir, mode=0o700)
                    xvfb, display = sb.start_xvfb()
                    env = vb.user_env(display, run_dir)
                    if kind == "kiosk":
                        kiosk_dir = os.path.join(run_dir, "kiosk")
                        kiosk_config(config, kiosk_dir, host, start)
                        env.update(WINDIR=kiosk_dir, ORBETA_REGISTRY=os.path.join(kiosk_dir, "registry"),
                                   ORBETA_SOCKET=os.path.join(run_dir, "kiosk.socket"))
                        args = [os.path.join(BIN, "orbeta")]
                    else:
                        args = [os.path.join(BIN, "orbeta-bare-webkit"), start]
                    try:
                        figures = one_run(f"{kind} ({chain_kind} chain)", chain, run, env, args, run_dir,
                                          opts.timeout, xvfb)
                    finally:
                        sb.stop_tree(xvfb)
                    results[(chain_kind, kind)].append(figures)
                    print(f"  run {i + 1} {chain_kind:6} {kind:5}  median {figures[0]:6.2f} ms   "
                          f"mean {figures[1]:6.2f} ms   CPU {figures[2]:6.2f} ms", flush=True)
                    shutil.rmtree(run_dir, ignore_errors=True)

        done = len(results[(chains[-1], "bare")])
        print(f"per navigation, pages {FIRST_MEASURED} to {opts.pages - 1}, median of {done} alternated runs")
        print("  (time: the median time from a page to the next in each run, which the other programs")
        print("  of a shared machine move least; CPU: the program, its web processes and the X server)")
        for chain_kind in chains:
            medians = {k: [statistics.median(r[j] for r in results[(chain_kind, k)]) for j in range(3)]
                       for k in ("kiosk", "bare")}
            (kt, km, kc), (bt, bm, bc) = medians["kiosk"], medians["bare"]
            print(f"  {chain_kind:6}  time  kiosk {kt:6.2f} ms   bare {bt:6.2f} ms   ratio {kt / bt:.3f} x")
            print(f"  {'':6}  mean  kiosk {km:6.2f} ms   bare {bm:6.2f} ms   ratio {km / bm:.3f} x")
            print(f"  {'':6}  CPU   kiosk {kc:6.2f} ms   bare {bc:6.2f} ms   ratio {kc / bc:.3f} x")
        print("goal: at most 1.05 x for each chain")
        return 0
    except sb.BenchError as e:
        print(f"navigation_bench: {e}", file=sys.stderr)
        return 1
    except KeyboardInterrupt:
        print("navigation_bench: interrupted", file=sys.stderr)
        return 130
    finally:
        signal.signal(signal.SIGTERM, signal.SIG_IGN)
        signal.signal(signal.SIGHUP, signal.SIG_IGN)
        if chain_server:
            chain_server.shutdown()
        sb.stop_tree(server)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
