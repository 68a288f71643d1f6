// DOS's file services over a store: a program's 20 handles (the five
// standard ones open at the start, the lowest free one taken by each open),
// access by the mode a file was opened in, the file position, the devices
// CON and NUL, and searches kept in the program's search record, with the
// error DOS gives for each misuse.
#pragma once

#include <stdint.h>

#include <array>

#include <rmkit/files/file_types.h>
#include <rmkit/platform/files/store.h>

namespace rmkit::files {

// What a handle stands for.
enum class HandleKind : uint8_t {
    closed,
    standard,   // one of the five a program starts with: the provider's own
    console,    // CON opened by name: the provider's console
    null,       // NUL: reads nothing, takes everything
    file,
};

class DosFiles {
public:
    explicit DosFiles(Store& store);
    ~DosFiles();   // closes what the program left open
    DosFiles(const DosFiles&) = delete;
    DosFiles& operator=(const DosFiles&) = delete;

    HandleKind kind(FileHandle handle) const;   // closed past the last handle

    // fn 3Dh: AL's access code in its low three bits.
    FileResult<FileHandle> open(const char* path, uint8_t mode);
    FileResult<FileHandle> create(const char* path, uint8_t attributes);   // fn 3Ch
    FileStatus close(FileHandle handle);                                      // fn 3Eh
    // fn 3Fh and 40h on a file or NUL; a standard or console handle is the
    // provider's, and these give invalid handle for it.
    FileResult<uint16_t> read(FileHandle handle, void* storage, uint16_t count);
    FileResult<uint16_t> write(FileHandle handle, const void* bytes, uint16_t count);
    FileResult<uint32_t> seek(FileHandle handle, int32_t offset, uint8_t origin);   // fn 42h
    FileStatus remove(const char* path);                                              // fn 41h
    FileStatus rename(const char* from, const char* to);                              // fn 56h
    FileResult<uint8_t> attributes(const char* path);                                 // fn 43h 00h
    FileResult<DosStamp> stamp(FileHandle handle);                                    // fn 57h 00h
    FileStatus find_first(const char* pattern, uint8_t attributes, FindData& found);  // fn 4Eh
    FileStatus find_next(FindData& found);                                            // fn 4Fh

    // The files a program left open closed, as DOS closes them when it ends;
    // the standard handles and devices stay as they are.
    void close_files();

    struct Slot {
        HandleKind kind = HandleKind::closed;
        FileAccess access = FileAccess::read_write;
        StoreFile file = 0;
        uint32_t position = 0;
    };
    // The handles, so that a machine with no file open can be handed on.
    using State = std::array<Slot, dos_handles_per_program>;
    const State& state() const { return slots_; }
    void restore(const State& state) { slots_ = state; }

private:

    FileResult<FileHandle> take(HandleKind kind, FileAccess access, StoreFile file);
    bool has_free_slot() const;
    Slot* file_slot(FileHandle handle);
    FileStatus search(FindData& found);

    Store& store_;
    State slots_;
};

}  // namespace rmkit::files
