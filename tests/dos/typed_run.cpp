#include "dos/typed_run.h"

#include <thread>

#include "dos/dosbox_run.h"
#include "dos/x_display.h"

namespace rmkit::dostest {

namespace {
constexpr milliseconds start_limit{30'000};
constexpr milliseconds window_limit{15'000};
constexpr milliseconds end_limit{15'000};
// Programs may drop keys typed while they are busy (the pager drops those
// typed while a screen is written), so each key waits until the program
// surely waits again.
constexpr milliseconds settle_time{1'000};
constexpr milliseconds between_keys{600};
// On a very slow machine a key can be dropped all the same, and the program
// then waits on: the last key is typed again, as a person would, a bounded
// number of times. Callers check the output and status in full either way.
constexpr int last_key_retries = 3;

TypedRun failed(const char* problem) {
    TypedRun run;
    run.problem = problem;
    return run;
}
}  // namespace

TypedRun run_typed(const TypedProgram& program, const std::vector<std::string>& keys) {
    XDisplay display;
    if (display.name().empty()) return failed("Xvfb did not start");
    DosDrive drive;
    drive.copy_image(program.image);
    for (const auto& [name, bytes] : program.files) drive.put(name, bytes);
    const auto config = drive.write_config(
        commands_keeping_status(drive, program.image.filename().string() + program.after_name));
    ChildProcess dosbox{dosbox_command(config), dosbox_options(drive, display.name())};
    wait_until([&] { return drive.has(started_file) || dosbox.wait_for(milliseconds{0}); }, start_limit);
    if (!drive.has(started_file)) return failed("DOSBox did not start");
    const auto window = find_window(display.name(), "dosbox", window_limit);
    if (!window) return failed("no DOSBox window");
    std::this_thread::sleep_for(settle_time);
    for (size_t i = 0; i + 1 < keys.size(); ++i) {
        press_key(display.name(), *window, keys[i]);
        std::this_thread::sleep_for(between_keys);
    }
    bool ended = false;
    for (int press = 0; press <= last_key_retries && !ended && !keys.empty(); ++press) {
        press_key(display.name(), *window, keys.back());
        ended = dosbox.wait_for(end_limit);
    }
    if (!ended) return failed("the program did not end");
    return TypedRun{"", drive.read(out_file), read_status(drive)};
}

TypedRun run_typed(const std::string& program, const std::vector<std::string>& keys) {
    return run_typed(TypedProgram{dos_program_dir() / program, "", {}}, keys);
}

}  // namespace rmkit::dostest
