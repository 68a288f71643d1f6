// The 16-bit processor a .COM runs on (Unicorn, real mode) wired to a
// simulated PC: its megabyte is the simulated PC's memory, page 0 answers
// through the simulated PC, and every INT, IN, OUT and interrupt-flag
// instruction reaches the services. This is the engine alone; each hook
// does one job and hands it to the room that knows it.
#pragma once

#include <stdint.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <unicorn/unicorn.h>

#include <rmkit/platform/emu/com_run.h>

#include "platform/emu/debug_info.h"
#include "platform/emu/debugger.h"
#include "platform/emu/dos_state.h"
#include "platform/emu/guest.h"
#include "platform/emu/guest_memory.h"
#include "platform/emu/page_zero.h"
#include "platform/emu/profiler.h"
#include "platform/emu/registers.h"
#include "platform/emu/run_state.h"
#include "platform/emu/video_memory.h"

namespace rmkit::emu::detail {

class Machine final : public Registers {
public:
    Machine(std::basic_string_view<uint8_t> image, sim::SimPc& pc, const ComOptions& options);
    ~Machine();
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    ComRun run();

    // --- Registers ---
    uint16_t get(Reg reg) const override;
    void set(Reg reg, uint16_t value) override;
    uint32_t flags() const override;
    void set_flags(uint32_t flags) override;
    uint32_t stack_pointer() const override;

    // --- for the hooks ---
    Guest& guest() { return guest_; }
    RunState& run_state() { return run_; }
    PageZero& page_zero() { return page_zero_; }
    VideoMemory& video_memory() { return video_memory_; }
    Profiler& profiler() { return *profiler_; }
    const ComOptions& options() const { return options_; }
    uint32_t image_begin() const { return image_begin_; }
    Debugger& debugger() { return *options_.debugger; }
    uint16_t stack_bottom() const { return stack_bottom_; }
    // Whether the stack pointer has been at or above the stack's bottom, so
    // that the program's own stack is in use: DOS's lies below it when DOS
    // gave the program less memory than its segment.
    bool on_own_stack() const { return on_own_stack_; }
    void note_own_stack() { on_own_stack_ = true; }
    // Another block of code translated: past a bound, the engine stops so
    // that a fresh one can take the run on.
    void translated();
    // A hook moved CS:IP: the engine would finish the block it is in first,
    // so it stops and starts again from there.
    void jumped();

private:
    void check(uc_err result, const char* what) const;
    void open_engine();
    void renew_engine();
    uc_err resume();
    void add_hooks();
    void add_code_hook(void (*hook)(uc_engine*, uint64_t, uint32_t, void*), LinearRange range);
    void read_elf(std::basic_string_view<uint8_t> image);
    std::string source_place() const;

    sim::SimPc& pc_;
    const ComOptions& options_;
    uc_engine* uc_ = nullptr;
    uint32_t psp_linear_;
    uint32_t image_begin_;
    uint32_t image_end_;
    bool broken_ = false;   // the engine aborted; it is not closed
    bool on_own_stack_ = false;
    uint32_t translations_ = 0;   // blocks translated since the engine was opened
    bool renewal_due_ = false;
    bool jumped_ = false;
    RunState run_;
    uint16_t end_segment_;   // the segment past the program's memory
    DosState dos_;
    PageZero page_zero_;
    VideoMemory video_memory_;
    GuestMemory memory_;
    Guest guest_;
    std::optional<Profiler> profiler_;
    std::shared_ptr<const DebugInfo> debug_info_;
    uint16_t stack_bottom_ = 0;   // 0: the stack is not checked
};

}  // namespace rmkit::emu::detail
