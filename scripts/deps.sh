#!/bin/sh
# Installs what the build, the program and the tests need on Debian 12; quick when all is there.
set -e
need=""
have_pkg() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "ok installed"; }
for p in cmake ninja-build make g++ g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix \
         g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 \
         binutils-mingw-w64-i686 googletest wine wine64 xvfb xauth x11-apps imagemagick \
         wamerican python3 clang libclang-rt-dev ripmime \
         dovecot-pop3d stunnel4 python3-aiosmtpd fetchmail msmtp mpack openssl chromium gcab cabextract $OML_EXTRA_PACKAGES; do
  have_pkg "$p" || need="$need $p"
done
[ -z "$need" ] && exit 0
echo "Installing:$need"
if [ "$(id -u)" != 0 ]; then SUDO=sudo; else SUDO=; fi

$SUDO apt-get update -q
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q $need
