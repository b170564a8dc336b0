#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the benchmarks need.
# Idempotent: installs only what is missing, and runs apt-get update at most once.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  clang-format
  libgtest-dev libgmock-dev libbenchmark-dev libx11-dev
  qt6-base-dev qt6-base-dev-tools
  fonts-wine
  xvfb xdotool x11-utils imagemagick
  appstream
  perl coreutils time
  # gettext's msgfmt judges the catalogues converted with --format-flags.
  gettext
  libacl1-dev libattr1-dev acl help2man btrfs-progs
  # The commit hooks' test runs the pre-commit framework and git.
  pre-commit git
  # The Windows build (scripts/build-windows.sh): the cross compiler, the
  # googletest sources built inside it, and Wine to run its programs.
  g++-mingw-w64-i686-posix binutils-mingw-w64-i686 mingw-w64-tools googletest
  wine wine32:i386
  # The release files (scripts/package.sh) and their tests: the Windows installer
  # (wixl, msiinfo), the zip, Debian's package tools and checkers.
  wixl msitools zip unzip dpkg-dev debhelper fakeroot lintian desktop-file-utils
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "install-deps: these packages are missing: ${missing[*]}" >&2
  echo "install-deps: run this script as root to install them" >&2
  exit 1
fi

# wine32 is an i386 package: the architecture is added once, when missing.
if printf '%s\n' "${missing[@]}" | grep -q ':i386$' &&
   ! { [ "$(dpkg --print-architecture)" = i386 ] || dpkg --print-foreign-architectures | grep -qx i386; }; then
  echo "install-deps: adding the i386 architecture"
  dpkg --add-architecture i386
fi

echo "install-deps: installing ${missing[*]}"
apt-get update -qq
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
