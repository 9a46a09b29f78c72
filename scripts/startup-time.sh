#!/usr/bin/env bash
# Time from exec to the first frame on the X server, under a private Xvfb.
#
#   scripts/startup-time.sh WxHxD PICTURE RUNS [program [args...]]
#
# PICTURE is put on the root window (ImageMagick's `display -window root`) and
# is what the program grabs as its desktop; `none` leaves the root black. The
# program (default: build/sludger /s) runs RUNS times with W16_DISPLAY=x11
# W16_RUN=1s; each run's time is printed, then the median. A preloaded library
# (first_frame.c) notes the time when the server has handled the first frame: the
# first put that is not all black. With PICTURE none the frame is black too and the
# first put counts, which may be a black put made before the frame.
# STARTUP_DISPLAY picks the display number (default 93). A photo-like PICTURE:
# convert -size 3840x2160 plasma:fractal /tmp/photo4k.png
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -ge 3 ] || { sed -n '2,14p' "$0" | sed 's/^# \{0,1\}//'; exit 2; }
geom=$1 picture=$2 runs=$3; shift 3
program=("$@"); [ ${#program[@]} -eq 0 ] && program=(build/sludger /s)
[[ $geom =~ ^([0-9]+)x([0-9]+)x([0-9]+)$ ]] || { echo "startup-time: bad WxHxD '$geom'" >&2; exit 2; }

work=$(mktemp -d)
xpid=""
cleanup() {
  if [ -n "$xpid" ]; then kill "$xpid" 2>/dev/null || true; wait "$xpid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
gcc -O2 -Wall -shared -fPIC -o "$work/first_frame.so" scripts/first_frame.c -ldl -lX11 -lXext
gcc -O2 -Wall -DLAUNCHER -o "$work/first_frame_launch" scripts/first_frame.c

dpy=:${STARTUP_DISPLAY:-93}
[ -e "/tmp/.X${dpy#:}-lock" ] && { echo "startup-time: display $dpy is in use; set STARTUP_DISPLAY" >&2; exit 2; }
Xvfb "$dpy" -screen 0 "$geom" -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
xpid=$!
for _ in $(seq 1 100); do DISPLAY=$dpy xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
# display -window root exits 1 even when it has set the picture.
black=""; [ "$picture" = none ] && black=1
[ "$picture" != none ] && { DISPLAY=$dpy display -window root "$picture" >/dev/null 2>&1 || true; }

for _ in $(seq 1 "$runs"); do
  DISPLAY=$dpy W16_DISPLAY=x11 FIRST_FRAME_BLACK=$black W16_RUN=1s LD_PRELOAD="$work/first_frame.so" \
    FIRST_FRAME_FILE="$work/times" "$work/first_frame_launch" "${program[@]}" >/dev/null 2>&1 || true
done
[ -s "$work/times" ] || { echo "startup-time: no frame was seen" >&2; exit 1; }
tr '\n' ' ' < "$work/times"; echo
sort -n "$work/times" | awk '{a[NR]=$1} END {m=(NR%2)?a[(NR+1)/2]:(a[NR/2]+a[NR/2+1])/2; printf "median %.1f ms of %d runs\n", m, NR}'
