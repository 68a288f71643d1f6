// rmkit-run: a DOS .COM program on the simulated PC's CPU emulator, with
// scripted keys and standard input; its output, its exit status, and on
// request the log of its platform calls and its instruction counts.
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <string>
#include <vector>

#include <rmkit/platform/files/host_folder.h>
#include <rmkit/platform/sim/call_text.h>
#include <rmkit/platform/emu/com_run.h>
#include <rmkit/platform/emu/key_names.h>
#include <rmkit/platform/host/exit_status.h>
#include <rmkit/platform/screen/page_text.h>

#include "platform/emu/gdb/gdb_stub.h"
#include "platform/emu/gdb/remote_link.h"
#include "platform/emu/run_report.h"
#include "platform/emu/screen_files.h"

namespace {

// Goes to standard output for --help and to standard error after a wrong argument. The options and
// statuses are plain text here, so a change to parse or to a status constant needs the same change
// in this text.
constexpr char usage[] =
    "usage: rmkit-run PROGRAM.COM [ARGS...] [--keys \"a b Esc\"] [--keys-file FILE]\n"
    "                 [--stdin FILE] [--console-input TEXT] [--log FILE]\n"
    "                 [--screen FILE] [--screen-png FILE] [--screens DIR]\n"
    "                 [--count] [--symbols FILE.elf] [--limit INSTRUCTIONS]\n"
    "                 [--expect-output FILE] [--expect-screen FILE] [--expect-status N]\n"
    "                 [--status-file FILE] [--gdb PORT]\n"
    "                 [--dir PATH [--dir-rw]]\n"
    "Runs a DOS .COM program on a 16-bit CPU emulator inside rmkit's simulated PC.\n"
    "  ARGS          the program's command line (an argument starting with -- after --)\n"
    "  --keys        keys typed one each time the program waits for a key: single\n"
    "                characters and Esc Enter Tab Backspace Space F1-F10 Up Down Left\n"
    "                Right Home End PgUp PgDn Ins Del; after a time such as @2s or\n"
    "                @250ms, the keys are typed at that time of the program's instead\n"
    "  --keys-file FILE  the same from a file, words on any number of lines\n"
    "  --stdin FILE  standard input redirected from FILE (- for this one's); without\n"
    "                it the console\n"
    "  --console-input TEXT  lines typed at the console, each ended by \\r (\\n, \\t,\n"
    "                \\\\ and \\xHH too), for programs that read lines from it\n"
    "  --dir PATH    drive C is the host folder PATH, read-only unless --dir-rw:\n"
    "                names that fit 8.3 are seen in upper case, nothing outside PATH\n"
    "                is reached; without it drive C is an empty disk in memory\n"
    "  --log FILE    writes the log of the program's platform calls to FILE (- for\n"
    "                standard error)\n"
    "  --screen FILE writes the text screen as the run left it: 25 lines, code page\n"
    "                437 as UTF-8, trailing blanks dropped\n"
    "  --screen-png FILE  the same as a picture, in the PC's font and colours\n"
    "  --screens DIR writes DIR/screen-01.png on, one each time the program waits\n"
    "                for a key\n"
    "  --symbols FILE.elf\n"
    "                the ELF image the program was copied from, when it is not\n"
    "                PROGRAM.elf next to it: a fault is told with its function and\n"
    "                source line and the calls that led there, a stack pointer below\n"
    "                its __stack_bottom ends the run\n"
    "  --count       prints the instructions run, per function too when the ELF image\n"
    "                is there, on standard error\n"
    "  --limit N     ends the run as past its limit after N instructions\n"
    "  --expect-output FILE, --expect-screen FILE, --expect-status N\n"
    "                a test: exits with 0 when standard output holds FILE's bytes,\n"
    "                the screen's text (as --screen writes it) is FILE's and the\n"
    "                program ends through DOS with status N, with 1 and a line\n"
    "                saying what differs otherwise\n"
    "  --gdb PORT    stops before the program's first instruction and waits for gdb\n"
    "                on 127.0.0.1:PORT (0: a free port, told on standard error):\n"
    "                gdb PROGRAM.elf -ex 'target remote 127.0.0.1:PORT'\n"
    "  --status-file FILE\n"
    "                writes how the run ended to FILE: \"program N\" when it ended\n"
    "                through DOS with status N, \"runner N WHAT\" when the runner\n"
    "                ended it with its own status N\n"
    "Exit status: the program's own; 66 no .COM program, or a FILE or --dir PATH that\n"
    "cannot be read, 200 processor exception, 201 service not provided, 202 execution\n"
    "outside the segment, 203 write outside the program's segment, 204 past its limit, 205\n"
    "waiting for input never given, 206 ended with an interrupt vector it set still\n"
    "pointing into it, 207 stack overflow, 208 the emulator itself failed, 209 killed\n"
    "by the debugger, 64 a wrong argument, 73 output or the log cannot be written, 71\n"
    "no port for gdb.\n";

// sysexits' EX_OSERR: the socket gdb is to reach cannot be had.
constexpr int status_no_port = 71;

// Filled by parse and constant in main. An optional without a value means the option was not
// given, which keeps a given 0 or empty string apart from no option at all.
struct Arguments {
    std::filesystem::path program;
    // Each argument is put in with a space before it, so the arguments a and b make " a b", four
    // bytes that count towards the limit parse checks.
    std::string command_line;
    std::vector<rmkit::emu::ScriptedKey> keys;
    std::optional<std::string> stdin_path;
    std::vector<std::string> console_lines;
    std::optional<std::string> log_path;
    std::optional<std::string> screen_path;
    std::optional<std::string> screen_png_path;
    std::optional<std::filesystem::path> screens_dir;
    std::optional<std::string> expected_screen;
    bool count = false;
    // Serves two ends: main passes it on as the ELF image for the run and, with --count, as the
    // source of the function table too.
    std::optional<std::filesystem::path> symbols;
    // Without a value the limit that ComOptions starts with stays in force.
    std::optional<uint64_t> limit;
    std::optional<std::string> expected_output;
    std::optional<int> expected_status;
    std::optional<std::string> status_file;
    // A value of 0 is a request for a free port, not the absence of the option.
    std::optional<uint16_t> gdb_port;
    std::optional<std::string> drive_folder;
    bool drive_writable = false;
};

// Never returns, and parse relies on that: after a failed check it goes on to use the optional it
// has just tested.
[[noreturn]] void wrong(const std::string& problem) {
    fprintf(stderr, "rmkit-run: %s\n%s", problem.c_str(), usage);
    exit(rmkit::host::exit_usage);
}

// A decimal number of at most `max`, the whole word, or nothing.
std::optional<uint64_t> number_of(const std::string& word, uint64_t max) {
    uint64_t value = 0;
    const char* end = word.data() + word.size();
    const auto [stop, error] = std::from_chars(word.data(), end, value);
    // The whole word must be digits: "12x" stops before its end, "+5" and " 5" do not start with a
    // digit, and "300" with a max of 255 is too large. A number past 64 bits comes back as an
    // error, so it is refused even when max is UINT64_MAX.
    if (word.empty() || error != std::errc{} || stop != end || value > max) return std::nullopt;
    return value;
}

// A file's bytes (- for standard input's); one that cannot be read ends
// rmkit-run before the program runs.
[[noreturn]] void cannot_read(const std::string& path, int error) {
    // The error number is a parameter because a directory is refused without any failed call that
    // would have set errno.
    fprintf(stderr, "rmkit-run: cannot read %s: %s\n", path.c_str(), strerror(error));
    exit(rmkit::emu::status_refused);
}

// A file (- for standard input) open for reading; one that cannot be read,
// a directory among them, ends rmkit-run before the program runs.
int opened_for_reading(const std::string& path) {
    // For "-" nothing is opened and the caller gets descriptor 0 itself, which is why file_bytes
    // leaves that one open.
    const int descriptor = path == "-" ? STDIN_FILENO : open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat status {};
    // When open fails, fstat is not called, so errno is still open's. For "-" fstat is the first
    // use of the descriptor and finds a standard input that is closed.
    if (descriptor < 0 || fstat(descriptor, &status) != 0) cannot_read(path, errno);
    // Opening a directory for reading succeeds, and only a later read would fail, so it is refused
    // here before the run starts.
    if (S_ISDIR(status.st_mode)) cannot_read(path, EISDIR);
    return descriptor;
}

// What a descriptor reads, as a stalled run's line names standard input.
std::string kind_of(int descriptor) {
    struct stat status {};
    // The answer is only wording for a message, so a failed fstat gives the general word and no
    // error.
    if (fstat(descriptor, &status) != 0) return "a stream";
    if (S_ISFIFO(status.st_mode)) return "a pipe";
    if (S_ISREG(status.st_mode)) return "a file";
    if (S_ISSOCK(status.st_mode)) return "a socket";
    // Character devices cover both terminals and the likes of /dev/null; isatty tells them apart.
    if (S_ISCHR(status.st_mode)) return isatty(descriptor) ? "a terminal" : "a device";
    return "a stream";
}

// Up to `count` bytes, fewer only at the end; nothing when reading fails.
std::optional<size_t> read_some(int descriptor, uint8_t* storage, size_t count) {
    for (;;) {
        const ssize_t got = read(descriptor, storage, count);
        // Zero is a result too and means the end of the input. A pipe or a terminal may give fewer
        // bytes than asked for before its end, so callers must read on until they get zero.
        if (got >= 0) return static_cast<size_t>(got);
        // A read broken off by a signal is tried again. After any other error errno is left as
        // read set it, for the caller to report.
        if (errno != EINTR) return std::nullopt;
    }
}

// A file's bytes, at most `limit` of them: a larger one (a device or a pipe
// of no end among them) ends rmkit-run before the program runs.
std::string file_bytes(const std::string& path, size_t limit) {
    const int descriptor = opened_for_reading(path);
    std::string bytes;
    char block[65536];
    for (;;) {
        const std::optional<size_t> got = read_some(descriptor, reinterpret_cast<uint8_t*>(block), sizeof block);
        if (!got) cannot_read(path, errno);
        if (*got == 0) break;
        bytes.append(block, *got);
        // Tested after each block, so an endless device is given up at most one block, 64 KiB,
        // past the limit. A file of exactly limit bytes is accepted.
        if (bytes.size() > limit) {
            fprintf(stderr, "rmkit-run: %s holds more than %zu bytes, more than it may\n", path.c_str(), limit);
            exit(rmkit::emu::status_refused);
        }
    }
    if (descriptor != STDIN_FILENO) close(descriptor);
    return bytes;
}

// A script of keys or a screen: far less than this.
constexpr size_t script_limit = 1 << 20;

#ifdef RMKIT_RUN_PICTURES
// parse tests this constant to refuse the picture options with a message that says what the build
// lacks, where leaving them out would call them unknown.
constexpr bool pictures_drawn = true;
#else
constexpr bool pictures_drawn = false;
#endif

// Adds to the keys already there, so several --keys and --keys-file options make one script in the
// order they were given. A script that cannot be understood ends rmkit-run as a wrong argument.
void add_keys(Arguments& arguments, const std::string& script) {
    try {
        const std::vector<rmkit::emu::ScriptedKey> keys = rmkit::emu::key_script_named(script);
        arguments.keys.insert(arguments.keys.end(), keys.begin(), keys.end());
    } catch (const std::invalid_argument& error) {
        wrong(error.what());
    }
}

// The text with \r, \n, \t, \\ and \xHH made the bytes they stand for.
std::string unescaped(const std::string& text) {
    std::string bytes;
    for (size_t at = 0; at < text.size(); ++at) {
        if (text[at] != '\\') {
            bytes += text[at];
            continue;
        }
        // Steps onto the character after the backslash; the check must come first, since a
        // backslash at the very end has no character to look at.
        if (++at == text.size()) throw std::invalid_argument("a \\ ends the text");
        switch (text[at]) {
        case 'r': bytes += '\r'; break;
        case 'n': bytes += '\n'; break;
        case 't': bytes += '\t'; break;
        case '\\': bytes += '\\'; break;
        case 'x': {
            unsigned value = 0;
            const char* from = text.data() + at + 1;
            // The two digits lie at at + 1 and at + 2. The min keeps the end inside the text, so
            // "\x4" at the end of the text leaves one digit, which the length test below refuses.
            const char* end = text.data() + std::min(text.size(), at + 3);
            const auto [stop, error] = std::from_chars(from, end, value, 16);
            // Both characters must be digits: "\x4G" stops at the G, short of end. In "\x41B" just
            // the 41 is taken, giving the byte 41h, and the B follows as an ordinary character.
            if (error != std::errc{} || stop != end || end - from != 2)
                throw std::invalid_argument("\\x takes two hexadecimal digits");
            bytes += static_cast<char>(value);
            // Moves to the second digit; the loop's own step then goes past it.
            at += 2;
            break;
        }
        default:
            throw std::invalid_argument(std::string("no escape \\") + text[at]);
        }
    }
    return bytes;
}

// Typed text as the lines Enter ends (CR, or LF, or CR LF as one).
std::vector<std::string> console_lines(const std::string& typed) {
    std::vector<std::string> lines;
    size_t from = 0;
    for (size_t at = 0; at < typed.size(); ++at) {
        // For "a", CR, LF, "b", CR the lines are "a" and "b". Two CRs in a row give an empty line,
        // as pressing Enter twice does.
        if (typed[at] != '\r' && typed[at] != '\n') continue;
        lines.push_back(typed.substr(from, at - from));
        // Skips the LF of a CR LF pair, which would otherwise end a second, empty line.
        if (typed[at] == '\r' && at + 1 < typed.size() && typed[at + 1] == '\n') ++at;
        from = at + 1;
    }
    if (from < typed.size()) throw std::invalid_argument("the text after the last line end is never entered (end it with \\r)");
    return lines;
}

Arguments parse(int argc, char** argv) {
    Arguments arguments;
    bool options_done = false;
    bool have_program = false;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        // Takes the next word as the option's value and moves i past it, so the loop does not see
        // that word as an argument. The word is taken as it is, even when it starts with two
        // dashes.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) wrong(word + " needs a value");
            return argv[++i];
        };
        // Options are recognised on either side of the program's name until a lone -- ends them. A
        // word with a single dash, such as -x, is no option and goes to the program or becomes its
        // name.
        if (!options_done && word.rfind("--", 0) == 0) {
            if (word == "--") {
                // This -- is dropped. A second one is an ordinary word and reaches the program.
                options_done = true;
            } else if (word == "--help") {
                fputs(usage, stdout);
                exit(0);
            } else if (word == "--keys" || word == "--keys-file") {
                const std::string given = value();
                // Read while the arguments are still being parsed, so with "-" the script takes
                // standard input up to its end at this point.
                add_keys(arguments, word == "--keys" ? given : file_bytes(given, script_limit));
            } else if (word == "--stdin") {
                arguments.stdin_path = value();
            } else if (word == "--console-input") {
                try {
                    // Escapes are turned into bytes before the text is split, so a written \r ends
                    // a line just as a real CR does. Both steps throw invalid_argument, which the
                    // handler below reports under the option's name.
                    const std::vector<std::string> lines = console_lines(unescaped(value()));
                    arguments.console_lines.insert(arguments.console_lines.end(), lines.begin(), lines.end());
                } catch (const std::invalid_argument& error) {
                    wrong(std::string("--console-input: ") + error.what());
                }
            } else if (word == "--log") {
                arguments.log_path = value();
            } else if (word == "--screen") {
                arguments.screen_path = value();
            } else if (word == "--screen-png" || word == "--screens") {
                if (!pictures_drawn) wrong(word + " needs rmkit-run built with libpng (Debian: libpng-dev)");
                if (word == "--screens") {
                    arguments.screens_dir = value();
                } else {
                    arguments.screen_png_path = value();
                }
            } else if (word == "--expect-screen") {
                arguments.expected_screen = value();
            } else if (word == "--count") {
                arguments.count = true;
            } else if (word == "--symbols") {
                arguments.symbols = value();
            } else if (word == "--limit") {
                const std::string number = value();
                // No upper bound of its own: what does not fit in 64 bits is refused by number_of,
                // and 0 is accepted as a limit.
                arguments.limit = number_of(number, UINT64_MAX);
                if (!arguments.limit) wrong("--limit takes a number of instructions, not '" + number + "'");
            } else if (word == "--gdb") {
                const std::string number = value();
                const std::optional<uint64_t> port = number_of(number, 65535);
                if (!port) wrong("--gdb takes a TCP port of 0 to 65535, not '" + number + "'");
                arguments.gdb_port = static_cast<uint16_t>(*port);
            } else if (word == "--status-file") {
                arguments.status_file = value();
            } else if (word == "--dir") {
                arguments.drive_folder = value();
            } else if (word == "--dir-rw") {
                arguments.drive_writable = true;
            } else if (word == "--expect-output") {
                arguments.expected_output = value();
            } else if (word == "--expect-status") {
                const std::string number = value();
                const std::optional<uint64_t> status = number_of(number, 255);
                if (!status) wrong("--expect-status takes an exit status of 0 to 255, not '" + number + "'");
                arguments.expected_status = static_cast<int>(*status);
            } else {
                wrong("no option " + word);
            }
        } else if (!have_program) {
            // The first word that is no option names the program; the later ones are its
            // arguments.
            arguments.program = word;
            have_program = true;
        } else {
            arguments.command_line += " " + word;
        }
    }
    // The checks that involve several options wait until all words are read, because the options
    // may come in any order.
    if (!have_program) wrong("no program given");
    if (arguments.stdin_path && !arguments.console_lines.empty())
        wrong("--stdin and --console-input both give standard input");
    if (arguments.drive_writable && !arguments.drive_folder) wrong("--dir-rw needs --dir");
    if (arguments.command_line.size() > rmkit::command_tail_max)
        wrong("a command line of more than " + std::to_string(rmkit::command_tail_max) +
              " bytes, which DOS never passes");
    return arguments;
}

[[noreturn]] void cannot_write(const std::string& what) {
    // Reports errno, so it has to be called before anything else that could change it.
    fprintf(stderr, "rmkit-run: cannot write %s: %s\n", what.c_str(), strerror(errno));
    exit(rmkit::host::exit_write_error);
}

void write_all(int descriptor, const std::string& bytes, const char* what) {
    size_t done = 0;
    while (done < bytes.size()) {
        // write may take just a part of the bytes, on a pipe for example, so the loop goes on from
        // done until all are out.
        const ssize_t written = write(descriptor, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) continue;
        // A result of zero counts as a failure as well; going on after it could loop forever.
        if (written <= 0) cannot_write(what);
        done += static_cast<size_t>(written);
    }
}

void report_counts(const rmkit::emu::ComRun& run) {
    fprintf(stderr, "instructions: %llu\n", static_cast<unsigned long long>(run.instructions));
    if (run.functions.empty()) return;
    fprintf(stderr, "%12s %12s %8s %10s  %s\n", "with callees", "itself", "calls", "per call",
            "function");
    for (const rmkit::emu::FunctionCount& function : run.functions) {
        // A function can have instructions counted without an entry, as the row for code outside
        // any function does, and then shows 0. With 300 instructions, callees included, over 4
        // calls it shows 75.0.
        const double per_call =
            function.entries ? static_cast<double>(function.inclusive) / static_cast<double>(function.entries) : 0;
        fprintf(stderr, "%12llu %12llu %8llu %10.1f  %s\n",
                static_cast<unsigned long long>(function.inclusive),
                static_cast<unsigned long long>(function.instructions),
                static_cast<unsigned long long>(function.entries), per_call, function.name.c_str());
    }
}

// What a test run did that was not expected: its status and its output,
// each when wrong.
std::vector<std::string> differences(const Arguments& arguments,
                                     const std::optional<std::string>& expected_output,
                                     const std::optional<std::string>& expected_screen,
                                     const rmkit::emu::ComRun& run) {
    std::vector<std::string> found;
    // Each expectation is checked on its own, so one run can give up to three differences, and
    // none when all that was asked for holds.
    if (arguments.expected_status) {
        if (auto wrong_status = rmkit::emu::detail::status_difference(run, *arguments.expected_status))
            found.push_back(*wrong_status);
    }
    if (expected_output) {
        // The path can be dereferenced here because main fills expected_output just when
        // --expect-output was given.
        if (auto wrong_output =
                rmkit::emu::detail::output_difference(run.out, *expected_output, *arguments.expected_output))
            found.push_back(*wrong_output);
    }
    if (expected_screen) {
        if (std::optional<std::string> wrong_screen =
                rmkit::screen::page_difference(rmkit::screen::page_text(run.screen), *expected_screen))
            found.push_back(*wrong_screen + " (" + *arguments.expected_screen + ")");
    }
    return found;
}

// Opened before the run, so a file that cannot be written costs no run.
std::ofstream opened(const std::string& path) {
    // Opening empties a file that already exists, so its old contents are gone even if the run
    // then never starts.
    std::ofstream file(path);
    if (!file) cannot_write(path);
    return file;
}

void close_written(std::ofstream& file, const std::string& path) {
    // The last bytes may leave the stream's buffer only on close, so the state is tested after it;
    // a full disk would otherwise go unnoticed.
    file.close();
    if (!file) cannot_write(path);
}

}  // namespace

int main(int argc, char** argv) {
    const Arguments arguments = parse(argc, argv);
    rmkit::sim::SimConfig config;
    config.command_line = arguments.command_line;
    if (arguments.drive_folder) {
        config.drive_folder = *arguments.drive_folder;
        config.drive_access =
            arguments.drive_writable ? rmkit::files::FolderAccess::read_write : rmkit::files::FolderAccess::read_only;
        try {
            // Built to find a folder that cannot be used before the run, and dropped at once; the
            // run gets the path and the access through config.
            const rmkit::files::HostFolder opened(config.drive_folder, config.drive_access);
        } catch (const std::system_error& error) {
            fprintf(stderr, "rmkit-run: --dir: %s\n", error.what());
            exit(rmkit::emu::status_refused);
        }
    }
    rmkit::emu::ComOptions options;
    // Read as the program reads it, in the run's own process.
    const int stdin_descriptor = arguments.stdin_path ? opened_for_reading(*arguments.stdin_path) : -1;
    // No run writes more than its output limit, so a larger file never matches.
    const std::optional<std::string> expected_output =
        arguments.expected_output ? std::optional{file_bytes(*arguments.expected_output, options.output_limit)}
                                  : std::nullopt;
    const std::optional<std::string> expected_screen =
        arguments.expected_screen ? std::optional{file_bytes(*arguments.expected_screen, script_limit)}
                                  : std::nullopt;
    std::optional<rmkit::emu::ScreenFiles> screen_files;
    try {
        // Made even when no picture is asked for, because --screen writes its text through the
        // same object; the argument tells whether pictures are wanted.
        screen_files.emplace(arguments.screen_png_path || arguments.screens_dir);
        // A directory that is already there is no error, and missing parents are made too.
        if (arguments.screens_dir) std::filesystem::create_directories(*arguments.screens_dir);
    } catch (const std::exception& error) {
        fprintf(stderr, "rmkit-run: %s\n", error.what());
        return rmkit::emu::status_refused;
    }
    // False when --log was not given, since an empty optional equals no string.
    const bool log_to_stderr = arguments.log_path == "-";
    std::ofstream log;
    if (arguments.log_path && !log_to_stderr) log = opened(*arguments.log_path);
    std::ofstream status_file;
    if (arguments.status_file) status_file = opened(*arguments.status_file);

    if (arguments.limit) options.instruction_limit = *arguments.limit;
    if (arguments.symbols) options.elf = *arguments.symbols;
    // Declared at this level because options.debugger points into stub, so both must outlive the
    // call to run_com.
    std::optional<rmkit::emu::gdb::RemoteLink> link;
    std::optional<rmkit::emu::gdb::GdbStub> stub;
    if (arguments.gdb_port) {
        try {
            link.emplace(*arguments.gdb_port);
            // The port is asked back from the link, so that --gdb 0 shows the one really obtained.
            // The line must be out before accept blocks, or nobody could learn where to connect.
            fprintf(stderr, "rmkit-run: waiting for gdb on 127.0.0.1:%u\n", link->port());
            fflush(stderr);
            link->accept();
        } catch (const std::runtime_error& error) {
            fprintf(stderr, "rmkit-run: %s\n", error.what());
            return status_no_port;
        }
        stub.emplace(*link);
        options.debugger = &*stub;
    }
    rmkit::emu::ComRun run;
    try {
        if (arguments.count) {
            // Without --symbols the image is looked for next to the program: games/a.com gives
            // games/a.elf. If that does not exist, no symbols are set and the count goes ahead
            // without them.
            std::filesystem::path elf = arguments.program;
            elf.replace_extension(".elf");
            if (arguments.symbols) {
                options.symbols = *arguments.symbols;
            } else if (std::filesystem::exists(elf)) {
                options.symbols = elf;
            }
        }
        // The run's own process sets its simulated PC up.
        auto prepare = [&](rmkit::sim::SimPc& pc) {
            // Timed keys are relative to this moment, not to the clock's zero: a key with an
            // after_ns of 2,000,000,000 is typed two seconds after start_ns. Keys without a time
            // wait until the program asks for one.
            const uint64_t start_ns = pc.now_ns();
            for (const rmkit::emu::ScriptedKey& key : arguments.keys) {
                if (key.after_ns) {
                    pc.type_at(start_ns + *key.after_ns, key.key);
                } else {
                    pc.type_when_waited(key.key);
                }
            }
            for (const std::string& line : arguments.console_lines) pc.console_input(line);
            // The reader handed over is read_some, so the program draws its input piece by piece
            // during the run and nothing is read ahead here. The second argument is the wording
            // for what the input is.
            if (stdin_descriptor >= 0)
                pc.redirected_stream(
                    [stdin_descriptor](uint8_t* storage, size_t count) {
                        return read_some(stdin_descriptor, storage, count);
                    },
                    kind_of(stdin_descriptor));
            if (arguments.screens_dir)
                pc.on_wait([&] { screen_files->write_next_picture(pc.screen(), *arguments.screens_dir); });
        };
        run = rmkit::emu::run_com(arguments.program, config, prepare, options);
    } catch (const std::exception& error) {
        fprintf(stderr, "rmkit-run: %s\n", error.what());
        return rmkit::emu::status_refused;
    }
    // The program's output was gathered in run and is written here in one go, standard output
    // before standard error, so the order in which the program mixed the two is not kept.
    write_all(STDOUT_FILENO, run.out, "standard output");
    write_all(STDERR_FILENO, run.err, "standard error");
    // rmkit-run's own lines after the program's start on a line of their own.
    bool line_open = !run.err.empty() && run.err.back() != '\n';
    // If the program's last error text was "abc" without a line end, the first message puts one in
    // and clears line_open, so the later ones add no blank lines. The log and the counts below
    // share the flag.
    auto own_line = [&](const std::string& text) {
        if (line_open) fputc('\n', stderr);
        line_open = false;
        fprintf(stderr, "rmkit-run: %s\n", text.c_str());
    };
    // A file refused names itself.
    const std::string program = arguments.program.string() + ": ";
    if (!run.handled_exception.empty())
        own_line(program + run.handled_exception);
    if (!run.message.empty()) own_line(run.fault == rmkit::emu::Fault::refused ? run.message : program + run.message);
    if (arguments.log_path) {
        std::string text;
        for (const rmkit::sim::Call& call : run.calls) text += rmkit::sim::call_text(call) + '\n';
        if (log_to_stderr) {
            if (line_open) fputc('\n', stderr);
            line_open = false;
            // write_all goes straight to the descriptor, past stdio, so what stdio may still hold
            // has to go out first to keep the order.
            fflush(stderr);
            write_all(STDERR_FILENO, text, "standard error");
        } else {
            log << text;
            close_written(log, *arguments.log_path);
        }
    }
    try {
        if (arguments.screen_path) screen_files->write_text(run.screen, *arguments.screen_path);
        if (arguments.screen_png_path) screen_files->write_picture(run.screen, *arguments.screen_png_path);
    } catch (const std::exception& error) {
        own_line(error.what());
        return rmkit::host::exit_write_error;
    }
    if (arguments.count) {
        // report_counts prints without own_line, so a line left open is ended here.
        if (line_open) fputc('\n', stderr);
        line_open = false;
        report_counts(run);
    }
    if (arguments.status_file) {
        // Written after the log and the screen files, so a failure to write one of those returns
        // or exits before this line.
        status_file << rmkit::emu::detail::ending_line(run) << '\n';
        close_written(status_file, *arguments.status_file);
    }
    // With any expectation given, the exit status is the verdict and not the program's own: a
    // program that ends with 3 under --expect-status 3 makes rmkit-run exit with 0.
    if (arguments.expected_output || arguments.expected_screen || arguments.expected_status) {
        const std::vector<std::string> wrong_run = differences(arguments, expected_output, expected_screen, run);
        for (const std::string& difference : wrong_run) own_line(program + difference);
        return wrong_run.empty() ? 0 : 1;
    }
    return rmkit::emu::exit_status_of(run);
}
