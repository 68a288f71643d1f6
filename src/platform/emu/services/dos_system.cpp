// INT 21h's functions of the system: drive and directory, date and time
// (the clock chip's, which setting them writes as DOS 3.3 and later do), the version, Ctrl-C checking, the standard handles'
// device information and closing, the program segment prefix.
#include <rmkit/platform/files/dos_files.h>
#include <rmkit/platform/port.h>

#include "platform/emu/services/dos_services.h"
#include "platform/emu/services/guest_buffer.h"
#include "platform/emu/services/services.h"
#include "platform/pc_services.h"

namespace rmkit::emu::detail {

namespace {

using sim::Op;

// Two numberings are in use: here and in the file information C: is 2, while 47h's DL and the boot
// drive count from 1, making it 3. Mixing them up names the wrong drive.
constexpr uint8_t drive_c = 2;                 // 0 = A:
constexpr uint8_t default_drive = 0;           // 47h's DL for the current drive
constexpr uint16_t version_5_0 = 0x0005;       // AL major, AH minor
constexpr uint16_t oem_microsoft = 0xFF00;     // BH
constexpr uint8_t break_get = 0x00;
constexpr uint8_t break_set = 0x01;
constexpr uint8_t boot_drive = 0x05;
constexpr uint8_t boot_drive_c = 3;            // 1 = A:
constexpr uint16_t first_dos_year = 1980;
constexpr uint16_t last_dos_year = 2099;

// The device information DOS gives for a standard handle: the console for
// 0-2 unless standard input is a file, AUX and PRN for 3 and 4.
constexpr uint16_t console_info = pc::device_character | pc::device_is_device | pc::device_console_input |
                                  pc::device_console_output | pc::device_fast_output | pc::device_not_eof;
constexpr uint16_t aux_info = pc::device_character | pc::device_is_device | pc::device_not_eof;
constexpr uint16_t prn_info = pc::device_character | pc::device_is_device | pc::device_not_eof | pc::device_output_until_busy;
constexpr uint16_t null_info = pc::device_character | pc::device_is_device | pc::device_null;
// The drive number sits in the low bits, and the absence of device_is_device is what marks this as
// a file.
constexpr uint16_t file_on_c_info = pc::file_not_written | drive_c;

uint8_t al(Guest& guest) { return low(guest.registers.get(Reg::ax)); }
// Replaces AL and keeps AH, where the program left its function number.
void set_al(Guest& guest, uint8_t value) {
    guest.registers.set(Reg::ax, pc::word_of(high(guest.registers.get(Reg::ax)), value));
}

// Sets only the registers; the caller logs the failure itself.
void fail(Guest& guest, uint16_t error) {
    guest.registers.set(Reg::ax, error);
    guest.registers.set_flag(pc::flags_carry, true);
}

// The simulated drive's current directory is answered as the root in each accepted case. DL may be
// 0 (current) or 3 (C:); 1, which is A:, gets the invalid drive error.
void current_directory(Guest& guest) {
    guest.pc.begin_service(Op::dos_current_directory);
    Registers& r = guest.registers;
    const uint8_t drive = low(r.get(Reg::dx));
    if (drive != default_drive && drive != drive_c + 1) {
        fail(guest, pc::dos_error_invalid_drive);
        guest.pc.log_service_failure({drive}, pc::dos_error_invalid_drive);
        return;
    }
    // The root: an empty path, without its drive and backslash.
    if (!service_writes(guest, r.get(Reg::ds), r.get(Reg::si), 0)) return;
    // Reached only once the path byte is written; when service_writes gives false, the carry flag
    // and the log are left alone.
    r.set_flag(pc::flags_carry, false);
    guest.pc.log_service({drive}, 0);
}

void get_date(Guest& guest) {
    guest.pc.begin_service(Op::dos_get_date);
    const devices::CalendarTime now = guest.pc.cmos().shown_calendar();
    Registers& r = guest.registers;
    r.set(Reg::cx, now.year);
    // Month in DH, day in DL: 4 July gives 0704h. The log word below puts the year above it.
    r.set(Reg::dx, pc::word_of(now.month, now.day));
    set_al(guest, now.weekday);
    guest.pc.log_service({}, uint32_t{now.year} << 16 | r.get(Reg::dx));
}

void get_time(Guest& guest) {
    guest.pc.begin_service(Op::dos_get_time);
    // One reading fills both CX and DX, so the hour and the hundredths belong to the same moment.
    // 13:05 gives CX=0D05h.
    const devices::CalendarTime now = guest.pc.cmos().shown_calendar();
    Registers& r = guest.registers;
    r.set(Reg::cx, pc::word_of(now.hour, now.minute));
    r.set(Reg::dx, pc::word_of(now.second, now.hundredths));
    guest.pc.log_service({}, uint32_t{r.get(Reg::cx)} << 16 | r.get(Reg::dx));
}

// The hour is widened first so that the sums run in 64 bits; nanoseconds overflow 32 bits after
// about four seconds. 01:02:03.50 is (1*60+2)*60+3 = 3723 seconds, plus 50 hundredths, or
// 3,723,500,000,000 ns.
uint64_t ns_since_midnight(const devices::CalendarTime& time) {
    constexpr uint64_t seconds_per_minute = 60;
    constexpr uint64_t ns_per_hundredth = devices::ns_per_second / 100;
    const uint64_t seconds = (uint64_t{time.hour} * seconds_per_minute + time.minute) * seconds_per_minute + time.second;
    return seconds * devices::ns_per_second + time.hundredths * ns_per_hundredth;
}

bool leap(uint16_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// `month` must be 1 to 12, as it indexes the table unchecked. February 2024 gives 28+1 = 29,
// February 2023 gives 28.
uint8_t days_in(uint16_t year, uint8_t month) {
    constexpr uint8_t days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return static_cast<uint8_t>(days[month - 1] + (month == 2 && leap(year) ? 1 : 0));
}

void set_date(Guest& guest) {
    guest.pc.begin_service(Op::dos_set_date);
    Registers& r = guest.registers;
    const uint16_t year = r.get(Reg::cx);
    const uint8_t month = high(r.get(Reg::dx));
    const uint8_t day = low(r.get(Reg::dx));
    // The order matters: && stops at a bad month before days_in can index its table with it.
    const bool valid = year >= first_dos_year && year <= last_dos_year && month >= 1 && month <= 12 &&
                       day >= 1 && day <= days_in(year, month);
    if (valid) {
        // Starts from the calendar as it stands and replaces the date alone, so setting the date
        // keeps the time of day.
        devices::CalendarTime time = guest.pc.cmos().shown_calendar();
        time.year = year;
        time.month = month;
        time.day = day;
        guest.pc.cmos().show_calendar(time);
    }
    // Success or refusal is told in AL and not by the carry flag. It is set before logging because
    // the log reads AL back as the result.
    set_al(guest, valid ? 0 : pc::dos_invalid_setting);
    guest.pc.log_service({year, month, day}, al(guest));
}

void set_time(Guest& guest) {
    guest.pc.begin_service(Op::dos_set_time);
    Registers& r = guest.registers;
    const uint8_t hour = high(r.get(Reg::cx));
    const uint8_t minute = low(r.get(Reg::cx));
    const uint8_t second = high(r.get(Reg::dx));
    const uint8_t hundredths = low(r.get(Reg::dx));
    // The fields are unsigned, so upper bounds are enough. 23:59:59.99 is the latest time taken;
    // 24:00 is refused and leaves both clocks as they were.
    const bool valid = hour < 24 && minute < 60 && second < 60 && hundredths < 100;
    if (valid) {
        devices::CalendarTime time = guest.pc.cmos().shown_calendar();
        time.hour = hour;
        time.minute = minute;
        time.second = second;
        time.hundredths = hundredths;
        // DOS's own clock is the BIOS's tick count, which it sets; since
        // 3.3 it sets the clock chip too.
        guest.pc.cmos().show_calendar(time);
        // Worked out from the same `time` the chip was just given, so the tick count and the chip
        // agree.
        guest.pc.timer().set_count(static_cast<uint32_t>(devices::BiosTimer::ticks_at(ns_since_midnight(time))));
    }
    set_al(guest, valid ? 0 : pc::dos_invalid_setting);
    guest.pc.log_service({hour, minute, second, hundredths}, al(guest));
}

void version(Guest& guest) {
    guest.pc.begin_service(Op::dos_version);
    Registers& r = guest.registers;
    r.set(Reg::ax, version_5_0);
    r.set(Reg::bx, oem_microsoft);
    r.set(Reg::cx, 0);
    guest.pc.log_service({}, version_5_0);
}

void break_check(Guest& guest) {
    guest.pc.begin_service(Op::dos_break_flag);
    Registers& r = guest.registers;
    const uint8_t function = al(guest);
    // Taken before the switch, so the log holds the DL the program passed even when a get replaces
    // it.
    const uint8_t dl = low(r.get(Reg::dx));
    switch (function) {
    case break_get: r.set(Reg::dx, pc::word_of(high(r.get(Reg::dx)), guest.dos.break_check)); break;
    // Only bit 0 counts: DL=3 turns checking on just as 1 does, and DL=2 turns it off.
    case break_set: guest.dos.break_check = dl & 1; break;
    case boot_drive: r.set(Reg::dx, pc::word_of(high(r.get(Reg::dx)), boot_drive_c)); break;
    default: set_al(guest, pc::dos_invalid_setting); break;
    }
    guest.pc.log_service({function, dl}, low(r.get(Reg::dx)));
}

// The device information of a handle; nothing for one not open.
std::optional<uint16_t> device_info(Guest& guest, uint16_t handle) {
    // The handle's kind in the file table decides first. Only a standard handle goes on to be
    // resolved to its number, where redirected input is reported as a file on C:.
    switch (guest.pc.dos_files().kind(handle)) {
    case files::HandleKind::closed: return std::nullopt;
    case files::HandleKind::console: return console_info;
    case files::HandleKind::null: return null_info;
    case files::HandleKind::file: return file_on_c_info;
    case files::HandleKind::standard: break;
    }
    switch (guest.dos.resolve_handle(handle)) {
    case stdin_handle: return guest.pc.standard_input().redirected() ? file_on_c_info : console_info;
    case stdout_handle:
    case stderr_handle: return console_info;
    case 3: return aux_info;
    default: return prn_info;
    }
}

void ioctl(Guest& guest) {
    Registers& r = guest.registers;
    // Other subfunctions go to not_provided before any service is begun. serve_dos_system still
    // returns true for them, so no later server is tried.
    if (al(guest) != pc::dos_ioctl_get_info) {
        not_provided(guest, pc::dos_interrupt, pc::dos_ioctl);
        return;
    }
    guest.pc.begin_service(Op::dos_device_info);
    const uint16_t handle = r.get(Reg::bx);
    const std::optional<uint16_t> found = device_info(guest, handle);
    if (!found) {
        fail(guest, dos_error_invalid_handle);
        guest.pc.log_service_failure({0, handle}, dos_error_invalid_handle);
        return;
    }
    const uint16_t info = *found;
    // The information is given in both DX and AX; on failure AX holds the error instead and DX is
    // untouched.
    r.set(Reg::dx, info);
    r.set(Reg::ax, info);
    r.set_flag(pc::flags_carry, false);
    guest.pc.log_service({0, handle}, info);
}

}  // namespace

// False comes back before anything is begun, logged or changed, which lets serve_dos offer the
// same call to the next server.
bool serve_dos_system(Guest& guest, uint8_t function) {
    switch (function) {
    case pc::dos_current_drive:
        guest.pc.begin_service(Op::dos_current_drive);
        set_al(guest, drive_c);
        guest.pc.log_service({}, drive_c);
        return true;
    case pc::dos_current_directory: current_directory(guest); return true;
    case pc::dos_get_date: get_date(guest); return true;
    case pc::dos_set_date: set_date(guest); return true;
    case pc::dos_get_time: get_time(guest); return true;
    case pc::dos_set_time: set_time(guest); return true;
    case pc::dos_get_version: version(guest); return true;
    case pc::dos_break_check: break_check(guest); return true;
    case pc::dos_ioctl: ioctl(guest); return true;
    case pc::dos_get_psp:
        guest.pc.begin_service(Op::dos_psp);
        guest.registers.set(Reg::bx, guest.dos.psp_segment());
        guest.pc.log_service({}, guest.dos.psp_segment());
        return true;
    default:
        return false;
    }
}

}  // namespace rmkit::emu::detail
