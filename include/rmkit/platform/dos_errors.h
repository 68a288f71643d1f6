// DOS's error codes, as a failing INT 21h call gives them in AX with the
// carry flag set.
#pragma once

#include <stdint.h>

namespace rmkit {

inline constexpr uint16_t dos_ok = 0;   // no error
inline constexpr uint16_t dos_error_invalid_function = 1;
inline constexpr uint16_t dos_error_file_not_found = 2;
inline constexpr uint16_t dos_error_path_not_found = 3;
inline constexpr uint16_t dos_error_too_many_open_files = 4;
inline constexpr uint16_t dos_error_access_denied = 5;    // not open for it, or a name in use
inline constexpr uint16_t dos_error_invalid_handle = 6;   // the handle is not open at all
inline constexpr uint16_t dos_error_invalid_access = 0x0C;
inline constexpr uint16_t dos_error_no_more_files = 0x12;
inline constexpr uint16_t dos_error_seek = 0x19;
inline constexpr uint16_t dos_error_read_fault = 0x1E;    // the device failed to deliver
inline constexpr uint16_t dos_error_general_failure = 0x1F;
// Not a code INT 21h 40h gives (it reports a full disk by writing fewer
// bytes than asked, carry clear), but the one DOS names the condition with.
inline constexpr uint16_t dos_error_disk_full = 0x27;

}  // namespace rmkit
