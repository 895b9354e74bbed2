#!/usr/bin/env bash
# Builds the Debian package the Debian way (dpkg-buildpackage with debhelper) into dist/, after
# installing what the build needs, and checks it with lintian: an error there fails the script.
# Prints the path of the package on standard output, everything else on standard error.
set -euo pipefail
cd "$(dirname "$0")/.."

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

version=$(dpkg-parsechangelog -S Version)
arch=$(dpkg-architecture -qDEB_HOST_ARCH)
out=dist
mkdir -p "$out"
# dpkg-buildpackage writes beside the source folder; the results move into dist/.
dpkg-buildpackage -us -uc -b >&2
for file in ../orbeta_"$version"_"$arch".{deb,buildinfo,changes} ../orbeta-dbgsym_"$version"_"$arch".deb; do
  [ -e "$file" ] && mv -f "$file" "$out/"
done
deb="$out/orbeta_${version}_${arch}.deb"
lintian --fail-on error "$deb" >&2
echo "$deb"
