// Files by DOS's handles: open, create, close, read, write, seek, delete,
// rename, a file's size, date and attributes, and finding files by a
// pattern one at a time. Each routine gives its result and DOS's error code
// (dos_ok when none); none fails silently. A name is DOS's: an optional
// drive, a path of at most dos_path_max bytes and 8.3 parts ("DATA.TXT",
// "C:\\LOGS\\TODAY.LOG"); CON and NUL are DOS's devices.
#pragma once

#include <stdint.h>

#include <rmkit/files/file_types.h>

namespace rmkit {

// An existing file, for reading, writing or both.
FileResult<FileHandle> file_open(const char* name, FileAccess access);
// A new file, or an existing one emptied, open for reading and writing.
FileResult<FileHandle> file_create(const char* name);
FileStatus file_close(FileHandle handle);

// At most `count` bytes from the file's position on, which moves past them;
// a count below the one asked for is the end of the file.
FileResult<uint16_t> file_read(FileHandle handle, void* storage, uint16_t count);
// `count` bytes at the file's position, which moves past them; past the
// end the file grows (a gap left by a seek reads as zeros on the simulated
// PC and the host, as what the disk held on DOS). A count of 0 ends the file
// at its position. Fewer bytes written than asked is a full disk, and gives
// the count written with dos_error_disk_full.
FileResult<uint16_t> file_write(FileHandle handle, const void* bytes, uint16_t count);
// The position moved to `offset` from the start, the position or the end;
// gives the new position from the start.
FileResult<uint32_t> file_seek(FileHandle handle, int32_t offset, SeekFrom from);

FileStatus file_delete(const char* name);
// Into another name on the same drive, maybe another folder; never over a
// name in use (access denied).
FileStatus file_rename(const char* from, const char* to);

// The size of an open file; its position stays where it was.
FileResult<uint32_t> file_size(FileHandle handle);
// The date and time DOS keeps for an open file.
FileResult<DosStamp> file_date(FileHandle handle);
// A file's or folder's attributes (attr_read_only, attr_directory, ...).
FileResult<uint8_t> file_attributes(const char* name);

// The first file whose name matches `pattern` ("*.TXT", "A?.C",
// "LOGS\\*.*"): its name, size, attributes, date and time in `found`.
// Hidden and system files and folders are found only when `attributes` asks
// for them. dos_error_no_more_files when nothing matches. The search goes on
// from `found` with file_find_next, until it gives dos_error_no_more_files;
// several searches may go on side by side, each in its own record.
FileStatus file_find_first(const char* pattern, uint8_t attributes, FindData& found);
FileStatus file_find_next(FindData& found);

}  // namespace rmkit
