// INT 21h's file functions: each one the simulated PC's file service of the
// same function, with the path, the search record and the bytes taken from
// the guest's memory and the result given back in its registers, the carry
// flag set with DOS's error code in AX on a failure.
#include <string.h>

#include <rmkit/files/dos_names.h>

#include "platform/emu/services/services.h"
#include "platform/pc_services.h"

namespace rmkit::emu::detail {

namespace {

using namespace pc;

// Room for a path DOS takes (128 bytes with its NUL); the file services read
// no more than dos_path_max + 1 of it.
constexpr uint16_t path_room = 128;

struct GuestText {
    char bytes[path_room];
};

// The NUL-ended text at segment:offset, wrapping in its segment as DOS's
// reads do; one with no NUL in its first 127 bytes is cut there.
GuestText text_at(const GuestMemory& memory, uint16_t segment, uint16_t offset) {
    GuestText text{};
    for (uint16_t i = 0; i + 1 < path_room; ++i) {
        text.bytes[i] = static_cast<char>(memory.byte(segment, static_cast<uint16_t>(offset + i)));
        if (text.bytes[i] == '\0') break;
    }
    return text;
}

void give(Registers& r, uint16_t error) {
    if (error != dos_ok) r.set(Reg::ax, error);
    r.set_flag(pc::flags_carry, error != dos_ok);
}

template <typename T>
void give(Registers& r, const FileResult<T>& result) {
    if (result.ok()) r.set(Reg::ax, static_cast<uint16_t>(result.value));
    give(r, result.error);
}

uint32_t search_record_of(Guest& guest) {
    const uint16_t psp_segment = static_cast<uint16_t>(guest.run.psp_linear() / pc::paragraph_bytes);
    return guest.dos.search_record().value_or(uint32_t{psp_segment} << 16 | dos_default_search_record);
}

FindData record_at(const GuestMemory& memory, uint32_t at) {
    FindData record;
    auto* bytes = reinterpret_cast<uint8_t*>(&record);
    for (uint16_t i = 0; i < sizeof record; ++i)
        bytes[i] = memory.byte(static_cast<uint16_t>(at >> 16), static_cast<uint16_t>(at + i));
    return record;
}

void put_record(GuestMemory& memory, uint32_t at, const FindData& record) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(&record);
    for (uint16_t i = 0; i < sizeof record; ++i)
        memory.set_byte(SegAddr{static_cast<uint16_t>(at >> 16), static_cast<uint16_t>(at + i)}.linear(), bytes[i]);
}

void find(Guest& guest, bool first) {
    Registers& r = guest.registers;
    const uint32_t at = search_record_of(guest);
    FindData record = record_at(guest.memory, at);
    const FileStatus found =
        first ? guest.pc.find_first(text_at(guest.memory, r.get(Reg::ds), r.get(Reg::dx)).bytes,
                                    low(r.get(Reg::cx)), record)
              : guest.pc.find_next(record);
    put_record(guest.memory, at, record);
    give(r, found.error);
}

void seek(Guest& guest) {
    Registers& r = guest.registers;
    const auto offset = static_cast<int32_t>(uint32_t{r.get(Reg::cx)} << 16 | r.get(Reg::dx));
    const FileResult<uint32_t> place =
        guest.pc.handle_seek(r.get(Reg::bx), offset, static_cast<SeekFrom>(low(r.get(Reg::ax))));
    if (place.ok()) r.set(Reg::dx, static_cast<uint16_t>(place.value >> 16));
    give(r, place);
}

}  // namespace

bool serve_dos_file(Guest& guest) {
    Registers& r = guest.registers;
    const uint16_t ax = r.get(Reg::ax);
    const auto path = [&] { return text_at(guest.memory, r.get(Reg::ds), r.get(Reg::dx)); };
    switch (high(ax)) {
    case dos_set_search_record:
        guest.dos.set_search_record(uint32_t{r.get(Reg::ds)} << 16 | r.get(Reg::dx));
        return true;
    case dos_get_search_record: {
        const uint32_t at = search_record_of(guest);
        r.set(Reg::es, static_cast<uint16_t>(at >> 16));
        r.set(Reg::bx, static_cast<uint16_t>(at));
        return true;
    }
    case dos_create:
        give(r, guest.pc.handle_create(path().bytes, low(r.get(Reg::cx))));
        return true;
    case dos_open:
        give(r, guest.pc.handle_open(path().bytes, low(ax)));
        return true;
    case dos_close:
        give(r, guest.pc.handle_close(r.get(Reg::bx)).error);
        return true;
    case dos_delete:
        give(r, guest.pc.path_delete(path().bytes).error);
        return true;
    case dos_seek:
        seek(guest);
        return true;
    case dos_attributes: {
        if (low(ax) != dos_attributes_get) return false;
        const FileResult<uint8_t> attributes = guest.pc.path_attributes(path().bytes);
        if (attributes.ok()) r.set(Reg::cx, attributes.value);
        give(r, attributes.error);
        return true;
    }
    case dos_rename: {
        const GuestText to = text_at(guest.memory, r.get(Reg::es), r.get(Reg::di));
        give(r, guest.pc.path_rename(path().bytes, to.bytes).error);
        return true;
    }
    case dos_date: {
        if (low(ax) != dos_date_get) return false;
        const FileResult<DosStamp> stamp = guest.pc.handle_date(r.get(Reg::bx));
        if (stamp.ok()) {
            r.set(Reg::cx, stamp.value.time);
            r.set(Reg::dx, stamp.value.date);
        }
        give(r, stamp.error);
        return true;
    }
    case dos_find_first:
        find(guest, true);
        return true;
    case dos_find_next:
        find(guest, false);
        return true;
    default:
        return false;
    }
}

}  // namespace rmkit::emu::detail
