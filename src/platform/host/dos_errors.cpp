#include "platform/host/dos_errors.h"

#include <errno.h>

#include <rmkit/platform/port.h>

namespace rmkit::host {

namespace {

struct ErrorPair {
    int error;
    uint16_t dos_code;
};

constexpr ErrorPair error_pairs[] = {
    {EBADF, dos_error_access_denied}, {EISDIR, dos_error_access_denied},
    {EACCES, dos_error_access_denied}, {EPERM, dos_error_access_denied},
    {EIO, dos_error_read_fault},
};

}  // namespace

uint16_t dos_error_of(int error) {
    for (const ErrorPair& pair : error_pairs) {
        if (pair.error == error) return pair.dos_code;
    }
    return dos_error_general_failure;
}

}  // namespace rmkit::host
