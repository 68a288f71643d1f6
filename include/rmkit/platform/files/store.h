// Where the files of a provider that keeps them itself lie: memory (the
// simulated PC) or a host folder (the host, the emulator's --dir). A store
// knows entries and bytes; the DOS rules over it (handles, access, the
// errors for each misuse) are DosFiles's, the same for every store.
#pragma once

#include <stdint.h>

#include <rmkit/files/dos_names.h>
#include <rmkit/files/file_types.h>

namespace rmkit::files {

// An open file of a store, valid until closed.
using StoreFile = int32_t;

// A folder a search lists, as the search record keeps it.
using FolderId = uint16_t;

// The names DOS lists first in a folder below the root.
inline constexpr DosName dos_this_folder{{'.', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '}};
inline constexpr DosName dos_parent_folder{{'.', '.', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '}};

struct Entry {
    DosName name;
    uint8_t attributes;
    DosStamp stamp;
    uint32_t size;
};

// For a store's entry_at: true with `entry` set when `index` is one of the
// two dots of a folder below the root; else `index` becomes the place among
// the folder's own entries.
bool dot_entry(bool below_root, uint16_t& index, Entry& entry);

class Store {
public:
    virtual ~Store() = default;

    // The entry a path names (a file or a folder): file not found, or path
    // not found when a folder on the way is missing.
    virtual FileResult<Entry> entry(const DosPath& path) = 0;
    // An existing file, for reading and for writing as asked.
    virtual FileResult<StoreFile> open(const DosPath& path, bool writable) = 0;
    // A new file, or an existing one emptied, open for reading and writing.
    virtual FileResult<StoreFile> create(const DosPath& path, uint8_t attributes) = 0;
    virtual void close(StoreFile file) = 0;

    // At most `count` bytes from byte `at` on: fewer at the end of the file.
    virtual FileResult<uint16_t> read(StoreFile file, uint32_t at, void* storage, uint16_t count) = 0;
    // `count` bytes at byte `at`, the gap past the end filled with zeros; a
    // full store writes fewer.
    virtual FileResult<uint16_t> write(StoreFile file, uint32_t at, const void* bytes, uint16_t count) = 0;
    // The file ends at `size` (DOS's write of no bytes).
    virtual FileStatus resize(StoreFile file, uint32_t size) = 0;
    virtual uint32_t size(StoreFile file) = 0;
    virtual DosStamp stamp(StoreFile file) = 0;

    virtual FileStatus remove(const DosPath& path) = 0;        // a file, not a folder
    virtual FileStatus rename(const DosPath& from, const DosPath& to) = 0;   // `to` is free

    // The folder whose parts are the first `depth` of `path`, for a search.
    virtual FileResult<FolderId> folder(const DosPath& path, uint8_t depth) = 0;
    // Its entry at `index`: in a folder below the root "." and ".." first,
    // as DOS lists them, then the rest in name order; false past the last.
    virtual bool entry_at(FolderId folder, uint16_t index, Entry& entry) = 0;
};

}  // namespace rmkit::files
