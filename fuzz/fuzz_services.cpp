// The DOS and BIOS services with any registers: each 13 bytes of input are
// one call (an interrupt chosen by the first byte, then AX, BX, CX, DX, SI
// and BP), made by a small .COM one after the other; a first byte that
// chooses none writes AX into the vector table at SI instead, as a program
// hooking a vector does. Every run must end, with a line when it did not end
// through DOS, and leave a whole screen.
#include <cstddef>
#include <cstdint>
#include <vector>

#include <rmkit/platform/emu/com_run.h>
#include <rmkit/platform/screen/page_text.h>
#include <rmkit/platform/sim/sim_pc.h>
#include "fuzz_check.h"

namespace {

using rmkit::fuzz::require;
using rmkit::emu::RunEnd;

constexpr uint8_t interrupts[] = {0x10, 0x11, 0x12, 0x16, 0x1A, 0x21, 0x23, 0x28, 0x29, 0x2F, 0x60};
// xor di,di; mov es,di; and si,03FFh; mov es:[si],ax
constexpr uint8_t vector_table_write[] = {0x31, 0xFF, 0x8E, 0xC7, 0x81, 0xE6, 0xFF, 0x03, 0x26, 0x89, 0x04};
constexpr size_t call_bytes = 13;
constexpr size_t max_calls = 64;
constexpr uint8_t mov_word[] = {0xB8, 0xBB, 0xB9, 0xBA, 0xBE, 0xBD};   // AX BX CX DX SI BP

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const size_t calls = size / call_bytes;
    if (calls == 0 || calls > max_calls) return 0;
    std::vector<uint8_t> image;
    for (size_t call = 0; call < calls; ++call) {
        const uint8_t* in = data + call * call_bytes;
        for (size_t reg = 0; reg < std::size(mov_word); ++reg) {
            image.push_back(mov_word[reg]);
            image.push_back(in[1 + 2 * reg]);
            image.push_back(in[2 + 2 * reg]);
        }
        const size_t choice = in[0] % (std::size(interrupts) + 1);
        if (choice == std::size(interrupts)) {
            image.insert(image.end(), std::begin(vector_table_write), std::end(vector_table_write));
        } else {
            image.push_back(0xCD);
            image.push_back(interrupts[choice]);
        }
    }
    constexpr uint8_t end_through_dos[] = {0xB8, 0x00, 0x4C, 0xCD, 0x21};   // mov ax,4C00h; int 21h
    image.insert(image.end(), std::begin(end_through_dos), std::end(end_through_dos));

    rmkit::sim::SimConfig config;
    config.run_limit_ns = 100 * rmkit::sim::ns_per_ms;
    rmkit::sim::SimPc pc{config};
    pc.console_input("typed");
    for (int key = 0; key < 4; ++key) pc.type_when_waited(rmkit::KeyCode::of(0x1E, 'a'));
    pc.type_when_waited(rmkit::KeyCode::of(0x2E, 0x03));   // Ctrl-C: a break at DOS's console input
    rmkit::emu::ComOptions options;
    options.instruction_limit = 10'000;
    const rmkit::emu::ComRun run = rmkit::emu::run_com_image({image.data(), image.size()}, pc, options);
    const bool through_dos = run.end == RunEnd::terminated || run.end == RunEnd::returned;
    require(through_dos == run.exit_status.has_value(), "an exit status exactly when DOS ended the run");
    require(through_dos == run.message.empty(), "a line for every run DOS did not end");
    const std::string page = rmkit::screen::page_text(run.screen);
    size_t lines = 0;
    for (const char byte : page) lines += byte == '\n';
    require(lines == run.screen.rows(), "one line for each row of the screen");
    return 0;
}
