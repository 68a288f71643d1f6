// rmkit-run: a DOS .COM program on the simulated PC's CPU emulator, with
// scripted keys and standard input; its output, its exit status, and on
// request the log of its platform calls and its instruction counts.
#include <stdio.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <rmkit/platform/emu/call_text.h>
#include <rmkit/platform/emu/com_run.h>
#include <rmkit/platform/emu/key_names.h>

namespace {

constexpr int status_usage = 64;

constexpr char usage[] =
    "usage: rmkit-run PROGRAM.COM [ARGS...] [--keys \"a b Esc\"] [--stdin FILE] [--log FILE]\n"
    "                 [--count] [--symbols FILE.elf] [--limit INSTRUCTIONS]\n"
    "                 [--expect-output FILE] [--expect-status N]\n"
    "Runs a DOS .COM program on a 16-bit CPU emulator inside rmkit's simulated PC.\n"
    "  ARGS          the program's command line (an argument starting with -- after --)\n"
    "  --keys        keys typed one each time the program waits for a key: single\n"
    "                characters and Esc Enter Tab Backspace Space F1-F10 Up Down Left\n"
    "                Right Home End PgUp PgDn Ins Del\n"
    "  --stdin FILE  standard input redirected from FILE (- for this one's); without\n"
    "                it the console, at which nothing is typed\n"
    "  --log FILE    writes the log of the program's platform calls to FILE\n"
    "  --count       prints the instructions run, per function too when the ELF image\n"
    "                (PROGRAM.elf next to it, or --symbols) is there, on standard error\n"
    "  --limit N     ends the run as past its limit after N instructions\n"
    "  --expect-output FILE, --expect-status N\n"
    "                a test: exits with 0 when standard output holds FILE's bytes and\n"
    "                the program ends through DOS with status N, with 1 and a line\n"
    "                saying what differs otherwise\n"
    "Exit status: the program's own; 66 no .COM program, 200 processor exception,\n"
    "201 service not provided, 202 execution outside the image, 203 write outside\n"
    "the program's segment, 204 past its limit, 205 waiting for input never given,\n"
    "64 a wrong argument.\n";

struct Arguments {
    std::filesystem::path program;
    std::string command_line;
    std::vector<rmkit::KeyCode> keys;
    std::optional<std::string> stdin_path;
    std::optional<std::string> log_path;
    bool count = false;
    std::optional<std::filesystem::path> symbols;
    std::optional<uint64_t> limit;
    std::optional<std::string> expected_output;
    std::optional<int> expected_status;
};

[[noreturn]] void wrong(const std::string& problem) {
    fprintf(stderr, "rmkit-run: %s\n%s", problem.c_str(), usage);
    exit(status_usage);
}

Arguments parse(int argc, char** argv) {
    Arguments arguments;
    bool options_done = false;
    bool have_program = false;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) wrong(word + " needs a value");
            return argv[++i];
        };
        if (!options_done && word.rfind("--", 0) == 0) {
            if (word == "--") {
                options_done = true;
            } else if (word == "--help") {
                fputs(usage, stdout);
                exit(0);
            } else if (word == "--keys") {
                try {
                    const std::vector<rmkit::KeyCode> keys = rmkit::emu::keys_named(value());
                    arguments.keys.insert(arguments.keys.end(), keys.begin(), keys.end());
                } catch (const std::invalid_argument& error) {
                    wrong(error.what());
                }
            } else if (word == "--stdin") {
                arguments.stdin_path = value();
            } else if (word == "--log") {
                arguments.log_path = value();
            } else if (word == "--count") {
                arguments.count = true;
            } else if (word == "--symbols") {
                arguments.symbols = value();
            } else if (word == "--limit") {
                const std::string number = value();
                try {
                    arguments.limit = std::stoull(number);
                } catch (const std::exception&) {
                    wrong("--limit takes a number of instructions, not '" + number + "'");
                }
            } else if (word == "--expect-output") {
                arguments.expected_output = value();
            } else if (word == "--expect-status") {
                const std::string number = value();
                try {
                    arguments.expected_status = std::stoi(number);
                } catch (const std::exception&) {
                    wrong("--expect-status takes an exit status, not '" + number + "'");
                }
            } else {
                wrong("no option " + word);
            }
        } else if (!have_program) {
            arguments.program = word;
            have_program = true;
        } else {
            arguments.command_line += " " + word;
        }
    }
    if (!have_program) wrong("no program given");
    if (arguments.command_line.size() > rmkit::command_tail_max)
        wrong("a command line of more than 126 bytes, which DOS never passes");
    return arguments;
}

std::string file_bytes(const std::string& path) {
    if (path == "-") return {std::istreambuf_iterator<char>(std::cin.rdbuf()), {}};
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        fprintf(stderr, "rmkit-run: cannot read %s\n", path.c_str());
        exit(rmkit::emu::status_refused);
    }
    return {std::istreambuf_iterator<char>(in), {}};
}

void write_all(int descriptor, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = write(descriptor, bytes.data() + done, bytes.size() - done);
        if (written <= 0) return;
        done += static_cast<size_t>(written);
    }
}

void report_counts(const rmkit::emu::ComRun& run) {
    fprintf(stderr, "instructions: %llu\n", static_cast<unsigned long long>(run.instructions));
    if (run.functions.empty()) return;
    fprintf(stderr, "%12s %12s %8s %10s  %s\n", "with callees", "itself", "calls", "per call",
            "function");
    for (const rmkit::emu::FunctionCount& function : run.functions) {
        const double per_call =
            function.entries ? static_cast<double>(function.inclusive) / static_cast<double>(function.entries) : 0;
        fprintf(stderr, "%12llu %12llu %8llu %10.1f  %s\n",
                static_cast<unsigned long long>(function.inclusive),
                static_cast<unsigned long long>(function.instructions),
                static_cast<unsigned long long>(function.entries), per_call, function.name.c_str());
    }
}

// What a test run that was not as expected did instead, or nothing.
std::optional<std::string> difference(const Arguments& arguments, const rmkit::emu::ComRun& run) {
    if (!run.message.empty()) return run.message;
    if (arguments.expected_status && run.exit_status != *arguments.expected_status) {
        return "exit status " + std::to_string(rmkit::emu::exit_status_of(run)) + ", expected " +
               std::to_string(*arguments.expected_status);
    }
    if (arguments.expected_output) {
        const std::string expected = file_bytes(*arguments.expected_output);
        if (run.out != expected) {
            size_t at = 0;
            while (at < run.out.size() && at < expected.size() && run.out[at] == expected[at]) ++at;
            return "standard output (" + std::to_string(run.out.size()) + " bytes) differs from " +
                   *arguments.expected_output + " (" + std::to_string(expected.size()) +
                   " bytes) from byte " + std::to_string(at) + " on";
        }
    }
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    const Arguments arguments = parse(argc, argv);
    rmkit::sim::SimConfig config;
    config.command_line = arguments.command_line;
    rmkit::sim::SimPc pc{config};
    for (const rmkit::KeyCode key : arguments.keys) pc.type_when_waited(key);
    if (arguments.stdin_path) pc.redirected_input(file_bytes(*arguments.stdin_path));

    rmkit::emu::ComOptions options;
    if (arguments.limit) options.instruction_limit = *arguments.limit;
    if (arguments.count) {
        std::filesystem::path elf = arguments.program;
        elf.replace_extension(".elf");
        if (arguments.symbols) {
            options.symbols = *arguments.symbols;
        } else if (std::filesystem::exists(elf)) {
            options.symbols = elf;
        }
    }
    rmkit::emu::ComRun run;
    try {
        run = rmkit::emu::run_com(arguments.program, pc, options);
    } catch (const std::exception& error) {
        fprintf(stderr, "rmkit-run: %s\n", error.what());
        return rmkit::emu::status_refused;
    }
    write_all(STDOUT_FILENO, run.out);
    write_all(STDERR_FILENO, run.err);
    if (!run.message.empty())
        fprintf(stderr, "rmkit-run: %s: %s\n", arguments.program.c_str(), run.message.c_str());
    if (arguments.log_path) {
        std::ofstream log(*arguments.log_path);
        for (const rmkit::sim::Call& call : run.calls) log << rmkit::emu::call_text(call) << '\n';
        if (!log) fprintf(stderr, "rmkit-run: cannot write %s\n", arguments.log_path->c_str());
    }
    if (arguments.count) report_counts(run);
    if (arguments.expected_output || arguments.expected_status) {
        const std::optional<std::string> wrong_run = difference(arguments, run);
        if (!wrong_run) return 0;
        fprintf(stderr, "rmkit-run: %s: %s\n", arguments.program.c_str(), wrong_run->c_str());
        return 1;
    }
    return rmkit::emu::exit_status_of(run);
}
