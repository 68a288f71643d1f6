/*
 * Runs a .COM image on a Unicorn engine wired to the simulated PC. The constructor checks the
 * layout, opens the engine with its memory maps and hooks, and loads the program; run then drives
 * resume and turns the way it stopped into a ComRun. While the engine runs, control comes back
 * through the hooks, which find the Machine in their user data, share its RunState and hand the
 * work to the services. A hook that needs a jump or a new engine sets a flag and stops the engine;
 * resume acts on the flag once uc_emu_start has returned.
 */
#include "platform/emu/machine.h"

#include <string.h>

#include <stdexcept>
#include <string>
#include <utility>

#include <rmkit/platform/pc_map.h>

#include "platform/emu/contained_run.h"
#include "platform/dos/stack_mark.h"
#include "platform/emu/interrupts.h"
#include "platform/emu/limits.h"
#include "platform/emu/processor_services.h"
#include "platform/emu/program_loader.h"
#include "platform/emu/services/services.h"
#include "platform/emu/translation_abort.h"

namespace rmkit::emu::detail {

namespace {

constexpr uint32_t start_flags = pc::flags_interrupt_enable | pc::flags_reserved_one;
// The engine keeps every block it translates, and code that writes itself
// is translated again at each write; its own flush of them touches the
// whole of its gigabyte of code buffer. Past this many (about 10 MB of
// them) the engine is opened afresh instead, with the registers it had.
constexpr uint32_t translations_kept = 16384;

// Indexed by the value of Reg, so the order must be that of its enumerators. The assertion below
// checks only the count: two entries swapped would still compile.
constexpr int unicorn_register[] = {
    UC_X86_REG_AX, UC_X86_REG_BX, UC_X86_REG_CX, UC_X86_REG_DX, UC_X86_REG_SI,
    UC_X86_REG_DI, UC_X86_REG_BP, UC_X86_REG_SP, UC_X86_REG_CS, UC_X86_REG_DS,
    UC_X86_REG_ES, UC_X86_REG_SS, UC_X86_REG_IP,
};
static_assert(std::size(unicorn_register) == static_cast<size_t>(Reg::ip) + 1);

// The user data is the Machine that add_hooks and open_engine registered, so the cast holds for
// the hooks and the memory callbacks alike.
Machine& machine_of(void* user_data) { return *static_cast<Machine*>(user_data); }

// The hooks, each of one job, in the order the engine calls them.

// Every instruction: counted, its virtual time taken.
void step(uc_engine* uc, uint64_t address, uint32_t, void* user_data) {
    Machine& machine = machine_of(user_data);
    RunState& run = machine.run_state();
    // Hooks may still be called after the run has ended, so they test for it first; this one asks
    // the engine to stop again.
    if (run.ended()) {
        uc_emu_stop(uc);
        return;
    }
    // The address is noted and the clock advanced before the later hooks run, so that a fault or a
    // limit names this instruction and sees its time.
    run.at(static_cast<uint32_t>(address));
    machine.guest().pc.clock().advance(machine.options().ns_per_instruction);
}

void before_instruction(uc_engine*, uint64_t, uint32_t, void* user_data) {
    Machine& machine = machine_of(user_data);
    if (!machine.run_state().ended()) machine.debugger().before_instruction();
}

// The program's own stack only: a handler of its own may switch to another
// segment's.
void check_stack(uc_engine*, uint64_t, uint32_t, void* user_data) {
    Machine& machine = machine_of(user_data);
    RunState& run = machine.run_state();
    if (run.ended() || machine.get(Reg::ss) != machine.options().psp_segment) return;
    // An overflow is reported only once the stack pointer has been at or above the bottom. With a
    // bottom of 8000h, 9000h marks the stack as in use and a later 7FFEh faults; a program that
    // starts below the bottom is left alone until it sets up its stack.
    if (machine.stack_pointer() >= machine.stack_bottom()) {
        machine.note_own_stack();
    } else if (machine.on_own_stack()) {
        run.fault_at(Fault::stack_overflow, "stack overflow at " + run.where(), StopSignal::segmentation);
    }
}

void count_function(uc_engine*, uint64_t address, uint32_t, void* user_data) {
    Machine& machine = machine_of(user_data);
    // The address is made an offset from the program's prefix, the form in which a .COM's code
    // addresses itself.
    machine.profiler().count(static_cast<uint32_t>(address) - machine.run_state().psp_linear(),
                             machine.stack_pointer(), machine.run_state().instructions());
}

void check_limits(uc_engine*, uint64_t, uint32_t, void* user_data) {
    Machine& machine = machine_of(user_data);
    RunState& run = machine.run_state();
    if (run.ended()) return;
    if (std::optional<std::string> passed =
            limit_passed(run, machine.guest().dos, machine.guest().pc, machine.options()))
        run.end_with(RunEnd::past_limit, Fault::none, *passed + " at " + run.where());
}

void outside_image(uc_engine*, uint64_t, uint32_t, void* user_data) {
    RunState& run = machine_of(user_data).run_state();
    if (run.ended()) return;
    run.end_with(RunEnd::fault, Fault::outside_image, "execution outside the program's segment at " + run.where());
}

// Only the first byte of each of DOS's handlers is one.
void reach_dos_handler(uc_engine* uc, uint64_t address, uint32_t size, void* user_data) {
    Machine& machine = machine_of(user_data);
    if (machine.run_state().ended()) return;
    // An address inside the handlers' segment that is not the start of a handler counts as
    // execution outside the program. After the service the engine must restart, since CS:IP has
    // moved to the INT's caller.
    if (const std::optional<uint8_t> number = dos_handler_at(static_cast<uint32_t>(address))) {
        serve_as_dos_handler(machine.guest(), *number);
        machine.jumped();
    } else {
        outside_image(uc, address, size, user_data);
    }
}

void flag_instruction(uc_engine*, uint64_t address, uint32_t, void* user_data) {
    Machine& machine = machine_of(user_data);
    if (machine.run_state().ended()) return;
    interrupt_flag_instruction(machine.guest(), static_cast<uint32_t>(address));
}

void interrupt(uc_engine* uc, uint32_t number, void* user_data) {
    Machine& machine = machine_of(user_data);
    if (machine.run_state().ended()) {
        uc_emu_stop(uc);
        return;
    }
    deliver_interrupt(machine.guest(), static_cast<uint8_t>(number));
}

// Where the run stands, for its parent process should this one crash.
void show_progress(uc_engine*, uint64_t address, uint32_t, void* user_data) {
    // The pointer is not tested here because add_hooks adds this hook only when there is a
    // progress record to fill.
    Progress& progress = *shown_progress();
    progress.cs = machine_of(user_data).get(Reg::cs);
    progress.linear = static_cast<uint32_t>(address);
}

void block_translated(uc_engine*, uc_tb*, uc_tb*, void* user_data) { machine_of(user_data).translated(); }

// Unicorn passes an offset into the mapped region. This region starts at address 0, so the offset
// is also the linear address; for video memory below it counts from the start of the text buffer.
uint64_t page_zero_read(uc_engine*, uint64_t offset, unsigned size, void* user_data) {
    return machine_of(user_data).page_zero().read(static_cast<uint32_t>(offset), size);
}

uint64_t video_read(uc_engine*, uint64_t offset, unsigned size, void* user_data) {
    return machine_of(user_data).video_memory().read(static_cast<uint32_t>(offset), size);
}

void video_write(uc_engine*, uint64_t offset, unsigned size, uint64_t value, void* user_data) {
    machine_of(user_data).video_memory().write(static_cast<uint32_t>(offset), size, value);
}

void page_zero_write(uc_engine*, uint64_t offset, unsigned size, uint64_t value, void* user_data) {
    machine_of(user_data).page_zero().write(static_cast<uint32_t>(offset), size, value);
}

// Called for writes outside the ranges fixed when the hooks were added. DOS hands out blocks while
// the program runs, so those ranges cannot include them and the allocation is looked up at each
// such write.
bool forbidden_write(uc_engine*, uc_mem_type, uint64_t address, int, int64_t, void* user_data) {
    // A block DOS gave the program is its own to write.
    if (machine_of(user_data).guest().dos.memory().allocated(static_cast<uint32_t>(address))) return true;
    write_outside(machine_of(user_data).run_state(), address);
    return true;
}

uint32_t in(uc_engine*, uint32_t port, int size, void* user_data) {
    return port_in(machine_of(user_data).guest(), port, size);
}

void out(uc_engine*, uint32_t port, int size, uint32_t value, void* user_data) {
    port_out(machine_of(user_data).guest(), port, size, value);
}

}  // namespace

// The options and the PC are held by reference and must outlive the Machine. Members are
// initialised in the order the class declares them, which is why the end segment is declared ahead
// of the DOS state that takes it.
Machine::Machine(std::basic_string_view<uint8_t> image, sim::SimPc& pc, const ComOptions& options)
    : pc_(pc),
      options_(options),
      psp_linear_(SegAddr{options.psp_segment, 0}.linear()),
      image_begin_(psp_linear_ + com_start),
      image_end_(static_cast<uint32_t>(psp_linear_ + com_start + image.size())),
      run_(*this, image_begin_, psp_linear_, [this] { uc_emu_stop(uc_); }),
      end_segment_(options.memory_paragraphs ? static_cast<uint16_t>(options.psp_segment + *options.memory_paragraphs)
                                             : first_segment_past_memory),
      dos_(options.psp_segment, end_segment_),
      page_zero_(pc, run_, dos_, options.writable),
      video_memory_(pc, run_, options.writable),
      memory_({pc.memory().bytes(), megabyte}, page_zero_),
      guest_{*this, memory_, pc, dos_, run_} {
    // 65,280 is the 65,536 bytes of a segment less the 256 of the program's prefix.
    if (image.empty() || image.size() > max_com_bytes)
        throw std::invalid_argument("a .COM image holds 1 to 65,280 bytes");
    // Segment 0100h starts at 1000h, just past page 0, and F000h is the last whose 64 KB end
    // within the megabyte.
    if (psp_linear_ < page_bytes || psp_linear_ + segment_bytes > megabyte)
        throw std::invalid_argument("the program's segment must lie between 0100h and F000h");
    // The 2 is the word of stack. An image of 1000 bytes needs 256 + 1000 + 2 = 1258 bytes, so 79
    // paragraphs (1264) are enough and 78 (1248) are refused. The sums are made in 32 bits so that
    // they cannot wrap.
    if (options.memory_paragraphs &&
        (uint32_t{*options.memory_paragraphs} * pc::paragraph_bytes < com_start + image.size() + 2 ||
         options.psp_segment + uint32_t{*options.memory_paragraphs} > first_segment_past_memory))
        throw std::invalid_argument("the program's memory must hold its prefix, its image and a word of stack, "
                                    "below A0000h");
    // Page 0 is the simulated PC's vector table and data area, read through
    // its services: a write allowed there would have nowhere to go.
    for (const WritableRange& range : options.writable)
        if (range.begin < page_bytes)
            throw std::invalid_argument("a writable range cannot start below 1000h (page 0)");
    // The profiler and the stack's bottom must be settled before the engine is opened, because
    // add_hooks leaves out the hooks of whichever is absent.
    if (!options.symbols.empty()) profiler_.emplace(options.symbols);
    read_elf(image);
    open_engine();
    // The engine does not see writes made to its memory from outside, so its translations of that
    // range are dropped; else it could go on running the old code. The lambda reads the engine
    // pointer at each call and so follows a renewal.
    memory_.on_written_behind([this](uint32_t begin, uint32_t end) { uc_ctl_remove_cache(uc_, begin, end); });
    // The destructor does not run for a constructor that throws.
    try {
        const uint16_t sp = start_sp_of(options_.psp_segment, end_segment_);
        load_program(memory_.ram(), psp_linear_, image, pc_.config().command_line, end_segment_, sp);
        start_video(pc_);
        // A .COM starts with all four segment registers at its prefix and IP just past it.
        for (const Reg segment : {Reg::cs, Reg::ds, Reg::es, Reg::ss}) set(segment, options_.psp_segment);
        set(Reg::sp, sp);
        set(Reg::ip, com_start);
        set_flags(start_flags);
    } catch (...) {
        uc_close(uc_);
        throw;
    }
}

Machine::~Machine() {
    // The pointer is null when a renewal failed to open its engine, which open_engine has then
    // closed itself.
    if (uc_ && !broken_) uc_close(uc_);
}

// The stack's bottom: the options', else the ELF's, else the mark the
// start-up leaves in the image, else none.
void Machine::read_elf(std::basic_string_view<uint8_t> image) {
    stack_bottom_ = dos::marked_stack_bottom(image.data(), image.size());
    if (!options_.elf.empty()) {
        debug_info_ = open_debug_info(options_.elf);
        if (!options_.stack_bottom) {
            const std::optional<uint32_t> bottom = elf_symbol(options_.elf, "__stack_bottom");
            // The symbol's value is used only if it fits an offset in the segment; a larger one
            // leaves the bottom from the image's mark in place.
            if (bottom && *bottom < segment_bytes) stack_bottom_ = static_cast<uint16_t>(*bottom);
        }
    }
    if (options_.stack_bottom) stack_bottom_ = *options_.stack_bottom;
    if (debug_info_) run_.name_places_with([this] { return source_place(); });
    run_.stop_faults_in(options_.debugger);
}

// Where the instruction running lies in the program's source, with the
// calls that led there unwound from the stack as the processor holds it.
std::string Machine::source_place() const {
    const uint16_t cs = get(Reg::cs);
    // The subtraction is unsigned: an address below CS wraps to a huge offset, which the next test
    // refuses along with code in another segment.
    const uint32_t offset = run_.current() - SegAddr{cs, 0}.linear();
    if (cs != options_.psp_segment || offset >= segment_bytes) return "";
    // The general registers go in the order in which the processor encodes them: AX, CX, DX, BX,
    // SP, BP, SI, DI.
    const UnwindRegisters regs{get(Reg::ax), get(Reg::cx), get(Reg::dx), get(Reg::bx), stack_pointer(),
                               get(Reg::bp), get(Reg::si), get(Reg::di), offset};
    const std::span<const uint8_t> segment{pc_.memory().bytes() + psp_linear_, segment_bytes};
    return detail::source_place(*debug_info_, regs, [segment](uint32_t at) -> std::optional<uint32_t> {
        // Four bytes are read at a time, so the last offset allowed in a 65,536-byte segment is
        // 65,532. A corrupt stack thus ends the unwinding instead of reading past the segment.
        if (at > segment.size() - 4) return std::nullopt;
        uint32_t word = 0;
        memcpy(&word, segment.data() + at, sizeof word);
        return word;
    });
}

void Machine::check(uc_err result, const char* what) const {
    if (result != UC_ERR_OK)
        throw std::runtime_error(std::string("emulator: cannot ") + what + ": " + uc_strerror(result));
}

// The memory is the simulated PC's and the high area the guest memory's,
// so an engine opened afresh sees all the program has written.
void Machine::open_engine() {
    check(uc_open(UC_ARCH_X86, UC_MODE_16, &uc_), "open the 16-bit processor");
    try {
        const std::span<uint8_t> ram = memory_.ram();
        const std::span<uint8_t> high = memory_.high_area();
        // Page 0 and text video memory are mapped as callbacks, so that each access reaches the
        // simulated PC. The other regions are mapped straight onto host memory, which must stay
        // where it is while the engine is open.
        check(uc_mmio_map(uc_, 0, page_bytes, page_zero_read, this, page_zero_write, this), "map page 0");
        constexpr uint32_t video_end = text_video_begin + pc::text_video_bytes;
        // Unicorn maps whole pages only, so the region after video memory must start on a page
        // boundary.
        static_assert(pc::text_video_bytes % page_bytes == 0);
        check(uc_mem_map_ptr(uc_, page_bytes, text_video_begin - page_bytes, UC_PROT_ALL, ram.data() + page_bytes),
              "map the megabyte");
        check(uc_mmio_map(uc_, text_video_begin, pc::text_video_bytes, video_read, this, video_write, this),
              "map text video memory");
        check(uc_mem_map_ptr(uc_, video_end, megabyte - video_end, UC_PROT_ALL, ram.data() + video_end),
              "map the megabyte past video memory");
        check(uc_mem_map_ptr(uc_, megabyte, high.size(), UC_PROT_ALL, high.data()), "map the high memory area");
        add_hooks();
    } catch (...) {
        uc_close(uc_);
        // Cleared so that the destructor does not close the same engine again.
        uc_ = nullptr;
        throw;
    }
}

// Replaces the engine while the run goes on. It must not be called from a hook, as it closes the
// engine that would be running it; resume calls it between two starts. Memory needs no copying,
// since open_engine maps the same host buffers and adds the hooks anew.
void Machine::renew_engine() {
    constexpr int kept[] = {
        UC_X86_REG_EAX, UC_X86_REG_EBX, UC_X86_REG_ECX, UC_X86_REG_EDX, UC_X86_REG_ESI, UC_X86_REG_EDI,
        UC_X86_REG_EBP, UC_X86_REG_ESP, UC_X86_REG_EIP, UC_X86_REG_EFLAGS, UC_X86_REG_CS, UC_X86_REG_DS,
        UC_X86_REG_ES,  UC_X86_REG_SS,  UC_X86_REG_FS,  UC_X86_REG_GS,
    };
    // Zeroed first because a segment register fills only the low 16 bits of its value.
    uint32_t values[std::size(kept)] = {};
    for (size_t i = 0; i < std::size(kept); ++i) uc_reg_read(uc_, kept[i], &values[i]);
    uc_close(uc_);
    uc_ = nullptr;
    open_engine();
    for (size_t i = 0; i < std::size(kept); ++i) uc_reg_write(uc_, kept[i], &values[i]);
}

void Machine::add_code_hook(void (*hook)(uc_engine*, uint64_t, uint32_t, void*), LinearRange range) {
    uc_hook handle;
    // LinearRange excludes its end and Unicorn includes it, hence the 1 taken off: 0 to 1000h
    // becomes 0 to FFFh.
    check(uc_hook_add(uc_, &handle, UC_HOOK_CODE, reinterpret_cast<void*>(hook), this, range.begin,
                      uint64_t{range.end} - 1),
          "hook instructions");
}

void Machine::add_hooks() {
    const LinearRange everywhere{0, memory_end};
    // Hooks on the same instruction run in the order they are added. step goes first so that the
    // others see the current address, and check_limits follows it to judge the new counts.
    add_code_hook(step, everywhere);
    if (stack_bottom_) add_code_hook(check_stack, everywhere);
    if (options_.debugger) add_code_hook(before_instruction, everywhere);
    if (profiler_) add_code_hook(count_function, everywhere);
    add_code_hook(check_limits, everywhere);
    const LinearRange dos_handlers{SegAddr{dos_handler_segment, 0}.linear(), SegAddr{dos_handler_segment, dos_handlers_bytes}.linear()};
    add_code_hook(reach_dos_handler, dos_handlers);
    // Code anywhere in the program's segment runs, as on DOS.
    const LinearRange segment{psp_linear_, psp_linear_ + segment_bytes};
    // The hook covers what is left of memory once the program's segment and DOS's handlers are
    // taken out, so permitted code never pays for the call.
    for (const LinearRange range : ranges_outside({segment, dos_handlers}, 0, memory_end))
        add_code_hook(outside_image, range);
    add_code_hook(flag_instruction, segment);

    uc_hook handle;
    // A begin above the end, as in 1 and 0, is Unicorn's way to ask for every address.
    if (shown_progress())
        check(uc_hook_add(uc_, &handle, UC_HOOK_BLOCK, reinterpret_cast<void*>(show_progress), this, 1, 0),
              "show progress");
    check(uc_hook_add(uc_, &handle, UC_HOOK_EDGE_GENERATED, reinterpret_cast<void*>(block_translated), this, 1, 0),
          "count translations");
    check(uc_hook_add(uc_, &handle, UC_HOOK_INTR, reinterpret_cast<void*>(interrupt), this, 1, 0),
          "hook interrupts");
    check(uc_hook_add(uc_, &handle, UC_HOOK_INSN, reinterpret_cast<void*>(in), this, 1, 0, UC_X86_INS_IN),
          "hook IN");
    check(uc_hook_add(uc_, &handle, UC_HOOK_INSN, reinterpret_cast<void*>(out), this, 1, 0, UC_X86_INS_OUT),
          "hook OUT");
    // Writes outside the program's segment and the ranges it may write are
    // watched; within them the processor writes at full speed.
    std::vector<LinearRange> allowed{{psp_linear_, psp_linear_ + segment_bytes},
                                     {text_video_begin, text_video_begin + pc::text_video_bytes}};
    for (const WritableRange& range : options_.writable) allowed.push_back({range.begin, range.end});
    // The search starts past page 0, whose writes go to page_zero_write; text video memory is in
    // the allowed list because video_write takes its writes.
    for (const LinearRange range : ranges_outside(allowed, page_bytes, memory_end))
        check(uc_hook_add(uc_, &handle, UC_HOOK_MEM_WRITE, reinterpret_cast<void*>(forbidden_write), this,
                          uint64_t{range.begin}, uint64_t{range.end} - 1),
              "watch writes");
}

uint16_t Machine::get(Reg reg) const {
    uint16_t value = 0;
    uc_reg_read(uc_, unicorn_register[static_cast<size_t>(reg)], &value);
    return value;
}

void Machine::set(Reg reg, uint16_t value) { uc_reg_write(uc_, unicorn_register[static_cast<size_t>(reg)], &value); }

uint32_t Machine::flags() const {
    uint32_t flags = 0;
    uc_reg_read(uc_, UC_X86_REG_EFLAGS, &flags);
    return flags;
}

void Machine::set_flags(uint32_t flags) { uc_reg_write(uc_, UC_X86_REG_EFLAGS, &flags); }

// Reads the whole of ESP, where get(Reg::sp) would give only its low 16 bits.
uint32_t Machine::stack_pointer() const {
    uint32_t sp = 0;
    uc_reg_read(uc_, UC_X86_REG_ESP, &sp);
    return sp;
}

void Machine::translated() {
    run_.translated();
    // This count goes back to 0 at each renewal, while the RunState is told of each block
    // separately for the limit on translations. The engine cannot be closed from inside its own
    // hook, so the renewal is only marked as due.
    if (++translations_ < translations_kept) return;
    renewal_due_ = true;
    uc_emu_stop(uc_);
}

void Machine::jumped() {
    jumped_ = true;
    uc_emu_stop(uc_);
}

// Runs from CS:IP until the run ends, on an engine opened afresh each time
// its translations are too many.
uc_err Machine::resume() {
    for (;;) {
        // The stop address lies past the end of memory, so execution never reaches it; the engine
        // returns because it was stopped or failed.
        const uc_err result = uc_emu_start(uc_, SegAddr{get(Reg::cs), get(Reg::ip)}.linear(), memory_end + 1, 0, 0);
        // A halt the timer's tick has ended: on past the HLT. A jump a hook
        // made: on from where it went.
        const bool halted = run_.take_halt();
        // Both flags are taken before either is tested, so neither is left over for a later stop.
        const bool jumped = std::exchange(jumped_, false);
        // A renewal due at the same time stays due. The count is still at its bound, so the next
        // block translated stops the engine again and the renewal happens then.
        if ((halted || jumped) && !run_.ended()) continue;
        if (!renewal_due_ || run_.ended()) return result;
        renewal_due_ = false;
        translations_ = 0;
        renew_engine();
    }
}

ComRun Machine::run() {
    if (options_.debugger) options_.debugger->attach(uc_, guest_);
    // An empty result means the engine aborted instead of returning. It is marked broken so that
    // the destructor does not close it, and an end the run already had is kept.
    const std::optional<uc_err> result =
        unless_aborted([this] { return resume(); });
    if (!result) {
        broken_ = true;
        if (!run_.ended())
            run_.end_instead(RunEnd::fault, Fault::exception,
                             "the emulator cannot translate the code at or after " + run_.where());
    } else if (!run_.ended() && *result == UC_ERR_INSN_INVALID) {
        // The emulator reports an undefined opcode itself instead of raising INT 6.
        run_.fault_at(Fault::exception, "invalid opcode (INT 06h) at " + run_.where(), StopSignal::illegal);
    } else if (!run_.ended()) {
        // The engine came back with no end recorded and no jump, halt or renewal to explain it, so
        // its own error text becomes the message.
        run_.end_with(RunEnd::fault, Fault::exception,
                      std::string("the processor stopped (") + uc_strerror(*result) + ") at " + run_.where());
    }
    if (run_.end() == RunEnd::terminated || run_.end() == RunEnd::returned) {
        // Asked only of a program that ended normally. The range runs from its prefix to the end
        // of conventional memory, and a vector found there turns the normal end into a fault.
        if (std::optional<std::string> left = dos_.vector_left(psp_linear_, SegAddr{first_segment_past_memory, 0}.linear()))
            run_.end_instead(RunEnd::fault, Fault::vector_left, *left + run_.where());
    }
    // The source place is added last, after the branches above have settled the message, and while
    // the registers it unwinds from can still be read.
    if (!run_.message().empty() && debug_info_)
        run_.end_instead(*run_.end(), run_.fault(), run_.message() + source_place());
    // The program's files are closed before its output and calls are collected.
    pc_.close_program_files();
    ComRun run;
    run.out = pc_.handle_output(stdout_handle);
    run.err = pc_.handle_output(stderr_handle);
    run.end = *run_.end();
    // A program that ended through DOS but left a vector behind has no status of its own.
    if (run.end == RunEnd::terminated || run.end == RunEnd::returned) run.exit_status = pc_.exit_status();
    run.fault = run_.fault();
    run.message = run_.message();
    run.handled_exception = run_.handled_exception();
    run.calls = pc_.calls();
    run.screen = pc_.screen();
    run.instructions = run_.instructions();
    // The total of instructions is passed in because the profiler is told of it only at each
    // instruction it counts.
    if (profiler_) run.functions = profiler_->counts(run_.instructions());
    // The debugger is told last, when the result it receives is complete.
    if (options_.debugger) options_.debugger->ended(run);
    return run;
}

}  // namespace rmkit::emu::detail
