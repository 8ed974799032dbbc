# SPDX-License-Identifier: MIT
# What the toolchain files beside this one share: a build for Debian's
# <triplet> with its cross compiler, the target's libraries from
# /usr/<triplet>, and its programs run by qemu-user. The tests start the
# programs themselves, which binfmt_misc hands to qemu; those find the
# target's libraries through QEMU_LD_PREFIX=/usr/<triplet> in the tests'
# environment (.ci/cross.sh sets it).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_CXX_COMPILER ${cross_triplet}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${cross_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-${cross_qemu}-static -L /usr/${cross_triplet})
