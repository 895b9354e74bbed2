#!/usr/bin/env python3
"""Visitor benchmark: memory and return-home time of the kiosk over many visitor sessions.

On one Xvfb display with the demo server, build/bin/orbeta-visitor-sessions makes the kiosk's
main window on a fresh copy of the demo configuration and plays N visitor sessions (three
listed sites, a pop-up from the news site read for a second (--stay-ms), then the return home
of a visitor who left: fresh session, pop-ups closed). It prints the PSS (and USS) of its process tree (the kiosk and its WebKit
processes) after sessions 1, 10, 100, 1000 and N, and the time of every return home. In the same
run build/bin/orbeta-bare-webkit loads the demo home page from another demo page as often in a
bare WebKit view: the baseline of the return-home time.

Run from anywhere after a build:  python3 bench/visitor_bench.py [--sessions N]   (default 1000)
A kiosk returns home after minutes without input; the benchmark's visitor stays a second on the
last page, as the least a visitor reads before leaving.
"""

import argparse
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import startup_bench as sb  # noqa: E402  (Xvfb, demo server and process helpers)

BIN = sb.BIN


def user_env(display, run_dir):
    env = dict(os.environ)
    for var in ("WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS"):
        env.pop(var, None)
    env.update(DISPLAY=display, GDK_BACKEND="x11", HOME=run_dir,
               XDG_CACHE_HOME=os.path.join(run_dir, "cache"),
               XDG_CONFIG_HOME=os.path.join(run_dir, "config"),
               XDG_DATA_HOME=os.path.join(run_dir, "data"),
               XDG_RUNTIME_DIR=run_dir)
    return env


def run_lines(args, env, cwd, timeout, on_line):
    """Runs args to its end, handing each output line to on_line; raises BenchError on failure."""
    err_path = os.path.join(cwd, "stderr.txt")
    with open(err_path, "wb") as err:
        proc = subprocess.Popen(args, env=env, cwd=cwd, stdout=subprocess.PIPE, stderr=err,
                                stdin=subprocess.DEVNULL, start_new_session=True, text=True)
    try:
        for line in proc.stdout:
            on_line(line.split())
        proc.wait(timeout=timeout)
    finally:
        sb.stop_tree(proc)
    if proc.returncode != 0:
        raise sb.BenchError(f"{os.path.basename(args[0])} failed ({proc.returncode}):\n" + sb.tail(err_path))


def percentile(values, fraction):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(fraction * len(ordered)))]


def without_own_return_home(settings):
    """The benchmark plays each visitor's return home itself. Nothing gives input here, so the
    kiosk's own return after minutes without input would come in the middle of a session (and
    close its pop-up): it is turned off."""
    with open(settings, "rb") as f:
        data = f.read()
    if b"Return Home=1" not in data:
        raise sb.BenchError(f"{settings}: no \"Return Home=1\" to turn off")
    with open(settings, "wb") as f:
        f.write(data.replace(b"Return Home=1", b"Return Home=0"))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--sessions", type=int, default=1000, help="visitor sessions (default 1000)")
    parser.add_argument("--stay-ms", type=int, default=1000,
                        help="how long the visitor stays on the pop-up's page before leaving (default 1000)")
    parser.add_argument("--timeout", type=float, default=7200.0, help="seconds for the whole run")
    opts = parser.parse_args()
    if opts.sessions < 1:
        parser.error("--sessions must be at least 1")
    if opts.stay_ms < 0:
        parser.error("--stay-ms cannot be negative")
    sb.require_programs(("orbeta-visitor-sessions", "orbeta-bare-webkit", "orbeta-demo-server"), "visitor_bench")
    sb.unwind_on_signals()

    sb.become_subreaper()
    work = tempfile.mkdtemp(prefix="orbeta-visitors-")
    xvfb = server = None
    try:
        xvfb, display = sb.start_xvfb()
        server, config, _log, home = sb.start_demo_server(work, 60)
        ports = os.path.join(work, "demo-server.ports")
        with open(ports) as f:
            port = dict(line.strip().split("=", 1) for line in f if "=" in line)
        other = f"http://127.0.0.1:{port['news']}/"

        kiosk_dir = os.path.join(work, "kiosk-run")
        os.makedirs(kiosk_dir, mode=0o700)
        env = user_env(display, kiosk_dir)
        sb.fresh_kiosk_config(config, os.path.join(kiosk_dir, "kiosk"))
        without_own_return_home(os.path.join(kiosk_dir, "kiosk", "Orbeta.ini"))
        env.update(WINDIR=os.path.join(kiosk_dir, "kiosk"),
                   ORBETA_REGISTRY=os.path.join(kiosk_dir, "kiosk", "registry"),
                   ORBETA_SOCKET=os.path.join(kiosk_dir, "kiosk.socket"))
        kiosk_home, pss, uss, own, dropped = [], {}, {}, {}, []

        def kiosk_line(words):
            if words[:1] == ["home"]:
                kiosk_home.append(float(words[1]))
                done = len(kiosk_home)
                if done % 100 == 0:
                    print(f"  {done} sessions", flush=True)
            elif words[:1] == ["dropped"]:
                dropped.append(" ".join(words[1:]))
                print(f"  session {words[1]}: a navigation did not come within 30 s: {' '.join(words[2:])}",
                      flush=True)
            elif words[:1] == ["pss"]:
                pss[int(words[1])] = int(words[2])
                uss[int(words[1])] = int(words[3])
                own[int(words[1])] = int(words[4])
                print(f"  after session {words[1]:>5}: PSS {int(words[2]) / 1024:7.1f} MB"
                      f"   USS {int(words[3]) / 1024:7.1f} MB", flush=True)

        print(f"kiosk: {opts.sessions} visitor sessions, each leaving {opts.stay_ms} ms after the pop-up came",
              flush=True)
        run_lines([os.path.join(BIN, "orbeta-visitor-sessions"), "--sessions", str(opts.sessions),
                   "--stay-ms", str(opts.stay_ms), "--ports", ports], env, kiosk_dir, opts.timeout, kiosk_line)

        runs = min(opts.sessions, 200)
        bare = {}
        for mode in ("--cycle", "--fresh-cycle"):
            bare_dir = os.path.join(work, "bare" + mode)
            os.makedirs(bare_dir, mode=0o700)
            times = bare[mode] = []
            print(f"bare WebKit {mode}: {runs} loads of the home page from the news site", flush=True)
            run_lines([os.path.join(BIN, "orbeta-bare-webkit"), mode, str(runs), home, other],
                      user_env(display, bare_dir), bare_dir, opts.timeout,
                      lambda words, t=times: t.append(float(words[1])) if words[:1] == ["home"] else None)

        print()
        print("Memory of the kiosk's process tree (USS: its private pages alone, which other programs")
        print("sharing its libraries do not move)")
        for session in sorted(pss):
            print(f"  after session {session:>5}: PSS {pss[session] / 1024:7.1f} MB   USS {uss[session] / 1024:7.1f} MB"
                  f"   (kiosk process alone: USS {own[session] / 1024:6.1f} MB)")
        if 10 in pss:
            last = max(pss)
            print(f"  ratio after {last} / after 10: PSS {pss[last] / pss[10]:.3f}   USS {uss[last] / uss[10]:.3f}"
                  "   (goal: at most 1.05)")
        print(f"Site navigations that did not come within 30 s and were asked again: {len(dropped)}")
        km, kp = statistics.median(kiosk_home), percentile(kiosk_home, 0.9)
        print("Return home")
        print(f"  kiosk (fresh session, new web process): median {km:6.1f} ms   p90 {kp:6.1f} ms   ({len(kiosk_home)})")
        labels = {"--cycle": "bare view, same web process", "--fresh-cycle": "bare view, new web process"}
        for mode, times in bare.items():
            bm, bp = statistics.median(times), percentile(times, 0.9)
            print(f"  {labels[mode] + ':':39} median {bm:6.1f} ms   p90 {bp:6.1f} ms   ({len(times)})")
            print(f"    ratio kiosk / {labels[mode]}: median {km / bm:.2f} x   p90 {kp / bp:.2f} x")
        print("  goal: kiosk / bare at most 1.00")
        return 0
    except sb.BenchError as e:
        print(f"visitor_bench: {e}", file=sys.stderr)
        return 1
    except KeyboardInterrupt:
        print("visitor_bench: interrupted", file=sys.stderr)
        return 130
    finally:
        signal.signal(signal.SIGTERM, signal.SIG_IGN)
        signal.signal(signal.SIGHUP, signal.SIG_IGN)
        sb.stop_tree(server)
        sb.stop_tree(xvfb)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
