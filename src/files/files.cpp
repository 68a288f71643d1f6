/*
 * Passes file operations on to platform() and hands their outcomes back as FileResult or
 * FileStatus. Functions that take a name check its length first and refuse a long one before the
 * provider is called. Functions that take a handle go straight through, apart from file_write,
 * which turns a short write into an error, and file_size, which works by seeking.
 */
#include <rmkit/files/files.h>

#include <rmkit/files/dos_names.h>
#include <rmkit/platform/port.h>

namespace rmkit {

namespace {

// DOS's limit on a path, checked here so that every provider refuses the
// same names (DOS itself takes longer ones).
bool fits(const char* name) {
    // The bound is inclusive, so a name of exactly dos_path_max characters passes with its
    // terminator at name[dos_path_max], and no byte beyond that is read.
    for (size_t length = 0; length <= dos_path_max; ++length)
        if (name[length] == '\0') return true;
    return false;
}

FileResult<uint16_t> from(DosResult result) {
    return result.failed ? FileResult<uint16_t>::failed(result.value) : FileResult<uint16_t>{result.value, dos_ok};
}

constexpr FileStatus too_long{dos_error_path_not_found};

}  // namespace

FileResult<FileHandle> file_open(const char* name, FileAccess access) {
    if (!fits(name)) return FileResult<FileHandle>::failed(too_long.error);
    return platform().handle_open(name, static_cast<uint8_t>(access));
}

FileResult<FileHandle> file_create(const char* name) {
    if (!fits(name)) return FileResult<FileHandle>::failed(too_long.error);
    return platform().handle_create(name, 0);
}

FileStatus file_close(FileHandle handle) { return platform().handle_close(handle); }

FileResult<uint16_t> file_read(FileHandle handle, void* storage, uint16_t count) {
    return from(platform().handle_read_checked(handle, storage, count));
}

FileResult<uint16_t> file_write(FileHandle handle, const void* bytes, uint16_t count) {
    FileResult<uint16_t> written = from(platform().handle_write_checked(handle, bytes, count));
    // A short write can arrive here as a success, so it gets an error while value keeps the bytes
    // written: 200 of 512 gives value 200 with dos_error_disk_full.
    if (written.ok() && written.value < count) written.error = dos_error_disk_full;
    return written;
}

FileResult<uint32_t> file_seek(FileHandle handle, int32_t offset, SeekFrom from_where) {
    return platform().handle_seek(handle, offset, from_where);
}

FileStatus file_delete(const char* name) {
    if (!fits(name)) return too_long;
    return platform().path_delete(name);
}

FileStatus file_rename(const char* from_name, const char* to_name) {
    if (!fits(from_name) || !fits(to_name)) return too_long;
    return platform().path_rename(from_name, to_name);
}

// Measures by seeking to the end, then restores the position. For a 5000-byte file standing at
// 100, the seeks give 100, 5000 and 100, and 5000 is returned. If the last seek fails, its error
// replaces the size, so the caller learns that the position was not restored.
FileResult<uint32_t> file_size(FileHandle handle) {
    const FileResult<uint32_t> here = platform().handle_seek(handle, 0, SeekFrom::current);
    if (!here.ok()) return here;
    const FileResult<uint32_t> end = platform().handle_seek(handle, 0, SeekFrom::end);
    if (!end.ok()) return end;
    const FileResult<uint32_t> back =
        platform().handle_seek(handle, static_cast<int32_t>(here.value), SeekFrom::start);
    return back.ok() ? end : back;
}

FileResult<DosStamp> file_date(FileHandle handle) { return platform().handle_date(handle); }

FileResult<uint8_t> file_attributes(const char* name) {
    if (!fits(name)) return FileResult<uint8_t>::failed(too_long.error);
    return platform().path_attributes(name);
}

FileStatus file_find_first(const char* pattern, uint8_t attributes, FindData& found) {
    if (!fits(pattern)) return too_long;
    return platform().find_first(pattern, attributes, found);
}

FileStatus file_find_next(FindData& found) { return platform().find_next(found); }

}  // namespace rmkit
