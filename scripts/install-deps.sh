#!/usr/bin/env bash
# Installs what a fresh Debian machine lacks to build and test zqc: the C++
# toolchain and GoogleTest, the 32-bit C libraries the linux-x86 runtime and
# default libraries need, the tools zqc runs (as, ar, ld, gcc, llc), and gdb
# for the debug-information tests.
set -eu
export DEBIAN_FRONTEND=noninteractive
sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo
$sudo apt-get update
$sudo apt-get install -y cmake ninja-build g++ libgtest-dev gcc-multilib g++-multilib \
    binutils llvm lib32ncurses-dev xvfb xauth gdb
