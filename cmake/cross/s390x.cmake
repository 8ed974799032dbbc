# SPDX-License-Identifier: MIT
# Debian's s390x: cmake --toolchain cmake/cross/s390x.cmake (.ci/cross.sh s390x).
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(cross_triplet s390x-linux-gnu)
set(cross_qemu s390x)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu.cmake)
