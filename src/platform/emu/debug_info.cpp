#include "platform/emu/debug_info.h"

#include <rmkit/platform/emu/function_table.h>

#include <dwarf.h>
#include <elfutils/libdwfl.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace rmkit::emu::detail {

namespace {

// Deeper calls than these are left out of a fault's lines.
constexpr size_t most_frames = 16384;
// The unwinder's one thread: the program.
constexpr pid_t program_thread = 1;

// What the unwinder's callbacks read while one backtrace is taken.
struct Unwinding {
    const UnwindRegisters* regs = nullptr;
    const SegmentReader* read = nullptr;
};

pid_t next_thread(Dwfl*, void* unwinding, void** thread_arg) {
    if (*thread_arg) return 0;
    *thread_arg = unwinding;
    return program_thread;
}

bool memory_read(Dwfl*, Dwarf_Addr address, Dwarf_Word* result, void* unwinding) {
    const auto& state = *static_cast<const Unwinding*>(unwinding);
    if (address > UINT32_MAX) return false;
    const std::optional<uint32_t> word = (*state.read)(static_cast<uint32_t>(address));
    if (!word) return false;
    *result = *word;
    return true;
}

// i386 DWARF numbers the registers eax ecx edx ebx esp ebp esi edi from 0.
bool initial_registers(Dwfl_Thread* thread, void* unwinding) {
    const UnwindRegisters& regs = *static_cast<const Unwinding*>(unwinding)->regs;
    const Dwarf_Word words[] = {regs.eax, regs.ecx, regs.edx, regs.ebx,
                                regs.esp, regs.ebp, regs.esi, regs.edi};
    if (!dwfl_thread_state_registers(thread, 0, std::size(words), words)) return false;
    dwfl_thread_state_register_pc(thread, regs.eip);
    return true;
}

int take_frame(Dwfl_Frame* frame, void* arg) {
    auto& pcs = *static_cast<std::vector<uint32_t>*>(arg);
    Dwarf_Addr pc = 0;
    bool activation = false;
    if (!dwfl_frame_pc(frame, &pc, &activation) || pc > UINT32_MAX || (!activation && pc == 0))
        return DWARF_CB_ABORT;
    // A return address lies past its call: the call holds the byte before.
    pcs.push_back(static_cast<uint32_t>(activation ? pc : pc - 1));
    return pcs.size() < most_frames ? DWARF_CB_OK : DWARF_CB_ABORT;
}

const Dwfl_Callbacks offline_callbacks = {nullptr, dwfl_standard_find_debuginfo,
                                          dwfl_offline_section_address, nullptr};
const Dwfl_Thread_Callbacks thread_callbacks = {next_thread,        nullptr, memory_read,
                                                initial_registers, nullptr, nullptr};

}  // namespace

class DebugInfo {
public:
    explicit DebugInfo(const std::filesystem::path& elf) : dwfl_(dwfl_begin(&offline_callbacks)) {
        if (!dwfl_) throw std::runtime_error(std::string("libdw: ") + dwfl_errmsg(-1));
        module_ = dwfl_report_offline(dwfl_, "", elf.c_str(), -1);
        dwfl_report_end(dwfl_, nullptr, nullptr);
        if (!module_) {
            const std::string why = dwfl_errmsg(-1);
            dwfl_end(dwfl_);
            throw std::runtime_error(elf.string() + ": " + why);
        }
        // Without it (an image the unwinder knows no machine of) only the
        // instruction running is named.
        attached_ = dwfl_attach_state(dwfl_, nullptr, program_thread, &thread_callbacks, &unwinding_);
    }
    ~DebugInfo() { dwfl_end(dwfl_); }
    DebugInfo(const DebugInfo&) = delete;
    DebugInfo& operator=(const DebugInfo&) = delete;

    // "dos_program() at divzero.cpp:8", "dos_program()", or "".
    std::string place(uint32_t offset) const {
        GElf_Off into = 0;
        GElf_Sym symbol;
        const char* name = dwfl_module_addrinfo(module_, offset, &into, &symbol, nullptr, nullptr, nullptr);
        if (!name) return "";
        std::string text = demangled(name);
        if (Dwfl_Line* line = dwfl_module_getsrc(module_, offset)) {
            int number = 0;
            if (const char* file = dwfl_lineinfo(line, nullptr, &number, nullptr, nullptr, nullptr))
                text += " at " + std::filesystem::path(file).filename().string() + ":" + std::to_string(number);
        }
        return text;
    }

    // The offsets of the instruction running and of each call under way,
    // innermost first.
    std::vector<uint32_t> frames(const UnwindRegisters& regs, const SegmentReader& read) const {
        std::vector<uint32_t> pcs;
        if (!attached_) return {regs.eip};
        unwinding_ = {&regs, &read};
        dwfl_getthread_frames(dwfl_, program_thread, take_frame, &pcs);
        unwinding_ = {};
        if (pcs.empty()) pcs.push_back(regs.eip);
        return pcs;
    }

private:
    Dwfl* dwfl_;
    Dwfl_Module* module_ = nullptr;
    bool attached_ = false;
    mutable Unwinding unwinding_;
};

std::shared_ptr<const DebugInfo> open_debug_info(const std::filesystem::path& elf) {
    return std::make_shared<const DebugInfo>(elf);
}

std::string source_place(const DebugInfo& info, const UnwindRegisters& regs, const SegmentReader& read) {
    const std::vector<uint32_t> pcs = info.frames(regs, read);
    std::string text;
    const std::string here = info.place(pcs.front());
    if (!here.empty()) text = " in " + here;
    for (size_t i = 1; i < pcs.size();) {
        const std::string caller = info.place(pcs[i]);
        if (caller.empty()) break;
        size_t same = 1;
        while (i + same < pcs.size() && pcs[i + same] == pcs[i]) ++same;
        text += "\n  called from " + caller;
        if (same > 1) text += " (" + std::to_string(same) + " times)";
        i += same;
    }
    return text;
}

}  // namespace rmkit::emu::detail
