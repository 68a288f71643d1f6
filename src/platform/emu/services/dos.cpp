// INT 21h: DOS's functions.
#include <rmkit/platform/pc_map.h>

#include <stdio.h>

#include "platform/emu/services/dos_services.h"
#include "platform/emu/services/services.h"
#include "platform/pc_services.h"

namespace rmkit::emu::detail {

namespace {

using namespace pc;


// Reads straight into the guest's RAM by linear address, so the whole target range is checked
// before any byte is asked for; outside the program's own segment the run ends as a fault.
void handle_read(Guest& guest) {
    Registers& r = guest.registers;
    const uint16_t count = r.get(Reg::cx);
    const uint16_t segment = r.get(Reg::ds);
    const uint16_t offset = r.get(Reg::dx);
    const uint32_t begin = SegAddr{segment, offset}.linear();
    const uint32_t segment_begin = guest.run.psp_linear();
    // The sum is 32 bits wide, so it cannot wrap at 64K. A buffer ending exactly at the segment's
    // end passes: offset FFF0h with 10h bytes is accepted, with 11h it is a fault.
    if (begin < segment_begin || begin + count > segment_begin + segment_bytes) {
        guest.run.end_with(RunEnd::fault, Fault::outside_segment,
                           "a read into memory outside the program's segment, at " +
                               guest.run.where());
        return;
    }
    const uint16_t handle = guest.dos.resolve_handle(r.get(Reg::bx));
    const DosResult result = guest.pc.handle_read_checked(handle, guest.memory.ram().data() + begin, count);
    if (!result.failed) {
        guest.dos.read_in(result.value);
        // These bytes did not go through the engine's own stores, so it has to be told of them.
        // The range is what was really read, which can be less than CX asked for.
        guest.memory.written_behind_the_engine(begin, result.value);
    }
    r.set(Reg::ax, result.value);
    r.set_flag(pc::flags_carry, result.failed);
}

void handle_write(Guest& guest) {
    Registers& r = guest.registers;
    const uint16_t count = r.get(Reg::cx);
    const uint16_t segment = r.get(Reg::ds);
    const uint16_t offset = r.get(Reg::dx);
    const uint16_t handle = guest.dos.resolve_handle(r.get(Reg::bx));
    if (guest.pc.dos_files().kind(handle) == files::HandleKind::closed) {
        // Logged as the simulated PC logs it, but not copied: DOS refuses it.
        guest.pc.handle_write(handle, guest.memory.ram().data(), count);
        r.set(Reg::ax, dos_error_invalid_handle);
        r.set_flag(pc::flags_carry, true);
        return;
    }
    // The view is used when it covers all `count` bytes. Otherwise the bytes are gathered into
    // `copied`, which owns them and so must live until the write below is done.
    std::span<const uint8_t> bytes = guest.memory.in_place(segment, offset, count);
    std::vector<uint8_t> copied;
    if (bytes.size() != count) {
        copied = guest.memory.copy(segment, offset, count);
        bytes = copied;
    }
    const DosResult result = guest.pc.handle_write_checked(handle, bytes.data(), count);
    // The handle is already resolved here, so the test is on where the bytes go and not on the
    // number in BX.
    if (handle != stdout_handle && handle != stderr_handle) guest.dos.wrote_elsewhere(count);
    r.set(Reg::ax, result.value);
    r.set_flag(pc::flags_carry, result.failed);
}

// A function DOS answers from its own tables, which no platform call
// stands for, takes a DOS call's time all the same.
void takes_dos_time(Guest& guest) { guest.pc.clock().advance(guest.pc.config().costs.dos_call_ns); }

}  // namespace

// Dispatches on AH. Functions handled here come first; the rest are offered to the console,
// system, memory and file servers in turn, and the first to return true ends the search.
void serve_dos(Guest& guest) {
    Registers& r = guest.registers;
    const uint16_t ax = r.get(Reg::ax);
    switch (high(ax)) {
    case dos_char_out: {
        const uint8_t character = low(r.get(Reg::dx));
        guest.pc.char_out(character);
        r.set(Reg::ax, word_of(high(ax), character));
        return;
    }
    case dos_set_vector:
        takes_dos_time(guest);
        // A handler is kept as one word, segment high and offset low: DS=1234h, DX=0100h gives
        // 12340100h. dos_get_vector splits it back into ES:BX.
        guest.dos.set_vector(low(ax), uint32_t{r.get(Reg::ds)} << 16 | r.get(Reg::dx));
        return;
    case dos_get_vector: {
        takes_dos_time(guest);
        const uint32_t handler = guest.dos.vector(low(ax));
        r.set(Reg::es, static_cast<uint16_t>(handler >> 16));
        r.set(Reg::bx, static_cast<uint16_t>(handler));
        return;
    }
    case dos_handle_read:
        handle_read(guest);
        return;
    case dos_handle_write:
        handle_write(guest);
        return;
    case dos_force_duplicate:
        takes_dos_time(guest);
        guest.dos.duplicate_handle(r.get(Reg::bx), r.get(Reg::cx));
        r.set_flag(pc::flags_carry, false);
        return;
    case dos_terminate:
        guest.pc.terminate(low(ax));
    default:
        // serve_dos_file takes no function number because it reads AX itself; it also gives false
        // for a subfunction it lacks, which then ends in not_provided.
        if (serve_dos_console(guest, high(ax)) || serve_dos_system(guest, high(ax)) ||
            serve_dos_memory(guest, high(ax)) || serve_dos_file(guest))
            return;
        not_provided(guest, dos_interrupt, high(ax));
    }
}

}  // namespace rmkit::emu::detail
