/*
 * Puts a feeder, a key file and the program on a DOS drive, runs them in one DOSBox session and
 * turns the files left there into a TypedRun. The feeder's command comes first, since it must be
 * resident before the program waits for a key.
 */
#include "dos/typed_run.h"

#include "dos/dosbox_run.h"

namespace rmkit::dostest {

namespace {
// A bound on a run that waits for a key it is never given; a run that
// gets its keys ends in about a second.
constexpr milliseconds end_limit{60'000};
constexpr char feeder[] = "KEYFEED.COM";
constexpr char keys_file[] = "KEYS.BIN";
constexpr char feeder_status[] = "FEEDST.TXT";

// Leaves output empty and status unset, so a caller has to look at problem first.
TypedRun failed(std::string problem) {
    TypedRun run;
    run.problem = std::move(problem);
    return run;
}

std::string key_bytes(const std::vector<KeyCode>& keys) {
    // Two bytes a key, low byte first: 0x1C0D is stored as 0D 1C.
    std::string bytes;
    for (const KeyCode key : keys) {
        bytes += static_cast<char>(key.value & 0xFF);
        bytes += static_cast<char>(key.value >> 8);
    }
    return bytes;
}
}  // namespace

TypedRun run_typed(const TypedProgram& program, const std::vector<KeyCode>& keys) {
    if (keys.size() > max_typed_keys) return failed("more keys than KEYFEED.COM holds");
    DosDrive drive;
    drive.copy_program(feeder);
    drive.put(keys_file, key_bytes(keys));
    drive.copy_image(program.image);
    for (const auto& [name, bytes] : program.files) drive.put(name, bytes);
    std::vector<std::string> commands = commands_keeping_status_only(drive, feeder, feeder_status);
    for (std::string& command :
         commands_keeping_status(drive, program.image.filename().string() + program.after_name))
        commands.push_back(std::move(command));
    ChildProcess dosbox{dosbox_command(drive.write_config(commands)), dosbox_options(drive)};
    const bool ended = dosbox.wait_for(end_limit);
    // Checked from the earliest cause on: without the feeder the program would also time out, and
    // that message would mislead. A missing status counts as a failure too, as an empty optional
    // differs from 0.
    if (read_status(drive, feeder_status) != 0) return failed("KEYFEED.COM did not stay resident");
    if (!drive.has(started_file)) return failed("DOSBox did not start the program");
    if (!ended) return failed("the program did not end: it waits for a key it was not given");
    return TypedRun{"", drive.read(out_file), read_status(drive)};
}

TypedRun run_typed(const std::string& program, const std::vector<KeyCode>& keys) {
    return run_typed(TypedProgram{dos_program_dir() / program, "", {}}, keys);
}

}  // namespace rmkit::dostest
