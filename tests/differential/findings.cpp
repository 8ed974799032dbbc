// SPDX-License-Identifier: MIT
// Giving one input to both programs, judging the two outcomes, and
// printing what was found: the input shrunk, both outcomes, where the
// outputs part, and a case row for the program's table.

#include "findings.h"

#include "../limited_output.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <iostream>
#include <mutex>
#include <sstream>

namespace differential {

using namespace std::string_literals;

// As a regular file and as a pipe by turns, one in a thousand of up to
// 16 KiB as a pipe written slowly, now and then (when the input is made
// here, not read from a file) from a directory or a closed descriptor,
// where every read fails, and with standard output where it cannot be
// written or, for an input long enough that its output may pass them,
// where it fails past its first bytes.
Plan plan_for(std::uint64_t index, Random& r, bool made, const std::string& input)
{
    Plan plan;
    size_t size = input.size();
    if (draws_gigabytes(input)) {
        plan.output = r.pick<Output>({Output::full, Output::closed, Output::limited});
        return plan;
    }
    plan.feed = index % 2 == 0 ? Feed::file : Feed::pipe;
    if (index % 1000 == 999 && size <= slow_pipe_most)
        plan.feed = Feed::slow_pipe;
    else if (made && index % 5000 == 17)
        plan.feed = Feed::directory;
    else if (made && index % 5000 == 18)
        plan.feed = Feed::closed;
    else if (r.one_in(200))
        plan.output = Output::full;
    else if (r.one_in(400))
        plan.output = Output::closed;
    else if (size >= 512 && r.one_in(size >= 4096 ? 60 : 10))
        plan.output = Output::limited;
    return plan;
}

namespace {

// run -- one side's outcome; a run that gave no status ends the comparison
Outcome run(Server& side, const char* name, const std::string& input, Feed feed, Output output,
            std::mt19937_64& pieces, int open_ms = slow_open_ms)
{
    Outcome o = side.run(input, feed, output, pieces, open_ms);
    if (!o.error.empty())
        throw No_status{"the "s + name + " program " + side.program() + " gave no status: " + o.error};
    return o;
}

// slow_fast -- the fast program on a slow pipe, against the reference's
// outcome there. Whether a program ends while the pipe is still open is a
// matter of time: a side that did not end in the short wait is given a
// long one before the two are said to part.
Outcome slow_fast(Pair& pair, const std::string& input, Output output, Outcome& plain)
{
    Outcome fast = run(pair.fast, "fast", input, Feed::slow_pipe, output, pair.pieces,
                       plain.ended_early ? slow_confirm_ms : slow_open_ms);
    if (fast.ended_early && !plain.ended_early)
        plain = run(pair.reference, "reference", input, Feed::slow_pipe, output, pair.pieces, slow_confirm_ms);
    return fast;
}

// compare -- how the fast program and the reference fare on input given
// this way; their outcomes are left in fast and plain
Verdict compare(Pair& pair, const std::string& input, Feed feed, Output output, Outcome& fast, Outcome& plain)
{
    plain = run(pair.reference, "reference", input, feed, output, pair.pieces);
    fast = feed == Feed::slow_pipe ? slow_fast(pair, input, output, plain)
                                   : run(pair.fast, "fast", input, feed, output, pair.pieces);
    if (!fault(fast).empty() || !fault(plain).empty())
        return Verdict::fault;
    return fast == plain ? Verdict::agree : Verdict::differ;
}

// shrink -- a smaller input on which the two still fare as they did
std::string shrink(Pair& pair, std::string input, Feed feed, Output output, Verdict verdict)
{
    Outcome fast, plain;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (size_t chunk = std::max<size_t>(1, input.size() / 2);; chunk = std::max<size_t>(1, chunk / 2)) {
        bool progress = false;
        for (size_t at = 0; at < input.size() && std::chrono::steady_clock::now() < deadline;) {
            std::string smaller = input.substr(0, at) + input.substr(std::min(input.size(), at + chunk));
            if (compare(pair, smaller, feed, output, fast, plain) == verdict) {
                input = smaller;
                progress = true;
            } else {
                at += chunk;
            }
        }
        if (std::chrono::steady_clock::now() >= deadline || (chunk == 1 && !progress))
            return input;
    }
}

// literal -- text as a C++ expression of string literals; runs of one byte
// are written as std::string(count, byte)
std::string literal(const std::string& text)
{
    std::string all;
    std::string part;
    bool nul = false;
    bool hex_before = false;
    auto close_part = [&](bool always) {
        if (part.empty() && !always && !all.empty())
            return;
        all += (all.empty() ? "" : " + ") + ("\"" + part + "\"") + (nul ? "s" : "");
        part.clear();
        nul = false;
        hex_before = false;
    };
    auto byte = [](unsigned char c) {
        static const char hex[] = "0123456789abcdef";
        switch (c) {
        case '\n': return "\\n"s;
        case '\t': return "\\t"s;
        case '\r': return "\\r"s;
        case '"': return "\\\""s;
        case '\\': return "\\\\"s;
        default:
            if (c >= 0x20 && c < 0x7f)
                return std::string(1, static_cast<char>(c));
            return "\\x"s + hex[c >> 4] + hex[c & 15];
        }
    };
    for (size_t i = 0; i < text.size();) {
        size_t run = 1;
        while (i + run < text.size() && text[i + run] == text[i])
            ++run;
        if (run >= 24) {
            close_part(false);
            all += " + std::string(" + std::to_string(run) + ", '" +
                   (text[i] == '\'' ? "\\'"s : byte(static_cast<unsigned char>(text[i]))) + "')";
            i += run;
            continue;
        }
        unsigned char c = static_cast<unsigned char>(text[i]);
        std::string shown = byte(c);
        if (hex_before && std::isxdigit(c)) {
            part += "\" \"";
        }
        hex_before = shown.size() == 4 && shown[1] == 'x';
        if (c == 0)
            nul = true;
        part += shown;
        ++i;
    }
    if (!part.empty() || all.empty())
        close_part(true);
    if (all.rfind(" + ", 0) == 0)
        all = "\"\"s" + all;
    return all;
}

std::string case_row(const std::string& name, const std::string& input, const Outcome& expected, Feed feed,
                     Output output)
{
    std::string row = "{\"" + name + "\", " + literal(input) + ", " + literal(expected.out) + ", " +
                      literal(expected.err) + ", " + std::to_string(expected.code);
    std::string from = feed == Feed::file        ? "Stdin::file"
                       : feed == Feed::slow_pipe ? "Stdin::open_pipe"
                       : feed == Feed::directory ? "Stdin::directory"
                       : feed == Feed::closed    ? "Stdin::closed"
                                                 : "";
    std::string to = output == Output::full     ? "Output::full"
                     : output == Output::closed  ? "Output::closed"
                     : output == Output::limited ? "Output::limited"
                                                 : "";
    if (!from.empty())
        row += ", " + (to.empty() ? "Output::pipe"s : to) + ", " + from;
    else if (!to.empty())
        row += ", " + to;
    return row + "},";
}

std::string describe(const Outcome& o)
{
    std::ostringstream text;
    text << "exit " << o.code;
    if (!o.failure.empty())
        text << " (" << o.failure << ")";
    if (o.ended_early)
        text << ", ended before its input was closed";
    text << "; stdout " << o.out.size() << " bytes, stderr " << literal(o.err.substr(0, 200));
    return text.str();
}

// where_parted -- the first byte at which two texts part
std::string where_parted(const char* stream, const std::string& a, const std::string& b)
{
    if (a == b)
        return "";
    size_t at = static_cast<size_t>(std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first - a.begin());
    size_t from = at > 40 ? at - 40 : 0;
    return "    " + std::string(stream) + " parts at byte " + std::to_string(at) + ": reference " +
           literal(a.substr(from, 80)) + ", fast " + literal(b.substr(from, 80)) + "\n";
}

std::mutex report_lock;

std::string how_given(Feed feed, Output output)
{
    return "standard input "s + feed_name(feed) + (output == Output::full ? ", standard output /dev/full" : "") +
           (output == Output::closed ? ", standard output closed" : "") +
           (output == Output::limited
                ? ", standard output failing past its first " + std::to_string(limited_output_bytes) + " bytes"
                : "");
}

std::string faults(const Outcome& fast, const Outcome& plain)
{
    std::string text;
    if (!fault(plain).empty())
        text += "  fault of the reference: " + fault(plain) + "\n";
    if (!fault(fast).empty())
        text += "  fault of the fast program: " + fault(fast) + "\n";
    return text;
}

// report -- a finding, shrunk; a hang is not, since every try of it takes
// the whole time a run is allowed
void report(const std::string& program, std::uint64_t seed, std::uint64_t index, Pair& pair, const std::string& input,
            Feed feed, Output output, Verdict verdict, Outcome fast, Outcome plain)
{
    bool hang = fast.failure.rfind("no end", 0) == 0 || plain.failure.rfind("no end", 0) == 0;
    std::string small = input;
    if (!hang) {
        small = shrink(pair, input, feed, output, verdict);
        compare(pair, small, feed, output, fast, plain);
    }
    std::string name = "differential_" + std::to_string(seed) + "_" + std::to_string(index);
    std::lock_guard<std::mutex> hold(report_lock);
    std::cout << (verdict == Verdict::fault ? "FAULT " : "DIFFERENCE ") << program << " input " << index
              << " of seed " << seed << " (" << input.size() << " bytes, shrunk to " << small.size() << "), "
              << how_given(feed, output) << "\n"
              << "  reference: " << describe(plain) << "\n"
              << "  fast:      " << describe(fast) << "\n";
    if (verdict == Verdict::fault) {
        std::cout << faults(fast, plain) << "  input: " << literal(small) << "\n" << std::flush;
        return;
    }
    std::cout << where_parted("stdout", plain.out, fast.out) << where_parted("stderr", plain.err, fast.err)
              << "  case row for tests/" << program << ".cpp (expected: the reference):\n    "
              << case_row(name, small, plain, feed, output) << "\n"
              << std::flush;
}

}  // namespace

Verdict check(const std::string& program, std::uint64_t seed, std::uint64_t index, Pair& pair,
              const std::string& input, const Plan& plan, bool shrink)
{
    Outcome fast, plain;
    Verdict verdict = compare(pair, input, plan.feed, plan.output, fast, plain);
    if (verdict == Verdict::agree)
        return verdict;
    if (shrink) {
        report(program, seed, index, pair, input, plan.feed, plan.output, verdict, fast, plain);
    } else {
        std::lock_guard<std::mutex> hold(report_lock);
        std::cout << (verdict == Verdict::fault ? "FAULT " : "DIFFERENCE ") << program << " input " << index
                  << " of seed " << seed << ", " << how_given(plan.feed, plan.output)
                  << " (not shrunk: enough have been)\n"
                  << faults(fast, plain) << std::flush;
    }
    return verdict;
}

}  // namespace differential
