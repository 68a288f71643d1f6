// A gdb remote stub for a .COM program on the emulator: it stops the
// program before its first instruction and serves gdb's packets at each
// stop (registers in the i386 layout, memory by the program's offsets,
// breakpoints, single steps, watchpoints, Ctrl-C, kill and detach), and
// tells gdb how the run ended.
#pragma once

#include <stdint.h>

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/emu/debugger.h"
#include "platform/emu/gdb/remote_link.h"

namespace rmkit::emu::gdb {

// gdb's addresses: below 10000h an offset in the program's segment (the
// ELF's addresses); from linear_window on, linear address (gdb address -
// linear_window), so that x/16xb 0x10b8000 reads text video memory;
// page 0 is neither read nor written.
inline constexpr uint32_t linear_window = 0x1000000;

class GdbStub final : public detail::Debugger {
public:
    explicit GdbStub(RemoteLink& link) : link_(link) {}

    void attach(uc_engine* engine, detail::Guest& guest) override;
    void before_instruction() override;
    void fault(detail::StopSignal signal) override;
    void ended(const ComRun& run) override;

    // Called by the memory hooks.
    void on_access(bool write, uint32_t linear, int size);

private:
    enum class WatchKind : uint8_t { write = 2, read = 3, access = 4 };
    struct Watch {
        WatchKind kind;
        uint32_t begin;   // linear
        uint32_t length;
    };

    void stop(detail::StopSignal signal, std::string_view reason = "");
    // Serves packets until gdb resumes the program; false when it ends it.
    void serve();
    std::string answer(const std::string& packet);
    std::string registers() const;
    std::string reg(unsigned number) const;
    bool set_reg(unsigned number, std::string_view hex);
    std::string read_memory(uint32_t address, uint32_t length) const;
    bool write_memory(uint32_t address, std::string_view hex);
    std::string point(const std::string& packet, bool insert);
    std::string features(std::string_view annex_range) const;
    std::optional<uint32_t> linear(uint32_t address, uint32_t length) const;
    uint32_t offset_of(uint32_t linear) const;
    void kill();

    RemoteLink& link_;
    uc_engine* engine_ = nullptr;
    detail::Guest* guest_ = nullptr;
    uint32_t segment_linear_ = 0;
    bool started_ = false;
    bool stepping_ = false;
    bool resumed_ = false;
    bool detached_ = false;
    bool killed_ = false;
    std::string last_stop_ = "S05";
    std::optional<std::string> watch_hit_;
    std::optional<detail::StopSignal> fault_;   // the last, unless an instruction ran since
    std::set<uint32_t> breakpoints_;   // linear
    std::vector<Watch> watches_;
    uint32_t since_poll_ = 0;
};

}  // namespace rmkit::emu::gdb
