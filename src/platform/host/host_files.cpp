// The file services on the host: a host folder stands for drive C, with
// DOS's rules over it (platform/files). The standard handles stay the
// port's own until the program closes one.
#include "platform/host/host_port.h"

#include <system_error>

namespace rmkit::host {

files::DosFiles& HostPort::files() {
    if (!files_) {
        try {
            folder_.emplace(drive_c_, files::FolderAccess::read_write);
        } catch (const std::system_error& error) {
            fail(error.what(), exit_no_drive);
        }
        files_.emplace(*folder_);
    }
    return *files_;
}

bool HostPort::is_own_standard(uint16_t handle) const {
    if (!files_) return handle < dos_standard_handles;
    return files_->kind(handle) == files::HandleKind::standard;
}

// CON reads and writes the console as standard input and output do.
DosResult HostPort::read_file(uint16_t handle, void* storage, uint16_t count) {
    if (files().kind(handle) == files::HandleKind::console) return read_stdin(storage, count);
    const FileResult<uint16_t> read = files().read(handle, storage, count);
    return read.ok() ? DosResult::success(read.value) : DosResult::error(read.error);
}

DosResult HostPort::write_file(uint16_t handle, const void* bytes, uint16_t count) {
    if (files().kind(handle) == files::HandleKind::console) {
        write_out(static_cast<const uint8_t*>(bytes), count);
        return DosResult::success(count);
    }
    const FileResult<uint16_t> written = files().write(handle, bytes, count);
    return written.ok() ? DosResult::success(written.value) : DosResult::error(written.error);
}

DosResult HostPort::handle_write_checked(uint16_t handle, const void* bytes, uint16_t count) {
    if (!is_own_standard(handle)) return write_file(handle, bytes, count);
    handle_write(handle, bytes, count);
    return DosResult::success(count);
}

FileResult<FileHandle> HostPort::handle_create(const char* path, uint8_t attributes) {
    return files().create(path, attributes);
}

FileResult<FileHandle> HostPort::handle_open(const char* path, uint8_t mode) { return files().open(path, mode); }

FileStatus HostPort::handle_close(uint16_t handle) { return files().close(handle); }

FileResult<uint32_t> HostPort::handle_seek(uint16_t handle, int32_t offset, SeekFrom from) {
    return files().seek(handle, offset, static_cast<uint8_t>(from));
}

FileResult<DosStamp> HostPort::handle_date(uint16_t handle) { return files().stamp(handle); }

FileStatus HostPort::path_delete(const char* path) { return files().remove(path); }

FileStatus HostPort::path_rename(const char* from, const char* to) { return files().rename(from, to); }

FileResult<uint8_t> HostPort::path_attributes(const char* path) { return files().attributes(path); }

FileStatus HostPort::find_first(const char* pattern, uint8_t attributes, FindData& found) {
    return files().find_first(pattern, attributes, found);
}

FileStatus HostPort::find_next(FindData& found) { return files().find_next(found); }

}  // namespace rmkit::host
