// SPDX-License-Identifier: MIT
// How much a limited standard output takes before every further write
// fails: the case tables' Output::limited (harness.h) and the differential
// runner's short output (differential/protocol.h) alike, so that a finding
// of the runner shrinks to a case row.
#ifndef LIMITED_OUTPUT_H
#define LIMITED_OUTPUT_H

constexpr long limited_output_bytes = 1024;

#endif
