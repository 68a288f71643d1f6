// rmkit-run itself, as a shell starts it: on small machine-code programs and
// on wrong arguments and files, each ends with its line and its status.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "common/case_name.h"

namespace {

using rmkit::testing::PrintTo;
using namespace std::string_literals;   // the programs hold zero bytes

// mov ax,4C00h; int 21h
const std::string ends = "\xB8\x00\x4C\xCD\x21"s;
// Reads up to 20 bytes from standard input and writes them to standard output.
const std::string echoes =
    "\xB4\x3F\xBB\x00\x00\xB9\x14\x00\xBA\x00\x02\xCD\x21"s   // read handle 0 to DS:0200
    "\x89\xC1\xB4\x40\xBB\x01\x00\xCD\x21"s +                 // write what was read to handle 1
    ends;
// jmp $
const std::string loops = "\xEB\xFE";
// Reads standard input in blocks of 57,344 bytes to DS:1000h, again and again.
const std::string reads_for_ever = "\xB4\x3F\xBB\x00\x00\xB9\x00\xE0\xBA\x00\x10\xCD\x21\xEB\xF1"s;
// mov ax,2000h; mov es,ax; mov byte [es:0],41h
const std::string writes_far = "\xB8\x00\x20\x8E\xC0\x26\xC6\x06\x00\x00\x41"s + ends;
// mov ah,0; int 16h; mov ah,4Ch; int 21h: ends with the character of the key it waits for.
const std::string reads_key = "\xB4\x00\xCD\x16\xB4\x4C\xCD\x21"s;
// Writes "err" to standard error, with no line end, then loops.
const std::string complains = "\xB4\x40\xBB\x02\x00\xB9\x03\x00\xBA\x0F\x01\xCD\x21"s + loops + "err";

struct RunCase {
    const char* name;
    std::string arguments;   // after rmkit-run, as the shell takes them; PROGRAM.COM is in the folder
    std::string program;     // the bytes of PROGRAM.COM
    int status;
    std::string error;       // a piece of standard error
    std::string output = "";   // standard output, or its start for --help
    bool whole_error = false;  // error is all of standard error
    std::string screen = "";   // SCREEN's text when the case writes it
};

std::string page_of(const std::string& first_rows) {
    std::string page = first_rows;
    for (size_t lines = static_cast<size_t>(std::count(page.begin(), page.end(), '\n')); lines < 25; ++lines)
        page += '\n';
    return page;
}

const RunCase run_cases[] = {
    {"help", "--help", ends, 0, "", "usage: rmkit-run PROGRAM.COM"},
    {"unknown_option", "PROGRAM.COM --bogus", ends, 64, "rmkit-run: no option --bogus\n"},
    {"unknown_key", "PROGRAM.COM --keys 'a Fnord'", ends, 64, "rmkit-run: no key is named 'Fnord'\n"},
    {"option_without_value", "PROGRAM.COM --stdin", ends, 64, "rmkit-run: --stdin needs a value\n"},
    {"no_program", "--count", ends, 64, "rmkit-run: no program given\n"},
    {"negative_limit", "PROGRAM.COM --limit -5", loops, 64, "--limit takes a number of instructions, not '-5'"},
    {"limit_not_a_number", "PROGRAM.COM --limit 5x", loops, 64, "not '5x'"},
    {"status_past_255", "PROGRAM.COM --expect-status 256", ends, 64,
     "--expect-status takes an exit status of 0 to 255, not '256'"},
    // The path once in the line.
    {"directory", ". ", ends, 66, "rmkit-run: . is a directory\n"},
    {"no_such_file", "MISSING.COM", ends, 66, "MISSING.COM cannot be read: No such file or directory"},
    {"empty", "PROGRAM.COM", "", 66, "PROGRAM.COM is empty"},
    {"stdin_a_directory", "PROGRAM.COM --stdin .", echoes, 66, "rmkit-run: cannot read .: Is a directory\n"},
    {"expected_output_a_directory", "PROGRAM.COM --expect-output .", ends, 66,
     "rmkit-run: cannot read .: Is a directory\n"},
    {"stdin_missing", "PROGRAM.COM --stdin MISSING", echoes, 66,
     "rmkit-run: cannot read MISSING: No such file or directory\n"},
    // Told before the run: the program writes nothing.
    {"log_cannot_be_written", "PROGRAM.COM --stdin - --log MISSING/calls.txt < PROGRAM.COM", echoes, 73,
     "rmkit-run: cannot write MISSING/calls.txt: No such file or directory\n"},
    {"output_cannot_be_written", "PROGRAM.COM --stdin PROGRAM.COM > /dev/full", echoes, 73,
     "rmkit-run: cannot write standard output: No space left on device\n"},
    {"endless_loop", "PROGRAM.COM --limit 1000", loops, 204,
     "rmkit-run: PROGRAM.COM: ran past its limit of instructions at 0192:0100\n"},
    {"own_line_after_the_programs", "PROGRAM.COM --limit 1000", complains, 204,
     "err\nrmkit-run: PROGRAM.COM: ran past its limit of instructions at 0192:010D\n"},
    {"write_outside_segment", "PROGRAM.COM", writes_far, 203,
     "write at 20000h, outside the program's segment, at 0192:0105"},
    {"stdin_from_a_pipe", "PROGRAM.COM --stdin - < INPUT", echoes, 0, "", "typed\n"},
    {"stdin_from_a_file", "PROGRAM.COM --stdin INPUT", echoes, 0, "", "typed\n"},
    {"console_never_typed_at", "PROGRAM.COM < INPUT", echoes, 205,
     "waits at 0192:010B for a line at the console, which standard input is (not a file)"},
    {"not_the_expected_status", "PROGRAM.COM --expect-status 3", ends, 1,
     "rmkit-run: PROGRAM.COM: exit status 0, expected 3\n"},
    // The first byte that differs, its line of each, counted from 1.
    {"output_differs_in_a_line", "PROGRAM.COM --stdin INPUT --expect-output TYPEX", echoes, 1,
     "rmkit-run: PROGRAM.COM: standard output (6 bytes) differs from TYPEX (6 bytes) at byte 5, line 1 "
     "(both counted from 1):\n  output:   \"typed\\n\"\n  expected: \"typex\\n\"\n",
     "typed\n", true},
    {"line_end_differs", "PROGRAM.COM --stdin CRLF --expect-output LF", echoes, 1,
     "at byte 9, line 2 (both counted from 1):\n  output:   \"two\\r\\n\"\n  expected: \"two\\n\"\n",
     "one\r\ntwo\r\n"},
    {"output_ends_early", "PROGRAM.COM --stdin INPUT --expect-output LONGER", echoes, 1,
     "at byte 7, line 2 (both counted from 1):\n  output:   (no more bytes)\n  expected: \"\\x1b[0m\\tend\"\n",
     "typed\n"},
    // Status and output both wrong: both told, the status first.
    {"status_and_output_differ", "PROGRAM.COM --stdin INPUT --expect-output TYPEX --expect-status 3", echoes, 1,
     "rmkit-run: PROGRAM.COM: exit status 0, expected 3\nrmkit-run: PROGRAM.COM: standard output (6 bytes) "
     "differs from TYPEX",
     "typed\n"},
    // The runner's line once, then the test's verdict, which tells the
    // runner's status from a program's.
    {"fault_told_once", "PROGRAM.COM --limit 1000 --expect-status 204", loops, 1,
     "rmkit-run: PROGRAM.COM: ran past its limit of instructions at 0192:0100\n"
     "rmkit-run: PROGRAM.COM: no exit status: the runner ended the run (past-limit, its status 204), "
     "expected 204\n",
     "", true},
    {"log_to_standard_error", "PROGRAM.COM --log -", ends, 0, "terminate 0000\n", "", true},
    {"key_at_a_time", "PROGRAM.COM --keys '@1s q'", reads_key, 'q', ""},
    {"waited_key_before_timed_one", "PROGRAM.COM --keys 'a @1s q'", reads_key, 'a', ""},
    {"keys_from_a_file", "PROGRAM.COM --keys-file KEYS", reads_key, 27, ""},
    // A key waited for once the script is used up: the line says what standard input is.
    {"key_awaited_at_the_console", "PROGRAM.COM < INPUT", reads_key, 205,
     "for a key, and the key script is used up; standard input is the console, with no line typed\n"},
    {"key_awaited_with_stdin_a_file", "PROGRAM.COM --stdin - < INPUT", reads_key, 205,
     "the key script is used up; standard input is a file, not read to its end\n"},
    {"key_awaited_with_stdin_a_device", "PROGRAM.COM --stdin /dev/null", reads_key, 205,
     "the key script is used up; standard input is a device, not read to its end\n"},

    {"keys_file_missing", "PROGRAM.COM --keys-file MISSING", reads_key, 66,
     "rmkit-run: cannot read MISSING: No such file or directory\n"},
    {"time_without_unit", "PROGRAM.COM --keys '@2 q'", reads_key, 64, "rmkit-run: '@2' is no time such as @2s or @250ms\n"},
    {"console_input", "PROGRAM.COM --console-input 'ab\\x41\\r'", echoes, 0, "", "abA\r\n"},
    {"console_input_never_entered", "PROGRAM.COM --console-input 'ab'", echoes, 64,
     "--console-input: the text after the last line end is never entered"},
    {"console_input_bad_escape", "PROGRAM.COM --console-input 'a\\q\\r'", echoes, 64,
     "--console-input: no escape \\q"},
    {"console_input_and_stdin", "PROGRAM.COM --stdin INPUT --console-input 'a\\r'", echoes, 64,
     "--stdin and --console-input both give standard input"},
    {"screen_text", "PROGRAM.COM --stdin INPUT --screen SCREEN", echoes, 0, "", "typed\n", false, page_of("typed\n")},
    {"screen_cannot_be_written", "PROGRAM.COM --screen MISSING/SCREEN", ends, 73, "cannot write MISSING/SCREEN"},
    {"screen_as_expected", "PROGRAM.COM --stdin INPUT --expect-screen EXPECTED_SAME", echoes, 0, "", "typed\n"},
    {"screen_not_as_expected", "PROGRAM.COM --stdin INPUT --expect-screen EXPECTED", echoes, 1,
     "rmkit-run: PROGRAM.COM: the screen differs at row 0, column 2:\n  shown:    |typed|\n"
     "  expected: |tyPed|", "typed\n"},
    // Standard input read as the program reads it, up to the limit of input.
    {"reads_a_device_without_end", "PROGRAM.COM --stdin /dev/zero", reads_for_ever, 204,
     "rmkit-run: PROGRAM.COM: ran past its limit of 67108864 bytes of input at 0192:010D\n", "", true},
    {"reads_its_own_standard_input_without_end", "PROGRAM.COM --stdin - < /dev/zero", reads_for_ever, 204,
     "rmkit-run: PROGRAM.COM: ran past its limit of 67108864 bytes of input at 0192:010D\n", "", true},
    {"expected_output_without_end", "PROGRAM.COM --expect-output /dev/zero", ends, 66,
     "rmkit-run: /dev/zero holds more than 4194304 bytes, more than it may\n", "", true},
    // The engine's own messages stay in its process.
    {"far_call_through_a_register", "PROGRAM.COM", "\x90\xFF\xD8", 200,
     "rmkit-run: PROGRAM.COM: the emulator cannot translate the code at or after 0192:0100\n", "", true},
    {"far_jump_through_a_register", "PROGRAM.COM", "\x90\xFF\xE8", 200,
     "rmkit-run: PROGRAM.COM: the emulator cannot translate the code at or after 0192:0100\n", "", true},
    // mov byte [105h],0EBh; jmp 100h
    {"code_rewriting_itself", "PROGRAM.COM", "\xC6\x06\x05\x01\xEB\xEB\xF9", 204,
     "rmkit-run: PROGRAM.COM: ran past its limit of 200000 translations of its code (code that rewrites "
     "itself) at 0192:0105\n",
     "", true},
    // 65,280 bytes to handle 5, never opened, again and again
    {"writes_to_a_handle_never_opened", "PROGRAM.COM",
     "\xB4\x40\xBB\x05\x00\xB9\x00\xFF\xBA\x00\x00\xCD\x21\xEB\xF1"s, 204,
     "rmkit-run: PROGRAM.COM: ran past its limit of virtual time at 0192:010D\n", "", true},
};

class RmkitRun : public ::testing::TestWithParam<RunCase> {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("rmkit_run_" + std::to_string(::getpid()) + "_" + GetParam().name);
        std::filesystem::create_directories(folder_);
        write("PROGRAM.COM", GetParam().program);
        write("INPUT", "typed\n");
        write("TYPEX", "typex\n");
        write("LONGER", "typed\n\x1b[0m\tend");
        write("CRLF", "one\r\ntwo\r\n");
        write("LF", "one\r\ntwo\n");
        write("KEYS", "\n@5ms\tEsc\n");
        write("EXPECTED", page_of("tyPed\n"));
        write("EXPECTED_SAME", page_of("typed\n"));
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    void write(const char* name, const std::string& bytes) {
        std::ofstream(folder_ / name, std::ios::binary) << bytes;
    }
    std::string read(const char* name) {
        std::ifstream in(folder_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    std::filesystem::path folder_;
};

TEST_P(RmkitRun, EndsWithItsLineAndStatus) {
    const RunCase& expected = GetParam();
    // The time limit only stops a hang from holding up the suite; a case's
    // own redirections come last and take the place of these.
    const std::string command = "cd '" + folder_.string() + "' && timeout 120 '" RMKIT_RUN_PATH
                                "' > OUT 2> ERR " + expected.arguments;
    const int status = ::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << command;
    EXPECT_EQ(WEXITSTATUS(status), expected.status);
    const std::string error = read("ERR");
    if (expected.error.empty() || expected.whole_error) {
        EXPECT_EQ(error, expected.error);
    } else {
        EXPECT_NE(error.find(expected.error), std::string::npos) << error;
    }
    const std::string output = read("OUT");
    EXPECT_EQ(expected.arguments == "--help" ? output.substr(0, expected.output.size()) : output,
              expected.output);
    if (!expected.screen.empty()) {
        EXPECT_EQ(read("SCREEN"), expected.screen);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RmkitRun, ::testing::ValuesIn(run_cases), rmkit::testing::case_name);

TEST(RmkitRunStdin, AKeyAwaitedWithStandardInputAPipeSaysSo) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("rmkit_run_pipe_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "PROGRAM.COM", std::ios::binary) << reads_key;
    const std::string command = "cd '" + folder.string() + "' && printf typed | '" RMKIT_RUN_PATH
                                "' PROGRAM.COM --stdin - 2> ERR";
    const int status = ::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << command;
    EXPECT_EQ(WEXITSTATUS(status), 205);
    std::ifstream in(folder / "ERR");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
              "rmkit-run: PROGRAM.COM: waits at 0192:0102 for a key, and the key script is used up; standard input "
              "is a pipe, not read to its end\n");
    std::filesystem::remove_all(folder);
}

// --status-file tells a program's status from the runner's own, even where
// the numbers are the same.
TEST(RmkitRunStatusFile, TellsTheProgramsStatusFromTheRunners) {
    struct Case {
        std::string program;
        std::string options;
        int status;
        const char* ending;
    };
    const Case cases[] = {
        {ends, "", 0, "program 0\n"},
        {"\xB8\xCC\x4C\xCD\x21"s, "", 204, "program 204\n"},   // exits with 204 itself
        {loops, "--limit 1000", 204, "runner 204 past-limit\n"},
        {writes_far, "", 203, "runner 203 outside-segment\n"},
        {echoes, "--expect-status 0", 1, "runner 205 stalled\n"},
    };
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("rmkit_run_status_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    for (const Case& c : cases) {
        std::ofstream(folder / "PROGRAM.COM", std::ios::binary) << c.program;
        const std::string command = "cd '" + folder.string() + "' && '" RMKIT_RUN_PATH
                                    "' PROGRAM.COM --status-file ENDED " + c.options + " > /dev/null 2>&1";
        const int status = ::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status)) << command;
        EXPECT_EQ(WEXITSTATUS(status), c.status) << command;
        std::ifstream in(folder / "ENDED");
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.ending) << command;
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
