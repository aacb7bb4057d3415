#!/usr/bin/env bash
# The Debian package and the program it installs, as a shop would meet them.
#
#   package_test.sh --build BUILD_DIR SCRATCH   package the build with cpack first
#   package_test.sh --deb FILE.deb SCRATCH      a package made elsewhere
#
# The package is unpacked into SCRATCH/root (nothing is installed on the
# machine) and its program is run from there under a private Xvfb with a
# scratch HOME and no printer. With MIMOSA_SYSTEM_INSTALL_TEST=1 (CI, as root)
# the package is also installed with apt-get, run from /usr/bin and removed.
# SHOTS=DIR keeps the screenshots there.
set -euo pipefail
export LC_ALL=C.UTF-8

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

[ $# -eq 3 ] || fail "usage: $0 --build BUILD_DIR SCRATCH | --deb FILE.deb SCRATCH"
scratch=$(realpath -m "$3")
rm -rf "$scratch"
mkdir -p "$scratch"
case $1 in
--build)
  cpack --config "$2/CPackConfig.cmake" -G DEB -B "$scratch/pkg" >"$scratch/cpack.log" ||
    { cat "$scratch/cpack.log" >&2; fail "cpack"; }
  deb=$(ls "$scratch"/pkg/mimosacard_*.deb)
  ;;
--deb) deb=$(realpath "$2") ;;
*) fail "unknown mode $1" ;;
esac
echo "package: $deb"
id=jp.example.mimosacard

# --- What the package holds and needs -----------------------------------
dpkg-deb -c "$deb" | awk '{print $6}' | grep -v '/$' | sed 's|^\./||' | sort >"$scratch/contents"
expected=(
  usr/bin/mimosacard
  "usr/share/applications/$id.desktop"
  "usr/share/metainfo/$id.metainfo.xml"
  usr/share/mimosacard/BG01.WMF
  usr/share/mimosacard/BG02.WMF
  usr/share/mimosacard/BG03.WMF
  usr/share/mimosacard/CANT.WAV
  usr/share/mimosacard/JAPYEAH.WAV
  usr/share/mimosacard/MMZ01.HTM
)
for n in 16 24 32 48 64 128 256; do
  expected+=("usr/share/icons/hicolor/${n}x${n}/apps/$id.png")
done
printf '%s\n' "${expected[@]}" | sort >"$scratch/expected"
diff -u "$scratch/expected" "$scratch/contents" || fail "package contents"

depends=$(dpkg-deb -f "$deb" Depends)
for p in libqt6widgets6 libqt6gui6 libqt6printsupport6 libqt6multimedia6 libcups2 \
  fonts-ipafont-gothic fonts-ipafont-mincho qt6-translations-l10n; do
  grep -qE "(^|, )$p( |,|$)" <<<"$depends" || fail "Depends lacks $p: $depends"
done
# Every package the running program draws a file from must come with the
# package's dependencies or be part of every Debian system (Essential).
# Loaded when present, not needed: the extra image formats (the program reads
# only PNG and BMP, built into Qt) and the X cursor themes library.
optional="qt6-image-formats-plugins libqt6svg6 libxcursor1"
essential=$(dpkg-query -W -f '${Package} ${Essential}\n' | awk '$2 == "yes" {printf "%s ", $1}')
closure() {
  # shellcheck disable=SC2046 # one package name a word
  apt-cache depends --installed --recurse --no-recommends --no-suggests --no-conflicts \
    --no-breaks --no-replaces --no-enhances $(sed 's/([^)]*)//g; s/|/,/g; s/,/ /g' <<<"$1") |
    grep -v '^ ' | tr -d '<>' | sort -u
}
# The package's own files count as well.
{ closure "$depends $optional $essential"; echo mimosacard; } | sort -u >"$scratch/closure"

root=$scratch/root
dpkg-deb -x "$deb" "$root"
desktop-file-validate "$root/usr/share/applications/$id.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml" >"$scratch/appstream.log" ||
  { cat "$scratch/appstream.log" >&2; fail "metainfo"; }
grep -qx 'Name=ミモザカード' "$root/usr/share/applications/$id.desktop" || fail "desktop name"
grep -qx 'Categories=Office;' "$root/usr/share/applications/$id.desktop" || fail "category"
grep -qx "Icon=$id" "$root/usr/share/applications/$id.desktop" || fail "icon name"
for n in 16 24 32 48 64 128 256; do
  size=$(identify -format '%wx%h' "$root/usr/share/icons/hicolor/${n}x${n}/apps/$id.png")
  [ "$size" = "${n}x${n}" ] || fail "icon ${n}x${n} is $size"
done
if [ -n "${SHOTS:-}" ]; then
  mkdir -p "$SHOTS"
  montage -background '#d8d8d8' -geometry +12+12 -tile x1 \
    "$root"/usr/share/icons/hicolor/{16x16,24x24,32x32,48x48,64x64,128x128,256x256}/apps/$id.png \
    "$SHOTS/icons.png"
fi

# --- A private display ---------------------------------------------------
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$scratch/display" 2>/dev/null &
xvfb=$!
pids=()
system_installed=no
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  kill "$xvfb" 2>/dev/null || true
  # A failed system test leaves no package behind.
  if [ "$system_installed" = yes ]; then dpkg -r mimosacard >/dev/null 2>&1 || true; fi
}
trap cleanup EXIT
for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.1; done
[ -s "$scratch/display" ] || fail "Xvfb did not start"
DISPLAY=:$(head -1 "$scratch/display")
export DISPLAY
# No printer for the program: the card becomes a PDF in its folder.
export CUPS_SERVER=$scratch/no-spooler.sock
unset XDG_DATA_HOME XDG_CONFIG_HOME QT_QPA_PLATFORM

# Visible windows as "id<TAB>WxH<TAB>name".
windows() {
  xdotool search --onlyvisible --name '.' 2>/dev/null | while read -r w; do
    printf '%s\t%s\t%s\n' "$w" \
      "$(xdotool getwindowgeometry "$w" | sed -n 's/.*Geometry: //p')" \
      "$(xdotool getwindowname "$w")"
  done || true
}
# The newest visible window whose "WxH<TAB>name" matches the pattern; waits.
window() {
  local w
  for _ in $(seq 200); do
    w=$(windows | grep -P "^\d+\t$1" | tail -1 | cut -f1 || true)
    [ -n "$w" ] && { echo "$w"; return; }
    sleep 0.1
  done
  windows >&2
  fail "no window matching $1"
}
# The main window and a message box share the caption; the size tells them apart.
main='298x198\tミモザカード$'
box='(?!298x198)\d+x\d+\tミモザカード$'
click() { # PATTERN X Y
  xdotool mousemove --window "$(window "$1")" "$2" "$3" click 1
  sleep 0.3
}
answer() { # PATTERN: Return to the box, once it can take keys
  local w
  w=$(window "$1")
  sleep 0.3
  xdotool mousemove --window "$w" 4 4 key Return
  sleep 0.3
}
# The list window's buttons stand below its menu bar: y from the top of the
# controls, whatever height the menu takes.
listclick() { # X Y
  local w h
  w=$(window '\d+x\d+\t物件一覧$')
  h=$(xdotool getwindowgeometry "$w" | sed -n 's/.*Geometry: [0-9]*x//p')
  xdotool mousemove --window "$w" "$1" $(($2 + h - 377)) click 1
  sleep 0.3
}
shot() {
  [ -n "${SHOTS:-}" ] && import -window root "$SHOTS/$1.png"
  return 0
}
# Starts the program: PROGRAM HOME ARGS...; its pid in $started. With
# as=(setpriv ...) it runs as that user.
as=()
start() {
  local program=$1 home=$2
  shift 2
  mkdir -p "$home" "$home/run"
  chmod 700 "$home/run"
  if [ ${#as[@]} -gt 0 ]; then chown -R 65534:65534 "$home"; fi
  HOME=$home XDG_RUNTIME_DIR=$home/run "${as[@]}" "$program" "$@" >>"$scratch/program.log" 2>&1 &
  started=$!
  pids+=("$started")
}
finish() { # PID: waits (20 s at most) for the end; the exit code in $code
  for _ in $(seq 200); do
    kill -0 "$1" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$1" 2>/dev/null; then
    windows >&2
    fail "pid $1 did not end"
  fi
  code=0
  wait "$1" || code=$?
}
# Files under a tree with their sizes and checksums.
fingerprint() {
  find "$1" -printf '%P %y %s %m\n' | sort
  find "$1" -type f -print0 | sort -z | xargs -0 sha256sum
}

# run_installed PROGRAM SHARE: the whole user's path on one installation.
run_installed() {
  local program=$1 share=$2 tag=$3
  local home=$scratch/$tag-home
  local data=$home/.local/share/mimosacard

  # First start: the user's data folder is made and given the backgrounds;
  # the defaults are installed with their notice; then the main window.
  start "$program" "$home"
  local pid=$started
  answer "$box"
  window "$main" >/dev/null
  shot "$tag-main"
  for f in BG01.WMF BG02.WMF BG03.WMF; do
    cmp "$share/$f" "$data/$f" || fail "$f not copied into $data"
  done
  [ -e "$data/MMZ01.LCK" ] || fail "no lock in $data"

  # 項目入力＆印刷 → 追加 → 印刷 → はい: a card without a printer is a PDF
  # in the export folder, which is the data folder.
  click "$main" 148 32
  listclick 112 352
  click '\d+x\d+\t項目入力＆印刷（追加）$' 400 312
  answer "$box"
  for _ in $(seq 100); do [ -s "$data/card.pdf" ] && break; sleep 0.1; done
  window "$box" >/dev/null
  shot "$tag-printed"
  pdfinfo "$data/card.pdf" | grep -qx 'Pages: *1' || fail "no card in $data/card.pdf"

  # Every file the running program has mapped (libraries, plugins, fonts,
  # translations) comes from a package that its dependencies pull in. dpkg
  # may know a library by its path before the /usr merge.
  local missing
  missing=$(awk '$6 ~ "^/usr/" {print $6; sub("^/usr", "", $6); print $6}' "/proc/$pid/maps" |
    sort -u | { xargs dpkg -S 2>/dev/null || true; } | sed 's|: /.*||; s|, |\n|g' | sed 's|:.*||' |
    sort -u | comm -23 - "$scratch/closure")
  [ -z "$missing" ] || fail "loaded but not in Depends: $missing"
  answer "$box"

  # ｷｬﾝｾﾙ, 戻る, 終了: the list, then the settings are written.
  click '\d+x\d+\t項目入力＆印刷（追加）$' 504 312
  listclick 280 352
  click "$main" 248 160
  finish "$pid"
  [ "$code" = 0 ] || fail "the program did not end normally"
  for f in MMZ01.INI BUKKEN.DAT; do [ -f "$data/$f" ] || fail "no $f in $data"; done
  [ ! -e "$data/MMZ01.LCK" ] || fail "lock left in $data"
  # The export folder defaults to the data folder (a CP932 text; ASCII here).
  grep -aq "\"$data/\"" "$data/MMZ01.INI" || fail "export folder is not $data/"

  # --folder DIR: DIR holds the files, the user's folder is not made.
  local shop=$scratch/$tag-shop home2=$scratch/$tag-home2
  mkdir -p "$shop"
  start "$program" "$home2" --folder "$shop"
  pid=$started
  answer "$box"
  window "$main" >/dev/null
  [ -e "$shop/MMZ01.LCK" ] || fail "--folder: no lock in $shop"
  [ ! -e "$home2/.local/share/mimosacard" ] || fail "--folder: the user's folder was made"
  cmp "$share/BG01.WMF" "$shop/BG01.WMF" || fail "--folder: no backgrounds in $shop"

  # A second copy on the same folder is refused and leaves it alone.
  local before
  before=$(fingerprint "$shop")
  start "$program" "$home2" "--folder=$shop"
  local second=$started
  window "$box" >/dev/null
  shot "$tag-second-copy"
  answer "$box"
  finish "$second"
  [ "$code" = 0 ] || fail "second copy: exit code $code"
  [ "$(fingerprint "$shop")" = "$before" ] || fail "second copy changed $shop"
  kill -0 "$pid" || fail "the first copy ended"
  click "$main" 248 160
  finish "$pid"
  [ "$code" = 0 ] || fail "--folder: the program did not end normally"
  [ -f "$shop/MMZ01.INI" ] || fail "--folder: no settings in $shop"

  # A bad command line is refused with a message and no run.
  start "$program" "$home2" --folder "$scratch/no-such-folder"
  pid=$started
  answer "$box"
  finish "$pid"
  [ "$code" != 0 ] || fail "a missing --folder DIR was accepted"
  grep -q "フォルダがありません: $scratch/no-such-folder" "$scratch/program.log" ||
    fail "no message for a missing folder"
  [ ! -e "$scratch/no-such-folder" ] || fail "a missing folder was made"

  # A folder that cannot be written is refused at start and stays as it was.
  # Root may write anywhere, so the program then runs as nobody.
  local readonly=$scratch/$tag-readonly
  mkdir -p "$readonly"
  chmod 555 "$readonly"
  if [ "$(id -u)" -eq 0 ]; then as=(setpriv --reuid=65534 --regid=65534 --clear-groups --); fi
  start "$program" "$scratch/$tag-home3" --folder "$readonly"
  pid=$started
  as=()
  window "$box" >/dev/null
  shot "$tag-readonly"
  answer "$box"
  finish "$pid"
  [ "$code" != 0 ] || fail "a read-only folder was accepted"
  [ -z "$(ls -A "$readonly")" ] || fail "files written into the read-only folder"
}

# --help and --version need no display.
env -u DISPLAY "$root/usr/bin/mimosacard" --help | grep -q -- '--folder' || fail "--help"
[ "$(env -u DISPLAY "$root/usr/bin/mimosacard" --version)" = "ミモザカード V1.1" ] || fail "--version"

before=$(fingerprint "$root")
run_installed "$root/usr/bin/mimosacard" "$root/usr/share/mimosacard" staged
[ "$(fingerprint "$root")" = "$before" ] || fail "the program wrote into its install tree"

if [ "${MIMOSA_SYSTEM_INSTALL_TEST:-}" = 1 ]; then
  export DEBIAN_FRONTEND=noninteractive
  system_installed=yes
  apt-get install -y -qq "$deb" >"$scratch/apt.log" 2>&1 || { cat "$scratch/apt.log" >&2; fail "apt-get install"; }
  installed=$(dpkg -L mimosacard | sort | while read -r f; do if [ -f "$f" ]; then echo "$f"; fi; done)
  sums=$(xargs sha256sum <<<"$installed")
  run_installed /usr/bin/mimosacard /usr/share/mimosacard system
  [ "$(xargs sha256sum <<<"$installed")" = "$sums" ] || fail "the program changed its installed files"
  dpkg -r mimosacard >/dev/null
  system_installed=no
  for f in $installed; do [ ! -e "$f" ] || fail "$f left after removal"; done
  echo "system install: ok"
fi
echo "package test: ok"
