#!/usr/bin/env bash
# Prepares a Debian 12 machine for building and testing PDFQuillmark2.
# Idempotent: packages already present and sources already cached are skipped.
#
#   tools/setup.sh            install packages, fetch the engine and V8 into the cache
#
# The cache lives outside the work tree:
#   ${PDFQ_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/pdfquillmark2}
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=tools/versions.sh
. "$here/versions.sh"

log() { printf '[setup] %s\n' "$*" >&2; }

SUDO=
if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; fi

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config patch xz-utils dpkg-dev
  googletest libgtest-dev libgmock-dev
  qtbase5-dev qtbase5-dev-tools qttools5-dev qttools5-dev-tools libqt5svg5-dev
  libqt5opengl5-dev
  libfreetype-dev libfontconfig-dev libicu-dev libjpeg-dev libopenjp2-7-dev liblcms2-dev
  libpng-dev libtiff-dev zlib1g-dev libabsl-dev libssl-dev libharfbuzz-dev
  libuv1 libc-ares2 libnghttp2-14 libbrotli1 libicu72 libssl3
  qpdf fonts-dejavu-core fonts-dejavu-extra fonts-liberation fonts-wqy-zenhei fonts-urw-base35
  fonts-lmodern
  poppler-utils mupdf-tools xvfb xauth x11-utils openbox wmctrl xdotool xclip strace
  cups-daemon cups-client printer-driver-cups-pdf libcups2-dev
  qt5-image-formats-plugins libreoffice-writer-nogui libreoffice-calc-nogui qtmultimedia5-dev r-doc-pdf
  octave-doc gnuplot-doc
  sane-utils libsane1 libsane-dev
  clang-14 libclang-rt-14-dev clang-format-14 clang-tools-14
)

apt_updated=0
apt_update() {
  if [ "$apt_updated" -eq 0 ]; then
    log "apt-get update"
    $SUDO apt-get update -qq
    apt_updated=1
  fi
}

install_packages() {
  local missing=()
  local p
  for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  if [ "${#missing[@]}" -gt 0 ]; then
    apt_update
    log "installing: ${missing[*]}"
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

# Writes a deb-src entry for every enabled Debian entry of this machine, in the deb822
# form, copying its URIs, suite, components and key. Host names stay on the machine.
SRC_LIST=/etc/apt/sources.list.d/pdfquillmark2-src.sources
ensure_deb_src() {
  if apt-cache showsrc "$ENGINE_SRC_PACKAGE" 2>/dev/null | grep -q "^Version: $ENGINE_SRC_VERSION\$"; then
    return 0
  fi
  local codename
  codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
  local tmp
  tmp=$(mktemp)
  {
    echo "# Written by PDFQuillmark2's tools/setup.sh: source entries derived from this machine's own."
    # one-line form: deb [opts] URI SUITE COMPONENTS...
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
      [ -f "$f" ] || continue
      awk -v cn="$codename" '
        /^[[:space:]]*deb[[:space:]]/ {
          line=$0; sub(/^[[:space:]]*deb[[:space:]]+/, "", line)
          opts=""
          if (line ~ /^\[/) { opts=substr(line, 2, index(line, "]")-2); line=substr(line, index(line, "]")+1); sub(/^[[:space:]]+/, "", line) }
          n=split(line, a, /[[:space:]]+/)
          if (n < 3 || a[2] != cn) next
          comps=a[3]; for (i=4;i<=n;i++) comps=comps " " a[i]
          signed=""
          m=split(opts, o, /[[:space:]]+/)
          for (i=1;i<=m;i++) if (o[i] ~ /^signed-by=/) { signed=o[i]; sub(/^signed-by=/, "", signed) }
          print ""; print "Types: deb-src"; print "URIs: " a[1]; print "Suites: " a[2]; print "Components: " comps
          if (signed != "") print "Signed-By: " signed
        }' "$f"
    done
    # deb822 form
    for f in /etc/apt/sources.list.d/*.sources; do
      [ -f "$f" ] || continue
      [ "$f" = "$SRC_LIST" ] && continue
      awk -v cn="$codename" '
        function flush() {
          if (types ~ /(^|[[:space:]])deb([[:space:]]|$)/ && enabled != "no" && uris != "") {
            n=split(suites, s, /[[:space:]]+/)
            for (i=1;i<=n;i++) if (s[i] == cn) {
              print ""; print "Types: deb-src"; print "URIs: " uris; print "Suites: " cn; print "Components: " comps
              if (signed != "") print "Signed-By: " signed
            }
          }
          types=""; uris=""; suites=""; comps=""; signed=""; enabled=""
        }
        /^[[:space:]]*#/ { next }
        /^[[:space:]]*$/ { flush(); next }
        { key=$1; sub(/:$/, "", key); val=$0; sub(/^[^:]*:[[:space:]]*/, "", val)
          k=tolower(key)
          if (k=="types") types=val; else if (k=="uris") uris=val; else if (k=="suites") suites=val
          else if (k=="components") comps=val; else if (k=="signed-by") signed=val; else if (k=="enabled") enabled=tolower(val) }
        END { flush() }' "$f"
    done
  } >"$tmp"
  if ! grep -q '^Types: deb-src' "$tmp"; then
    rm -f "$tmp"
    log "no Debian '$codename' entry found in this machine's apt sources; cannot add a source entry"
    exit 1
  fi
  $SUDO install -m 0644 "$tmp" "$SRC_LIST"
  rm -f "$tmp"
  apt_updated=0
  apt_update
}

fetch_engine() {
  local dest="$CACHE/$ENGINE_CACHE_NAME"
  if [ -f "$dest/.complete" ]; then return 0; fi
  ensure_deb_src
  local dl="$CACHE/downloads/$ENGINE_SRC_PACKAGE-$ENGINE_SRC_VERSION"
  mkdir -p "$dl"
  if ! ls "$dl"/*.orig.tar.xz >/dev/null 2>&1 || [ ! -f "$dl/.downloaded" ]; then
    log "downloading source package $ENGINE_SRC_PACKAGE $ENGINE_SRC_VERSION (about 420 MB)"
    (cd "$dl" && apt-get source --download-only "$ENGINE_SRC_PACKAGE=$ENGINE_SRC_VERSION")
    touch "$dl/.downloaded"
  fi
  local tarball
  tarball=$(ls "$dl"/*.orig.tar.xz | head -1)
  log "extracting the engine from $(basename "$tarball")"
  rm -rf "$dest.tmp"
  mkdir -p "$dest.tmp"
  tar -xJf "$tarball" -C "$dest.tmp" --wildcards \
    '*/src/3rdparty/chromium/third_party/pdfium/*' \
    '*/src/3rdparty/chromium/build/build_config.h' \
    '*/src/3rdparty/chromium/build/buildflag.h' \
    '*/src/3rdparty/chromium/v8/include/*'
  local top
  top=$(find "$dest.tmp" -mindepth 1 -maxdepth 1 -type d | head -1)
  mkdir -p "$dest.tmp/tree"
  mv "$top/src/3rdparty/chromium/third_party/pdfium" "$dest.tmp/tree/pdfium"
  mkdir -p "$dest.tmp/tree/chromium/build"
  mv "$top/src/3rdparty/chromium/build/build_config.h" "$top/src/3rdparty/chromium/build/buildflag.h" "$dest.tmp/tree/chromium/build/"
  mv "$top/src/3rdparty/chromium/v8/include" "$dest.tmp/tree/chromium/v8-include"
  rm -rf "$top"
  rm -rf "$dest"
  mv "$dest.tmp/tree" "$dest"
  rmdir "$dest.tmp"
  touch "$dest/.complete"
  # The orig tarball is large and no longer needed once extracted.
  rm -f "$dl"/*.orig.tar.xz
}

# libnode108 is V8 10.2 in every Debian 12 revision; the build checks the version.
fetch_node() {
  local dest="$CACHE/$NODE_CACHE_NAME"
  if [ -f "$dest/.complete" ]; then return 0; fi
  local dl="$CACHE/downloads/libnode"
  mkdir -p "$dl"
  if ! ls "$dl"/libnode108_*.deb >/dev/null 2>&1 || ! ls "$dl"/libnode-dev_*.deb >/dev/null 2>&1; then
    apt_update
    log "downloading libnode108 and libnode-dev"
    (cd "$dl" && apt-get download libnode108 libnode-dev)
  fi
  rm -rf "$dest.tmp"
  mkdir -p "$dest.tmp"
  local d
  for d in "$dl"/*.deb; do dpkg-deb -x "$d" "$dest.tmp"; done
  rm -rf "$dest"
  mv "$dest.tmp" "$dest"
  touch "$dest/.complete"
}

# xdelta3 is used as a library; Debian ships only its program, so its source package
# is fetched the same way as the engine's and compiled by our CMake.
fetch_xdelta3() {
  local dest="$CACHE/$XDELTA_CACHE_NAME"
  if [ -f "$dest/.complete" ]; then return 0; fi
  ensure_deb_src
  local dl="$CACHE/downloads/$XDELTA_SRC_PACKAGE-$XDELTA_SRC_VERSION"
  mkdir -p "$dl"
  if ! ls "$dl"/*.orig.tar.* >/dev/null 2>&1; then
    log "downloading source package $XDELTA_SRC_PACKAGE $XDELTA_SRC_VERSION"
    (cd "$dl" && apt-get source --download-only "$XDELTA_SRC_PACKAGE=$XDELTA_SRC_VERSION")
  fi
  rm -rf "$dest.tmp"
  mkdir -p "$dest.tmp"
  tar -xf "$(ls "$dl"/*.orig.tar.* | head -1)" -C "$dest.tmp"
  local top
  top=$(find "$dest.tmp" -mindepth 1 -maxdepth 1 -type d | head -1)
  rm -rf "$dest"
  mv "$top" "$dest"
  rm -rf "$dest.tmp"
  touch "$dest/.complete"
}

main() {
  install_packages
  mkdir -p "$CACHE"
  fetch_engine
  fetch_node
  fetch_xdelta3
  log "ready: engine in $CACHE/$ENGINE_CACHE_NAME, V8 in $CACHE/$NODE_CACHE_NAME"
}

main "$@"
