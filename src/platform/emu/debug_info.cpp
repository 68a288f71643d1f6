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

// " at divzero.cpp:8", or "" without a file.
std::string at_line(const char* file, int number) {
    if (!file) return "";
    return " at " + std::filesystem::path(file).filename().string() + ":" + std::to_string(number);
}

// The name of the function a scope is, or an inlined copy of: its
// declaration's, through the abstract origin of an inlined one.
std::string scope_name(Dwarf_Die* scope) {
    Dwarf_Attribute attribute;
    if (dwarf_attr_integrate(scope, DW_AT_linkage_name, &attribute))
        if (const char* linkage = dwarf_formstring(&attribute)) return demangled(linkage);
    if (dwarf_attr_integrate(scope, DW_AT_name, &attribute))
        if (const char* name = dwarf_formstring(&attribute)) return name;
    return "";
}

// " at start.cpp:42", where an inlined copy's code was called from.
std::string call_site(Dwarf_Die* cu, Dwarf_Die* inlined) {
    Dwarf_Attribute attribute;
    Dwarf_Word file = 0;
    Dwarf_Word line = 0;
    if (!dwarf_attr(inlined, DW_AT_call_file, &attribute) || dwarf_formudata(&attribute, &file) != 0 ||
        !dwarf_attr(inlined, DW_AT_call_line, &attribute) || dwarf_formudata(&attribute, &line) != 0)
        return "";
    Dwarf_Files* files = nullptr;
    size_t count = 0;
    if (dwarf_getsrcfiles(cu, &files, &count) != 0 || file >= count) return "";
    return at_line(dwarf_filesrc(files, file, nullptr, nullptr), static_cast<int>(line));
}

// The copies of functions inlined at `pc` below `die`, outermost first.
// (libdw's dwarf_getscopes gives up on the link-time optimisation's units,
// whose inlined copies take their names from the units compiled before.)
void inlined_at(Dwarf_Die* die, Dwarf_Addr pc, std::vector<Dwarf_Die>& copies) {
    Dwarf_Die child;
    if (dwarf_child(die, &child) != 0) return;
    do {
        const int tag = dwarf_tag(&child);
        if (tag != DW_TAG_subprogram && tag != DW_TAG_inlined_subroutine && tag != DW_TAG_lexical_block)
            continue;
        if (dwarf_haspc(&child, pc) <= 0) continue;
        if (tag == DW_TAG_inlined_subroutine) copies.push_back(child);
        inlined_at(&child, pc, copies);
        return;
    } while (dwarf_siblingof(&child, &child) == 0);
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

    // Where the instruction at `offset` stands, innermost first: one
    // "dos_program() at divzero.cpp:8" for each copy of a function the
    // compiler inlined there, each at the line it runs, and last the
    // function of the symbol, at the line its inlined callee was called
    // from. "dos_program()" alone without line information; nothing
    // outside every function.
    std::vector<std::string> places(uint32_t offset) const {
        GElf_Off into = 0;
        GElf_Sym symbol;
        const char* name = dwfl_module_addrinfo(module_, offset, &into, &symbol, nullptr, nullptr, nullptr);
        if (!name) return {};
        std::string line_here;
        if (Dwfl_Line* line = dwfl_module_getsrc(module_, offset)) {
            int number = 0;
            const char* file = dwfl_lineinfo(line, nullptr, &number, nullptr, nullptr, nullptr);
            line_here = at_line(file, number);
        }
        std::vector<std::string> texts;
        Dwarf_Addr bias = 0;
        Dwarf_Die* cu = dwfl_module_addrdie(module_, offset, &bias);
        std::vector<Dwarf_Die> copies;
        if (cu) inlined_at(cu, offset - bias, copies);
        // A copy whose source was built without debug information has no
        // name: its line goes with the function it was inlined into.
        for (auto copy = copies.rbegin(); copy != copies.rend(); ++copy) {
            const std::string inlined = scope_name(&*copy);
            if (inlined.empty()) continue;
            texts.push_back(inlined + line_here);
            line_here = call_site(cu, &*copy);
        }
        texts.push_back(demangled(name) + line_here);
        return texts;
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
    const std::vector<std::string> here = info.places(pcs.front());
    if (here.empty()) return text;
    text = " in " + here.front();
    for (size_t i = 1; i < here.size(); ++i) text += "\n  called from " + here[i];
    for (size_t i = 1; i < pcs.size();) {
        const std::vector<std::string> callers = info.places(pcs[i]);
        if (callers.empty()) break;
        size_t same = 1;
        while (i + same < pcs.size() && pcs[i + same] == pcs[i]) ++same;
        for (size_t j = 0; j < callers.size(); ++j) {
            text += "\n  called from " + callers[j];
            if (j == 0 && same > 1) text += " (" + std::to_string(same) + " times)";
        }
        i += same;
    }
    return text;
}

}  // namespace rmkit::emu::detail
