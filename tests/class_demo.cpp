#include "harness.h"

#include <vector>

namespace {

using namespace std::string_literals;

// Everything up to and including the prompt: the heap object is made,
// printed and deleted before the read.
const std::string before_read =
    "Hodnota a = 7\n"
    "Hodnota f = 9.15\n"
    "zavolan destruktor\n"
    "Hello KDX\n"
    "zadej promenno a = ";

const std::string cannot_read = "nepodarilo se nacist promennou a \n";

// The output of a run that read value; "okey" only when the stream stayed good.
std::string full_run(bool okey, const std::string& value)
{
    return before_read + (okey ? "okey\n" : "") + "prommena a = " + value + "\n" +
           "-------T1---------\n"
           "Hodnota a = 60\n"
           "Hodnota f = 0\n"
           "-------T2---------\n"
           "Hodnota a = 14\n"
           "Hodnota f = 0\n"
           "-------T3---------\n"
           "Hodnota a = 0\n"  // the float constructor sets a to 0
           "Hodnota f = 3.14\n"
           "-------T4---------\n"
           "Hodnota a = 22\n"
           "Hodnota f = 3.14\n"
           "zavolan destruktor\n"
           "zavolan destruktor\n"
           "zavolan destruktor\n"
           "zavolan destruktor\n";
}

std::vector<Case> cases()
{
    return {
        {"number_and_newline", "5\n", full_run(true, "5"), "", 0},
        {"number_at_end_of_input_has_no_okey", "12", full_run(false, "12"), "", 0},
        {"int_min", "-2147483648\n", full_run(true, "-2147483648"), "", 0},
        {"spaces_skipped_and_rest_left_unread", "  -3xyz", full_run(true, "-3"), "", 0},
        {"letters", "abc\n", before_read, cannot_read, 100},
        {"empty_input", "", before_read, cannot_read, 100},
        {"white_space_only", " \n\t", before_read, cannot_read, 100},
        {"beyond_int", "2147483648\n", before_read, cannot_read, 100},

        // Hostile input: line ends, NUL and high bytes, numbers past 32 and 64 bits.
        {"crlf", "5\r\n", full_run(true, "5"), "", 0},
        {"int_max", "2147483647", full_run(false, "2147483647"), "", 0},
        {"nul_after_number", "5\0"s, full_run(true, "5"), "", 0},
        {"nul_before_number", "\0" "5"s, before_read, cannot_read, 100},
        {"high_byte", "\xff" "5\n", before_read, cannot_read, 100},
        {"below_int", "-2147483649\n", before_read, cannot_read, 100},
        {"past_64_bits", "99999999999999999999\n", before_read, cannot_read, 100},

        // A refusal keeps its code when standard output cannot be written.
        {"failed_read_keeps_its_code_when_output_unwritable", "abc", "", "nepodarilo se nacist promennou a \n", 100, Output::full},

        // A read that fails ends the input as its end does.
        with_input({"input_a_directory", "", before_read, cannot_read, 100}, Stdin::directory),
        with_input({"input_closed", "", before_read, cannot_read, 100}, Stdin::closed),
        with_input({"terminal_hangs_up_before_a_number", "\n", before_read, cannot_read, 100}, Stdin::hangup),
        with_input({"terminal_hangs_up_after_number_without_newline", "12", full_run(false, "12"), "", 0},
                   Stdin::hangup),
        with_input({"number_read_while_input_stays_open", "5\n", full_run(true, "5"), "", 0}, Stdin::open_pipe),
    };
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(class_demo, Program, testing::ValuesIn(cases()), case_name);
