#include "platform/emu/machine.h"

#include <setjmp.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "platform/emu/services.h"
#include "platform/pc_services.h"
#include <rmkit/platform/pc_map.h>
#include <rmkit/platform/sim/run_end.h>

namespace rmkit::emu::detail {

namespace {

constexpr uint32_t page_bytes = 0x1000;
constexpr uint32_t segment_bytes = 0x10000;
constexpr uint32_t megabyte = 0x100000;
// FFFF:FFFF reaches this far with the A20 line on, as the emulator has it.
constexpr uint32_t memory_end = megabyte + segment_bytes;
constexpr uint32_t bda_begin = linear_of(pc::bios_data_segment, 0);
constexpr uint32_t bda_end = bda_begin + 0x100;

constexpr uint16_t com_start = 0x100;            // where DOS loads the image
constexpr uint16_t psp_memory_end = 0x02;        // the segment past the program's memory
constexpr uint16_t psp_fcb1 = 0x5C;
constexpr uint16_t psp_fcb2 = 0x6C;
constexpr uint16_t first_segment_past_memory = 0xA000;
constexpr uint16_t start_sp = 0xFFFE;            // a zero word above it: RET reaches PSP:0000
constexpr uint32_t start_flags = pc::flags_interrupt_enable | pc::flags_reserved_one;

constexpr uint8_t opcode_int = 0xCD;
constexpr uint8_t opcode_cli = 0xFA;
constexpr uint8_t opcode_sti = 0xFB;
constexpr uint8_t opcode_pushf = 0x9C;
constexpr uint8_t opcode_popf = 0x9D;
constexpr uint32_t interrupt_flag = pc::flags_interrupt_enable;
constexpr uint32_t trap_flag = pc::flags_trap;
// Where a vector the program never set points: DOS's handlers, which the
// runner stands in for.
constexpr uint16_t dos_handler_segment = 0xF000;

constexpr uint32_t dos_handlers_begin = linear_of(dos_handler_segment, 0);
constexpr uint32_t dos_handlers_end = dos_handlers_begin + 4 * 256;

uint32_t dos_vector(uint8_t number) { return uint32_t{dos_handler_segment} << 16 | number * 4u; }

// DOS puts these back from the program segment prefix when a program ends.
bool restored_by_dos(uint8_t number) {
    return number >= pc::dos_first_restored_vector && number <= pc::dos_last_restored_vector;
}

bool is_prefix(uint8_t byte) {
    switch (byte) {
    case 0x26: case 0x2E: case 0x36: case 0x3E: case 0x64: case 0x65:
    case 0x66: case 0x67: case 0xF0: case 0xF2: case 0xF3:
        return true;
    default:
        return false;
    }
}

const char* exception_name(uint32_t vector) {
    switch (vector) {
    case 0: return "divide error";
    case 1: return "debug exception";
    case 3: return "breakpoint";
    case 4: return "overflow";
    case 5: return "bound range exceeded";
    case 6: return "invalid opcode";
    case 7: return "no coprocessor";
    case 8: return "double fault";
    case 12: return "stack fault";
    case 13: return "general protection fault";
    default: return "processor exception";
    }
}

Machine& machine_of(void* user_data) { return *static_cast<Machine*>(user_data); }

void code_hook(uc_engine*, uint64_t address, uint32_t, void* user_data) {
    machine_of(user_data).on_code(static_cast<uint32_t>(address));
}
void interrupt_hook(uc_engine*, uint32_t number, void* user_data) {
    machine_of(user_data).on_interrupt(number);
}
uint64_t page0_read(uc_engine*, uint64_t offset, unsigned size, void* user_data) {
    return machine_of(user_data).on_page0_read(offset, size);
}
void page0_write(uc_engine*, uint64_t offset, unsigned, uint64_t, void* user_data) {
    machine_of(user_data).on_page0_write(offset);
}
bool write_hook(uc_engine*, uc_mem_type, uint64_t address, int, int64_t, void* user_data) {
    machine_of(user_data).on_write_outside(address);
    return true;
}
uint32_t in_hook(uc_engine*, uint32_t port, int size, void* user_data) {
    return machine_of(user_data).on_port_in(port, size);
}
void out_hook(uc_engine*, uint32_t port, int size, uint32_t value, void* user_data) {
    machine_of(user_data).on_port_out(port, size, value);
}

// A SimPc service ends a run by throwing through the routine's frames; here
// the frames are the emulator's, so the throw stops at the hook.
template <typename Action>
auto guarded(Machine& machine, Action action) -> decltype(action()) {
    try {
        return action();
    } catch (const sim::detail::RunEnded&) {
        machine.end_from_pc();
    } catch (const std::exception& error) {
        machine.end_with(RunEnd::fault, Fault::exception,
                         std::string("the simulated PC failed: ") + error.what());
    }
    if constexpr (!std::is_void_v<decltype(action())>) return decltype(action()){};
}

}  // namespace

Machine::Machine(std::basic_string_view<uint8_t> image, sim::SimPc& pc, const ComOptions& options)
    : pc_(pc),
      options_(options),
      ram_(pc.memory().bytes()),
      psp_linear_(linear_of(options.psp_segment, 0)),
      image_begin_(psp_linear_ + com_start),
      image_end_(static_cast<uint32_t>(psp_linear_ + com_start + image.size())),
      current_(image_begin_) {
    if (image.empty() || image.size() > max_com_bytes)
        throw std::invalid_argument("a .COM image holds 1 to 65,280 bytes");
    if (psp_linear_ < page_bytes || psp_linear_ + segment_bytes > megabyte)
        throw std::invalid_argument("the program's segment must lie between 0100h and F000h");
    // Page 0 is the simulated PC's vector table and data area, read through
    // its services: a write allowed there would have nowhere to go.
    for (const WritableRange& range : options.writable)
        if (range.begin < page_bytes)
            throw std::invalid_argument("a writable range cannot start below 1000h (page 0)");
    if (!options.symbols.empty()) {
        functions_.emplace(options.symbols);
        counts_.resize(functions_->functions().size() + 1);
        for (size_t f = 0; f < functions_->functions().size(); ++f)
            counts_[f].name = functions_->functions()[f].name;
        counts_.back().name = "(outside any function)";
    }
    check(uc_open(UC_ARCH_X86, UC_MODE_16, &uc_), "open the 16-bit processor");
    // The destructor does not run for a constructor that throws.
    try {
        // Page 0 holds the vector table and the BIOS data area, answered by the
        // simulated PC at each access; the rest is the SimPc's own megabyte.
        check(uc_mmio_map(uc_, 0, page_bytes, page0_read, this, page0_write, this), "map page 0");
        check(uc_mem_map_ptr(uc_, page_bytes, megabyte - page_bytes, UC_PROT_ALL, ram_ + page_bytes),
              "map the megabyte");
        check(uc_mem_map(uc_, megabyte, memory_end - megabyte, UC_PROT_ALL), "map the high memory area");
        load(image);
        uc_hook hook;
        check(uc_hook_add(uc_, &hook, UC_HOOK_CODE, reinterpret_cast<void*>(code_hook), this, 1, 0),
              "hook instructions");
        check(uc_hook_add(uc_, &hook, UC_HOOK_INTR, reinterpret_cast<void*>(interrupt_hook), this, 1, 0),
              "hook interrupts");
        check(uc_hook_add(uc_, &hook, UC_HOOK_INSN, reinterpret_cast<void*>(in_hook), this, 1, 0,
                          UC_X86_INS_IN),
              "hook IN");
        check(uc_hook_add(uc_, &hook, UC_HOOK_INSN, reinterpret_cast<void*>(out_hook), this, 1, 0,
                          UC_X86_INS_OUT),
              "hook OUT");
        watch_writes_outside();
    } catch (...) {
        uc_close(uc_);
        throw;
    }
}

Machine::~Machine() {
    if (uc_ && !broken_) uc_close(uc_);
}

void Machine::check(uc_err result, const char* what) const {
    if (result != UC_ERR_OK)
        throw std::runtime_error(std::string("emulator: cannot ") + what + ": " + uc_strerror(result));
}

void Machine::load(std::basic_string_view<uint8_t> image) {
    // As DOS does, only the prefix and the image are written: the rest of
    // the segment holds what the memory held.
    uint8_t* psp = ram_ + psp_linear_;
    memset(psp, 0, com_start);
    psp[0] = opcode_int;
    psp[1] = 0x20;
    psp[psp_memory_end] = static_cast<uint8_t>(first_segment_past_memory);
    psp[psp_memory_end + 1] = static_cast<uint8_t>(first_segment_past_memory >> 8);
    // No file names in the first two arguments: empty FCBs.
    memset(psp + psp_fcb1 + 1, ' ', 11);
    memset(psp + psp_fcb2 + 1, ' ', 11);
    const std::string& line = pc_.config().command_line;
    const CommandTail tail = command_tail_of(reinterpret_cast<const uint8_t*>(line.data()), line.size());
    memcpy(psp + pc::psp_command_tail, &tail, sizeof tail);
    memcpy(psp + com_start, image.data(), image.size());
    psp[start_sp] = 0;
    psp[start_sp + 1] = 0;

    for (const int segment : {UC_X86_REG_CS, UC_X86_REG_DS, UC_X86_REG_ES, UC_X86_REG_SS})
        set_reg(segment, options_.psp_segment);
    set_reg(UC_X86_REG_SP, start_sp);
    uint32_t flags = start_flags;
    check(uc_reg_write(uc_, UC_X86_REG_EFLAGS, &flags), "set the flags");
}

// Writes outside the program's segment and the ranges it may write are
// watched; within them the processor writes at full speed.
void Machine::watch_writes_outside() {
    std::vector<WritableRange> allowed = options_.writable;
    allowed.push_back({psp_linear_, psp_linear_ + segment_bytes});
    std::sort(allowed.begin(), allowed.end(),
              [](const WritableRange& a, const WritableRange& b) { return a.begin < b.begin; });
    uint32_t from = page_bytes;
    auto watch = [&](uint32_t begin, uint32_t end) {
        if (begin >= end) return;
        uc_hook hook;
        check(uc_hook_add(uc_, &hook, UC_HOOK_MEM_WRITE, reinterpret_cast<void*>(write_hook), this,
                          uint64_t{begin}, uint64_t{end} - 1),
              "watch writes");
    };
    for (const WritableRange& range : allowed) {
        watch(from, std::min(range.begin, memory_end));
        from = std::max(from, std::min(range.end, memory_end));
    }
    watch(from, memory_end);
}

uint16_t Machine::reg(int id) const {
    uint16_t value = 0;
    uc_reg_read(uc_, id, &value);
    return value;
}

void Machine::set_reg(int id, uint16_t value) { uc_reg_write(uc_, id, &value); }

void Machine::set_flag(uint32_t mask, bool on) {
    uint32_t flags = 0;
    uc_reg_read(uc_, UC_X86_REG_EFLAGS, &flags);
    flags = on ? flags | mask : flags & ~mask;
    uc_reg_write(uc_, UC_X86_REG_EFLAGS, &flags);
}

uint8_t Machine::byte_at(uint16_t segment, uint16_t offset) const {
    uint8_t byte = 0;
    uc_mem_read(uc_, linear_of(segment, offset), &byte, 1);
    return byte;
}

// A word at offset FFFFh wraps to the segment's start, as on the processor.
uint16_t Machine::word_at(uint16_t segment, uint16_t offset) const {
    return static_cast<uint16_t>(byte_at(segment, offset) |
                                 byte_at(segment, static_cast<uint16_t>(offset + 1)) << 8);
}

void Machine::set_word_at(uint16_t segment, uint16_t offset, uint16_t word) {
    for (const uint16_t at : {offset, static_cast<uint16_t>(offset + 1)}) {
        const auto byte = static_cast<uint8_t>(at == offset ? word : word >> 8);
        uc_mem_write(uc_, linear_of(segment, at), &byte, 1);
    }
}

std::string Machine::where() const {
    const uint16_t cs = reg(UC_X86_REG_CS);
    char text[10];
    snprintf(text, sizeof text, "%04X:%04X", cs, (current_ - linear_of(cs, 0)) & 0xFFFF);
    return text;
}

void Machine::end_with(RunEnd end, Fault fault, std::string message) {
    if (!end_) {
        end_ = end;
        fault_ = fault;
        message_ = std::move(message);
    }
    uc_emu_stop(uc_);
}

void Machine::end_from_pc() {
    if (pc_.exit_status()) {
        const bool at_psp_start = current_ == psp_linear_;
        end_with(at_psp_start ? RunEnd::returned : RunEnd::terminated, Fault::none, "");
    } else if (pc_.now_ns() - pc_.config().start_ns > pc_.config().run_limit_ns) {
        end_with(RunEnd::past_limit, Fault::none,
                 "ran past its limit of virtual time at " + where());
    } else {
        end_with(RunEnd::stalled, Fault::none,
                 "waits at " + where() + " for input the script never gives");
    }
}

uint16_t Machine::resolve_handle(uint16_t handle) const {
    return handle < handles_.size() ? handles_[handle] : handle;
}

void Machine::duplicate_handle(uint16_t from, uint16_t to) {
    if (to < handles_.size()) handles_[to] = resolve_handle(from);
}

uint32_t Machine::vector(uint8_t number) const {
    return program_vectors_[number].value_or(dos_vector(number));
}

void Machine::set_vector(uint8_t number, uint32_t handler) {
    if (handler == dos_vector(number)) {
        program_vectors_[number].reset();
    } else {
        program_vectors_[number] = handler;
    }
}

// As the processor enters an interrupt handler: FLAGS, CS and the offset to
// return to pushed, interrupts and single steps off.
void Machine::enter_handler(uint32_t handler, uint16_t return_offset) {
    uint32_t flags = 0;
    uc_reg_read(uc_, UC_X86_REG_EFLAGS, &flags);
    const uint16_t cs = reg(UC_X86_REG_CS);
    const uint16_t ss = reg(UC_X86_REG_SS);
    auto sp = reg(UC_X86_REG_SP);
    for (const uint16_t word : {static_cast<uint16_t>(flags), cs, return_offset}) {
        sp = static_cast<uint16_t>(sp - 2);
        set_word_at(ss, sp, word);
    }
    set_reg(UC_X86_REG_SP, sp);
    flags &= ~(interrupt_flag | trap_flag);
    uc_reg_write(uc_, UC_X86_REG_EFLAGS, &flags);
    set_reg(UC_X86_REG_CS, static_cast<uint16_t>(handler >> 16));
    set_reg(UC_X86_REG_IP, static_cast<uint16_t>(handler));
}

void Machine::on_code(uint32_t address) {
    if (end_) {
        uc_emu_stop(uc_);
        return;
    }
    current_ = address;
    ++instructions_;
    pc_.clock().advance(options_.ns_per_instruction);
    if (functions_) count_function(address - psp_linear_);
    if (address >= dos_handlers_begin && address < dos_handlers_end && address % 4 == 0) {
        serve_as_dos_handler(static_cast<uint8_t>((address - dos_handlers_begin) / 4));
        return;
    }
    if ((address < image_begin_ || address >= image_end_) && address != psp_linear_) {
        end_with(RunEnd::fault, Fault::outside_image,
                 "execution outside the loaded image at " + where());
        return;
    }
    if (instructions_ > options_.instruction_limit) {
        end_with(RunEnd::past_limit, Fault::none, "ran past its limit of instructions at " + where());
        return;
    }
    if (pc_.now_ns() - pc_.config().start_ns > pc_.config().run_limit_ns) {
        end_with(RunEnd::past_limit, Fault::none, "ran past its limit of virtual time at " + where());
        return;
    }
    if (pc_.calls().size() > options_.call_limit) {
        end_with(RunEnd::past_limit, Fault::none,
                 "ran past its limit of " + std::to_string(options_.call_limit) + " calls at " + where());
        return;
    }
    if (pc_.output().size() > options_.output_limit) {
        end_with(RunEnd::past_limit, Fault::none,
                 "ran past its limit of " + std::to_string(options_.output_limit) +
                     " bytes of output at " + where());
        return;
    }
    interrupt_flag_instruction(address);
}

// The calls whose frames lie below `sp` have returned.
void Machine::close_frames(uint32_t sp) {
    while (!frames_.empty() && sp > frames_.back().sp) {
        const Frame& frame = frames_.back();
        counts_[frame.function].inclusive += instructions_ - 1 - frame.instructions_before;
        frames_.pop_back();
    }
}

void Machine::count_function(uint32_t offset) {
    if (offset >= segment_bytes) {
        ++counts_.back().instructions;
        return;
    }
    uint32_t sp = 0;
    uc_reg_read(uc_, UC_X86_REG_ESP, &sp);
    close_frames(sp);
    const uint32_t f = functions_->index_at(static_cast<uint16_t>(offset));
    FunctionCount& count = counts_[f];
    ++count.instructions;
    if (f < functions_->functions().size() && functions_->functions()[f].start == offset) {
        ++count.entries;
        frames_.push_back(Frame{f, sp, instructions_ - 1});
    }
}

// CLI, STI and a POPF that changes the interrupt flag are the SimPc's
// interrupts_off and interrupts_on; a PUSHF is its flags_word (the
// processor's own flags are pushed, as a real machine's are).
void Machine::interrupt_flag_instruction(uint32_t address) {
    const uint8_t* at = ram_ + address;
    for (int skipped = 0; skipped < 4 && is_prefix(*at); ++skipped) ++at;
    switch (*at) {
    case opcode_cli:
        guarded(*this, [&] { pc_.interrupts_off(); });
        break;
    case opcode_sti:
        guarded(*this, [&] { pc_.interrupts_on(); });
        break;
    case opcode_pushf:
        guarded(*this, [&] { pc_.flags_word(); });
        break;
    case opcode_popf: {
        uint32_t flags = 0;
        uc_reg_read(uc_, UC_X86_REG_EFLAGS, &flags);
        const uint16_t top = word_at(reg(UC_X86_REG_SS), reg(UC_X86_REG_SP));
        const bool was_on = (flags & interrupt_flag) != 0;
        const bool turns_on = (top & interrupt_flag) != 0;
        if (was_on != turns_on) {
            guarded(*this, [&] { turns_on ? pc_.interrupts_on() : pc_.interrupts_off(); });
        }
        break;
    }
    default:
        break;
    }
}

void Machine::on_interrupt(uint32_t number) {
    if (end_) {
        uc_emu_stop(uc_);
        return;
    }
    // An INT instruction leaves IP past itself; an exception at the
    // instruction that raised it.
    const uint8_t* at = ram_ + current_;
    const bool instruction = current_ + 2 <= megabyte && at[0] == opcode_int && at[1] == number;
    if (program_vectors_[number]) {
        const auto offset = static_cast<uint16_t>(current_ - linear_of(reg(UC_X86_REG_CS), 0));
        enter_handler(*program_vectors_[number], static_cast<uint16_t>(offset + (instruction ? 2 : 0)));
        return;
    }
    if (!instruction) {
        char text[80];
        snprintf(text, sizeof text, "%s (INT %02Xh) at ", exception_name(number), number);
        end_with(RunEnd::fault, Fault::exception, text + where());
        return;
    }
    guarded(*this, [&] { serve_interrupt(*this, static_cast<uint8_t>(number)); });
}

// A program that chains to the handler a vector held before it (a far jump
// to where a vector it never set points) reaches DOS's handler: the
// service, then the return to the INT's caller, as IRET but with the carry
// and zero flags the service gives.
void Machine::serve_as_dos_handler(uint8_t number) {
    guarded(*this, [&] { serve_interrupt(*this, number); });
    if (end_) return;
    const uint16_t ss = reg(UC_X86_REG_SS);
    const uint16_t sp = reg(UC_X86_REG_SP);
    auto stacked = [&](uint16_t at) { return word_at(ss, static_cast<uint16_t>(sp + at)); };
    uint32_t flags = 0;
    uc_reg_read(uc_, UC_X86_REG_EFLAGS, &flags);
    const uint32_t results = carry_flag | zero_flag;
    flags = (flags & results) | (stacked(4) & ~results);
    uc_reg_write(uc_, UC_X86_REG_EFLAGS, &flags);
    set_reg(UC_X86_REG_IP, stacked(0));
    set_reg(UC_X86_REG_CS, stacked(2));
    set_reg(UC_X86_REG_SP, static_cast<uint16_t>(sp + 6));
}

// DOS does not put a vector back when a program ends, so one that still
// points into the program's memory sends the next program's interrupt into
// memory no longer in use.
void Machine::check_vectors_left() {
    const uint32_t memory_end_of_program = linear_of(first_segment_past_memory, 0);
    for (unsigned number = 0; number < program_vectors_.size(); ++number) {
        const std::optional<uint32_t>& handler = program_vectors_[number];
        if (!handler || restored_by_dos(static_cast<uint8_t>(number))) continue;
        const uint32_t at = linear_of(static_cast<uint16_t>(*handler >> 16), *handler & 0xFFFF);
        if (at < psp_linear_ || at >= memory_end_of_program) continue;
        char text[96];
        snprintf(text, sizeof text, "INT %02Xh still points into the program (%04X:%04X) after it ended at ",
                 number, *handler >> 16, *handler & 0xFFFF);
        end_ = RunEnd::fault;
        fault_ = Fault::vector_left;
        message_ = text + where();
        return;
    }
}

uint64_t Machine::on_page0_read(uint64_t offset, unsigned size) {
    if (end_ || offset < bda_begin || offset + size > bda_end) return 0;
    const auto at = static_cast<uint16_t>(offset - bda_begin);
    return guarded(*this, [&]() -> uint64_t {
        switch (size) {
        case 1: return pc_.bda_byte(at);
        case 4: return pc_.bda_dword(at);
        default: {
            uint64_t value = 0;
            for (unsigned i = 0; i < size; ++i)
                value |= uint64_t{pc_.bda_byte(static_cast<uint16_t>(at + i))} << (8 * i);
            return value;
        }
        }
    });
}

void Machine::on_page0_write(uint64_t offset) {
    for (const WritableRange& range : options_.writable)
        if (offset >= range.begin && offset < range.end) return;
    on_write_outside(offset);
}

void Machine::on_write_outside(uint64_t address) {
    char text[96];
    snprintf(text, sizeof text, "write at %05llXh, outside the program's segment, at ",
             static_cast<unsigned long long>(address));
    end_with(RunEnd::fault, Fault::outside_segment, text + where());
}

uint32_t Machine::on_port_in(uint32_t port, int size) {
    if (end_) return 0;
    if (size != 1) {
        char text[80];
        snprintf(text, sizeof text, "IN of %d bytes from port %04Xh is not provided (at ", size, port);
        end_with(RunEnd::fault, Fault::unsupported, text + where() + ")");
        return 0;
    }
    return guarded(*this, [&]() -> uint32_t { return pc_.port_in(static_cast<uint16_t>(port)); });
}

void Machine::on_port_out(uint32_t port, int size, uint32_t value) {
    if (end_) return;
    if (size != 1) {
        char text[80];
        snprintf(text, sizeof text, "OUT of %d bytes to port %04Xh is not provided (at ", size, port);
        end_with(RunEnd::fault, Fault::unsupported, text + where() + ")");
        return;
    }
    guarded(*this, [&] { pc_.port_out(static_cast<uint16_t>(port), static_cast<uint8_t>(value)); });
}

namespace {

// Unicorn 2.0 aborts the process when it translates some invalid encodings
// (a far CALL or JMP through a register, FF /3 and FF /5 with a register
// operand) instead of raising INT 6. While a run is under way, that abort
// returns here; the emulator is left as it stands and never used again.
thread_local sigjmp_buf* translation_abort = nullptr;

void on_abort(int) {
    if (translation_abort) siglongjmp(*translation_abort, 1);
}

}  // namespace

uc_err Machine::start() {
    struct sigaction ours {};
    struct sigaction previous {};
    ours.sa_handler = on_abort;
    sigemptyset(&ours.sa_mask);
    sigaction(SIGABRT, &ours, &previous);
    sigjmp_buf target;
    uc_err result = UC_ERR_EXCEPTION;
    if (sigsetjmp(target, 1) == 0) {
        translation_abort = &target;
        result = uc_emu_start(uc_, image_begin_, memory_end + 1, 0, 0);
    } else {
        broken_ = true;
        if (!end_) {
            end_ = RunEnd::fault;
            fault_ = Fault::exception;
            message_ = "the emulator cannot translate the code at or after " + where();
        }
    }
    translation_abort = nullptr;
    sigaction(SIGABRT, &previous, nullptr);
    return result;
}

ComRun Machine::run() {
    const uc_err result = start();
    // The emulator reports an undefined opcode itself instead of raising INT 6.
    if (!end_ && result == UC_ERR_INSN_INVALID)
        end_with(RunEnd::fault, Fault::exception, "invalid opcode (INT 06h) at " + where());
    if (!end_) {
        end_with(RunEnd::fault, Fault::exception,
                 std::string("the processor stopped (") + uc_strerror(result) + ") at " + where());
    }
    if (end_ == RunEnd::terminated || end_ == RunEnd::returned) check_vectors_left();
    ComRun run;
    run.out = pc_.handle_output(stdout_handle);
    run.err = pc_.handle_output(stderr_handle);
    run.exit_status = pc_.exit_status();
    run.end = *end_;
    run.fault = fault_;
    run.message = message_;
    run.calls = pc_.calls();
    run.instructions = instructions_;
    if (functions_) {
        // Calls still under way when the program ended count to its end.
        ++instructions_;
        close_frames(UINT32_MAX);
        --instructions_;
        run.functions = counts_;
        std::stable_sort(run.functions.begin(), run.functions.end(),
                         [](const FunctionCount& a, const FunctionCount& b) {
                             return a.inclusive > b.inclusive;
                         });
        std::erase_if(run.functions, [](const FunctionCount& f) { return f.instructions == 0; });
    }
    return run;
}

}  // namespace rmkit::emu::detail

// Unicorn 2.0 does not free the bitmap it keeps for a page of translated
// code that the program writes to when the emulator closes; LeakSanitizer
// builds of this library are told that leak is none of theirs.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define RMKIT_EMU_LEAKS_CHECKED
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(RMKIT_EMU_LEAKS_CHECKED)
extern "C" const char* __lsan_default_suppressions() { return "leak:libunicorn.so\n"; }
#endif
