#!/usr/bin/env bash
# Measures what a Wayland run of a saver costs beside an X11 run of the same
# saver on a screen of the same size: the CPU of the saver and of its display
# server together (headless sway with software rendering; Xvfb), in % of one
# core over a run of RUN_SECONDS (default 10), the median of REPS (default 3)
# repeats, each repeat one run of every row in turn, with the range of the totals.
# X11 runs twice: through the writable colormap (the default at depth 8) and
# converted to true colour (W16_COLORMAP=off), which is what Wayland does.
# BEFORE=folder also runs that folder's sludger and loomer (an earlier build
# kept aside) on Wayland in the same run, so a change is measured against
# what it changed under the same load; several folders, separated by
# spaces, are each a row named after the folder. SAVERS (default "sludger
# loomer") picks the programs. PICTURE=image gives every run that desktop
# picture (W16_PICTURE), so that Dripfall melts the same pixels on both
# displays; without it each melts its own desktop (sway's plain colour,
# Xvfb's root).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/wayland-protocols.sh  # else the build has no Wayland backend to measure
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"${JOBS:-3}" --target sludger loomer >/dev/null
before=()
for folder in ${BEFORE:-}; do before+=("$(realpath "$folder")"); done
SAVERS=${SAVERS:-"sludger loomer"} BEFORE="${before[*]}" PICTURE=${PICTURE:+$(realpath "$PICTURE")} SIZES=${SIZES:-"1280x720 1920x1080"} RUN_SECONDS=${RUN_SECONDS:-10} REPS=${REPS:-3} \
  python3 - "$PWD/build" <<'PY'
import os, shutil, statistics, subprocess, sys, tempfile, time

build = sys.argv[1]
earlier = os.environ.get("BEFORE", "").split()
picture = {"W16_PICTURE": os.environ["PICTURE"]} if os.environ.get("PICTURE") else {}
seconds = int(os.environ["RUN_SECONDS"])
reps = int(os.environ["REPS"])
hz = os.sysconf("SC_CLK_TCK")

def ticks(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime + stime

def run_saver(program, env, folder=None):
    start = time.monotonic()
    proc = subprocess.Popen([f"{folder or build}/{program}", "/s"], env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, _, usage = os.wait4(proc.pid, 0)
    wall = time.monotonic() - start
    if wall < seconds / 2:  # it ended at once: no display, or a build without this one
        sys.exit(f"wayland-cost.sh: {program} ended after {wall:.1f} s of {seconds}")
    return usage.ru_utime + usage.ru_stime, wall

def with_xvfb(size, program, colormap, profile):
    w, h = size.split("x")
    r, wr = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(wr), "-screen", "0", f"{w}x{h}x24",
                             "-nolisten", "tcp", "-noreset"], pass_fds=[wr],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(wr)
    number = os.read(r, 16).decode().strip()
    os.close(r)
    env = {"PATH": "/usr/bin:/bin", "DISPLAY": f":{number}", "W16_RUN": f"{seconds}s",
           "W16_PROFILE_DIR": profile, "HOME": profile, "W16_COLORMAP": colormap, **picture}
    before = ticks(xvfb.pid)
    try:
        saver, wall = run_saver(program, env)
        server = (ticks(xvfb.pid) - before) / hz
    finally:
        xvfb.terminate(); xvfb.wait()
    return 100 * (saver + server) / wall, 100 * saver / wall, 100 * server / wall

def with_sway(size, program, profile, folder=None):
    w, h = size.split("x")
    runtime = tempfile.mkdtemp(prefix="w16-cost-")
    config = runtime + ".config"
    with open(config, "w") as f:
        f.write(f"output HEADLESS-1 mode {w}x{h} position 0 0 bg #204060 solid_color\n"
                "default_border none\nxwayland disable\n")
    os.chmod(config, 0o644)
    pre = None
    if os.getuid() == 0:
        os.chown(runtime, 65534, 65534)
        def pre():
            os.setgroups([]); os.setgid(65534); os.setuid(65534)
    env = {"PATH": "/usr/bin:/bin", "HOME": "/nonexistent", "XDG_RUNTIME_DIR": runtime,
           "WLR_BACKENDS": "headless", "WLR_LIBINPUT_NO_DEVICES": "1",
           "WLR_RENDERER": "pixman", "WLR_HEADLESS_OUTPUTS": "1"}
    sway = subprocess.Popen(["sway", "-c", config], env=env, preexec_fn=pre,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    while not os.path.exists(runtime + "/wayland-1"):
        time.sleep(0.02)
    time.sleep(0.2)
    env = {"PATH": "/usr/bin:/bin", "XDG_RUNTIME_DIR": runtime, "WAYLAND_DISPLAY": "wayland-1",
           "W16_RUN": f"{seconds}s", "W16_PROFILE_DIR": profile, "HOME": profile, **picture}
    before = ticks(sway.pid)
    try:
        saver, wall = run_saver(program, env, folder)
        server = (ticks(sway.pid) - before) / hz
    finally:
        sway.terminate(); sway.wait()
        shutil.rmtree(runtime, ignore_errors=True)
        os.remove(config)
    return 100 * (saver + server) / wall, 100 * saver / wall, 100 * server / wall

profile = tempfile.mkdtemp(prefix="w16-cost-profile-")
print(f"{'saver':9} {'screen':10} {'display':24} {'total':>7} {'saver':>7} {'server':>7}"
      f" {'totals':>11}")
for size in os.environ["SIZES"].split():
    for program in os.environ["SAVERS"].split():
        name = {"sludger": "dripfall", "loomer": "lumiweave"}.get(program, program)
        runs = {}
        for folder in earlier:
            label = "wayland, before" if len(earlier) == 1 else "wayland, " + os.path.basename(folder)
            runs[label[:24]] = lambda folder=folder: with_sway(size, program, profile, folder)
        runs.update({
            "wayland (sway)": lambda: with_sway(size, program, profile),
            "x11 colormap (Xvfb)": lambda: with_xvfb(size, program, "auto", profile),
            "x11 true colour (Xvfb)": lambda: with_xvfb(size, program, "off", profile),
        })
        # Interleaved, each repeat one run of every row, so that a change in
        # the machine's load falls on all of them alike.
        results = {display: [] for display in runs}
        for _ in range(reps):
            for display, run in runs.items():
                results[display].append(run())
        for display, rows in results.items():
            med = [statistics.median(r[i] for r in rows) for i in range(3)]
            spread = f"{min(r[0] for r in rows):.1f}-{max(r[0] for r in rows):.1f}"
            print(f"{name:9} {size:10} {display:24} {med[0]:6.1f}% {med[1]:6.1f}% {med[2]:6.1f}%"
                  f" {spread:>11}", flush=True)
shutil.rmtree(profile, ignore_errors=True)
PY
