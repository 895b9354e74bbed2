#!/usr/bin/env bash
# Builds the Debian package the Debian way (dpkg-buildpackage with debhelper) into dist/, after
# installing what the build needs, and checks it with lintian: an error there fails the script.
# Prints the path of the package on standard output, everything else on standard error.
# Usage: scripts/package.sh [--from-build DIR]
#   --from-build DIR  packages the project's build folder DIR (already built, e.g. build/ of
#                     scripts/build.sh) instead of compiling the project once more; debhelper
#                     still installs, strips, computes the dependencies and checks the package.
set -euo pipefail
cd "$(dirname "$0")/.."

prebuilt=
if [ "${1:-}" = --from-build ]; then
  [ -n "${2:-}" ] || { echo "package: --from-build needs a build folder" >&2; exit 2; }
  prebuilt=$(realpath "$2")
  [ -f "$prebuilt/cmake_install.cmake" ] || { echo "package: $2 is not a configured build folder" >&2; exit 2; }
elif [ $# -gt 0 ]; then
  echo "usage: scripts/package.sh [--from-build DIR]" >&2
  exit 2
fi

sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
apt_get() { "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -q "$@" >&2; }
updated=
apt_update() { [ -n "$updated" ] || apt_get update; updated=1; }

tools=(dpkg-dev debhelper lintian)
missing=()
for package in "${tools[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  apt_update
  apt_get install -y --no-install-recommends "${missing[@]}"
fi
if ! dpkg-checkbuilddeps >/dev/null 2>&1; then
  apt_update
  apt_get build-dep -y --no-install-recommends ./
fi

# debhelper gives the build a HOME of its own that its clean-up deletes: the compiler cache
# stays in the user's, so that the next package build reuses it.
if command -v ccache >/dev/null; then
  CCACHE_DIR=${CCACHE_DIR:-$(ccache --get-config cache_dir)}
  export CCACHE_DIR CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
fi

version=$(dpkg-parsechangelog -S Version)
arch=$(dpkg-architecture -qDEB_HOST_ARCH)
out=$PWD/dist
mkdir -p "$out"
# Every result goes straight into dist/, not beside the source folder, where another checkout
# building the same version would write the same names.
ORBETA_PREBUILT=$prebuilt ORBETA_DEB_DIR=$out dpkg-buildpackage -us -uc -b \
  --buildinfo-file="$out/orbeta_${version}_${arch}.buildinfo" --buildinfo-option=-u"$out" \
  --changes-file="$out/orbeta_${version}_${arch}.changes" --changes-option=-u"$out" >&2
deb="dist/orbeta_${version}_${arch}.deb"
lintian --fail-on error "$deb" >&2
echo "$deb"
