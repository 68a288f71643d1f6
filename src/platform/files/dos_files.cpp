/*
 * Gives DOS's handle and path calls over a Store, which holds the files themselves. Paths are
 * parsed and device names caught before the store is asked, and DOS's rules on attributes and
 * access are applied here. Opening or creating a file puts it in a slot whose index is the handle,
 * and reads, writes and seeks work from the position kept in that slot. Searches use no slot:
 * their state travels in the caller's record between find_first and find_next.
 */
#include <rmkit/platform/files/dos_files.h>

#include <string.h>

namespace rmkit::files {

namespace {

// Drives count from A = 1, so a drive C would give 3.
constexpr uint8_t search_drive = dos_only_drive - 'A' + 1;   // byte 0 of the record, as DOS has it

// Where a search keeps itself in the first 21 bytes of its record.
struct SearchState {
    // search compares this with search_drive to tell a record that find_first filled from one it
    // did not.
    uint8_t drive;
    DosName pattern;
    uint8_t attributes;
    FolderId folder;
    // The index of the folder entry to look at next, not of the one last found.
    uint16_t next;
} __attribute__((packed));
// Packing keeps padding out of the state, which is copied byte for byte into the record and back,
// so a larger field here must still fit.
static_assert(sizeof(SearchState) <= sizeof(FindData::search), "the state fits DOS's reserved bytes");

bool is_file(const Entry& entry) { return (entry.attributes & (attr_directory | attr_volume)) == 0; }

// A search lists read-only and archived files always, hidden and system files
// and folders when asked for.
bool listed(const Entry& entry, uint8_t asked) {
    // An entry is left out if it has even one of these attributes that was not asked for: a hidden
    // system file stays out when only hidden files are asked for. Volume labels are left out
    // whatever is asked.
    constexpr uint8_t on_request = attr_hidden | attr_system | attr_directory;
    return (entry.attributes & on_request & ~asked) == 0 && (entry.attributes & attr_volume) == 0;
}

}  // namespace

// The standard handles are taken from the start, so the first file opened gets the handle after
// them unless a standard one has been closed.
DosFiles::DosFiles(Store& store) : store_(store) {
    for (FileHandle handle = 0; handle < dos_standard_handles; ++handle)
        slots_[handle].kind = HandleKind::standard;
}

DosFiles::~DosFiles() { close_files(); }

// Closes the store's files and leaves standard and device handles as they are. The slots are
// cleared, so the destructor does not close the same file again after an earlier call.
void DosFiles::close_files() {
    for (Slot& slot : slots_) {
        if (slot.kind != HandleKind::file) continue;
        store_.close(slot.file);
        slot = Slot{};
    }
}

// A handle past the table counts as closed. Other methods rely on this check before they index
// slots_ with a handle from the program.
HandleKind DosFiles::kind(FileHandle handle) const {
    return handle < slots_.size() ? slots_[handle].kind : HandleKind::closed;
}

// Gives out the lowest closed handle, as DOS does, so closing handle 1 makes the next open return
// 1. It takes over the store file passed in: when no slot is closed, the file is closed here, as
// the caller has no handle to close it by.
FileResult<FileHandle> DosFiles::take(HandleKind kind, FileAccess access, StoreFile file) {
    for (FileHandle handle = 0; handle < slots_.size(); ++handle) {
        Slot& slot = slots_[handle];
        if (slot.kind == HandleKind::closed) {
            slot = Slot{kind, access, file, 0};
            return {handle, dos_ok};
        }
    }
    if (kind == HandleKind::file) store_.close(file);
    return FileResult<FileHandle>::failed(dos_error_too_many_open_files);
}

bool DosFiles::has_free_slot() const {
    for (const Slot& slot : slots_)
        if (slot.kind == HandleKind::closed) return true;
    return false;
}

// Gives a slot only for a handle on a store file; closed, standard and device handles give null.
// The store file number of a device slot is a mere 0 and must not reach the store.
DosFiles::Slot* DosFiles::file_slot(FileHandle handle) {
    if (kind(handle) != HandleKind::file) return nullptr;
    return &slots_[handle];
}

FileResult<FileHandle> DosFiles::open(const char* text, uint8_t mode) {
    // Only the access bits are judged; the other bits of the mode are ignored.
    if ((mode & file_access_mask) > static_cast<uint8_t>(FileAccess::read_write))
        return FileResult<FileHandle>::failed(dos_error_invalid_access);
    const auto access = static_cast<FileAccess>(mode & file_access_mask);
    DosPath path;
    if (const uint16_t error = dos_path_of(text, PathLast::name, path)) return FileResult<FileHandle>::failed(error);
    // Device names are settled before the store is asked, so a file with such a name cannot be
    // reached.
    switch (dos_device_of(path.last())) {
    case DosDevice::console: return take(HandleKind::console, access, 0);
    case DosDevice::null: return take(HandleKind::null, access, 0);
    case DosDevice::other: return FileResult<FileHandle>::failed(dos_error_access_denied);
    case DosDevice::none: break;
    }
    const FileResult<Entry> found = store_.entry(path);
    if (!found.ok()) return FileResult<FileHandle>::failed(found.error);
    const bool writes = access != FileAccess::read;
    // Folders and volume labels cannot be opened, and a read-only file can be opened for reading
    // only.
    if (!is_file(found.value) || (writes && (found.value.attributes & attr_read_only) != 0))
        return FileResult<FileHandle>::failed(dos_error_access_denied);
    // Checked before the store opens anything, so a full table costs no open and close.
    if (!has_free_slot()) return FileResult<FileHandle>::failed(dos_error_too_many_open_files);
    const FileResult<StoreFile> opened = store_.open(path, writes);
    if (!opened.ok()) return FileResult<FileHandle>::failed(opened.error);
    return take(HandleKind::file, access, opened.value);
}

FileResult<FileHandle> DosFiles::create(const char* text, uint8_t attributes) {
    DosPath path;
    if (const uint16_t error = dos_path_of(text, PathLast::name, path)) return FileResult<FileHandle>::failed(error);
    switch (dos_device_of(path.last())) {
    case DosDevice::console: return take(HandleKind::console, FileAccess::read_write, 0);
    case DosDevice::null: return take(HandleKind::null, FileAccess::read_write, 0);
    case DosDevice::other: return FileResult<FileHandle>::failed(dos_error_access_denied);
    case DosDevice::none: break;
    }
    const FileResult<Entry> found = store_.entry(path);
    // An ordinary file already there is let through to the store's create; a folder, a volume
    // label or a read-only file is not.
    if (found.ok() && (!is_file(found.value) || (found.value.attributes & attr_read_only) != 0))
        return FileResult<FileHandle>::failed(dos_error_access_denied);
    // A missing file is the usual case here; other errors, such as a folder on the way that is not
    // there, go back to the caller.
    if (!found.ok() && found.error != dos_error_file_not_found) return FileResult<FileHandle>::failed(found.error);
    // This must come before the store's create, or a call that fails for want of a handle would
    // already have changed the disk.
    if (!has_free_slot()) return FileResult<FileHandle>::failed(dos_error_too_many_open_files);
    // Attribute bits outside attr_settable are dropped without an error.
    const FileResult<StoreFile> made = store_.create(path, attributes & attr_settable);
    if (!made.ok()) return FileResult<FileHandle>::failed(made.error);
    return take(HandleKind::file, FileAccess::read_write, made.value);
}

// Standard and device handles can be closed too; that just frees the slot for take to give out
// again.
FileStatus DosFiles::close(FileHandle handle) {
    if (kind(handle) == HandleKind::closed) return {dos_error_invalid_handle};
    Slot& slot = slots_[handle];
    if (slot.kind == HandleKind::file) store_.close(slot.file);
    slot = Slot{};
    return {dos_ok};
}

FileResult<uint16_t> DosFiles::read(FileHandle handle, void* storage, uint16_t count) {
    // The null device is at its end from the start: zero bytes and no error.
    if (kind(handle) == HandleKind::null) return {0, dos_ok};
    Slot* slot = file_slot(handle);
    // Standard and console handles end here as well, so a caller has to serve those itself after
    // asking kind.
    if (slot == nullptr) return FileResult<uint16_t>::failed(dos_error_invalid_handle);
    if (slot->access == FileAccess::write) return FileResult<uint16_t>::failed(dos_error_access_denied);
    const FileResult<uint16_t> got = store_.read(slot->file, slot->position, storage, count);
    // Moves on by what was read, not by what was asked, so a short read leaves the position at the
    // last byte delivered.
    if (got.ok()) slot->position += got.value;
    return got;
}

FileResult<uint16_t> DosFiles::write(FileHandle handle, const void* bytes, uint16_t count) {
    // The null device reports every byte as written and keeps none.
    if (kind(handle) == HandleKind::null) return {count, dos_ok};
    Slot* slot = file_slot(handle);
    if (slot == nullptr) return FileResult<uint16_t>::failed(dos_error_invalid_handle);
    if (slot->access == FileAccess::read) return FileResult<uint16_t>::failed(dos_error_access_denied);
    // A write of no bytes sets the file's size to the position, as in DOS: at position 100, a
    // longer file is cut to 100 bytes.
    if (count == 0) {
        const FileStatus resized = store_.resize(slot->file, slot->position);
        return {0, resized.error};
    }
    // Past the largest file, what fits is written and the rest is refused as
    // a full disk refuses it.
    const uint32_t room = slot->position >= dos_file_size_max ? 0 : dos_file_size_max - slot->position;
    // With 10 bytes of room and a count of 100 this is 10. It is never more than count, so the
    // cast to 16 bits loses nothing.
    const auto fitting = static_cast<uint16_t>(room < count ? room : count);
    // Nothing fits, which is reported as success with zero bytes; the caller tells it from a full
    // write by the count. The store is not called.
    if (fitting == 0) return {0, dos_ok};
    const FileResult<uint16_t> put = store_.write(slot->file, slot->position, bytes, fitting);
    if (put.ok()) slot->position += put.value;
    return put;
}

// Moves the position without touching the file, so a place past the file's end is accepted up to
// the largest file size. The origin is checked before the handle's kind, so a bad origin fails on
// a device too.
FileResult<uint32_t> DosFiles::seek(FileHandle handle, int32_t offset, uint8_t origin) {
    if (kind(handle) == HandleKind::closed) return FileResult<uint32_t>::failed(dos_error_invalid_handle);
    if (origin > static_cast<uint8_t>(SeekFrom::end)) return FileResult<uint32_t>::failed(dos_error_invalid_function);
    Slot* slot = file_slot(handle);
    if (slot == nullptr) return {0, dos_ok};   // a device has no position
    // Stays 0 for a seek from the start. The sum is made in 64 bits so that a negative result
    // shows as such instead of wrapping.
    int64_t base = 0;
    if (origin == static_cast<uint8_t>(SeekFrom::current)) base = slot->position;
    if (origin == static_cast<uint8_t>(SeekFrom::end)) base = store_.size(slot->file);
    const int64_t target = base + offset;
    // In a file of 100 bytes, -10 from the end gives 90, while -101 gives -1 and fails with the
    // position unchanged.
    if (target < 0 || target > dos_file_size_max) return FileResult<uint32_t>::failed(dos_error_seek);
    slot->position = static_cast<uint32_t>(target);
    return {slot->position, dos_ok};
}

FileStatus DosFiles::remove(const char* text) {
    DosPath path;
    if (const uint16_t error = dos_path_of(text, PathLast::name, path)) return {error};
    if (dos_device_of(path.last()) != DosDevice::none) return {dos_error_access_denied};
    const FileResult<Entry> found = store_.entry(path);
    if (!found.ok()) return {found.error};
    // Folders, volume labels and read-only files are not removed.
    if (!is_file(found.value) || (found.value.attributes & attr_read_only) != 0) return {dos_error_access_denied};
    return store_.remove(path);
}

FileStatus DosFiles::rename(const char* from_text, const char* to_text) {
    DosPath from;
    DosPath to;
    if (const uint16_t error = dos_path_of(from_text, PathLast::name, from)) return {error};
    if (const uint16_t error = dos_path_of(to_text, PathLast::name, to)) return {error};
    if (dos_device_of(from.last()) != DosDevice::none || dos_device_of(to.last()) != DosDevice::none)
        return {dos_error_access_denied};
    const FileResult<Entry> found = store_.entry(from);
    if (!found.ok()) return {found.error};
    // A read-only file may be renamed, though it may not be removed.
    if (!is_file(found.value)) return {dos_error_access_denied};
    const FileResult<Entry> taken = store_.entry(to);
    // The new name must be free, so renaming a file to its own name is refused too.
    if (taken.ok()) return {dos_error_access_denied};
    // "File not found" is the answer wanted for the new name; another error means the path itself
    // will not do.
    if (taken.error != dos_error_file_not_found) return {taken.error};
    return store_.rename(from, to);
}

FileResult<uint8_t> DosFiles::attributes(const char* text) {
    DosPath path;
    if (const uint16_t error = dos_path_of(text, PathLast::name, path)) return FileResult<uint8_t>::failed(error);
    // A device has no directory entry, so its name counts as a file not found. A folder's
    // attributes are given like a file's.
    if (dos_device_of(path.last()) != DosDevice::none) return FileResult<uint8_t>::failed(dos_error_file_not_found);
    const FileResult<Entry> found = store_.entry(path);
    if (!found.ok()) return FileResult<uint8_t>::failed(found.error);
    return {found.value.attributes, dos_ok};
}

FileResult<DosStamp> DosFiles::stamp(FileHandle handle) {
    Slot* slot = file_slot(handle);
    if (slot == nullptr) return FileResult<DosStamp>::failed(dos_error_invalid_handle);
    return {store_.stamp(slot->file), dos_ok};
}

FileStatus DosFiles::find_first(const char* text, uint8_t attributes, FindData& found) {
    DosPath path;
    if (const uint16_t error = dos_path_of(text, PathLast::pattern, path)) return {error};
    // The last part of the path is the pattern, so depth - 1 leaves the folder to search.
    const FileResult<FolderId> folder = store_.folder(path, static_cast<uint8_t>(path.depth - 1));
    if (!folder.ok()) return {folder.error};
    const SearchState state{search_drive, path.last(), attributes, folder.value, 0};
    // Clears the bytes the state does not fill, so none of the caller's old data stays in the
    // record.
    memset(found.search, 0, sizeof found.search);
    memcpy(found.search, &state, sizeof state);
    return search(found);   // nothing matching at all is "no more files" too
}

FileStatus DosFiles::find_next(FindData& found) { return search(found); }

// Goes on from the entry after the last one looked at and fills the record with the next match.
// With A.TXT, B.DAT and C.TXT and the pattern *.TXT, the first call finds A.TXT and keeps next =
// 1; the second passes over B.DAT, finds C.TXT and keeps next = 3.
FileStatus DosFiles::search(FindData& found) {
    SearchState state;
    memcpy(&state, found.search, sizeof state);
    if (state.drive != search_drive) return {dos_error_no_more_files};
    Entry entry;
    while (store_.entry_at(state.folder, state.next, entry)) {
        // Counted before the entry is judged, so a skipped or returned entry is not met again.
        ++state.next;
        if (!listed(entry, state.attributes) || !dos_name_matches(state.pattern, entry.name)) continue;
        memcpy(found.search, &state, sizeof state);
        found.attributes = entry.attributes;
        found.time = entry.stamp.time;
        found.date = entry.stamp.date;
        found.size = entry.size;
        // Clears the name field first, so a short name leaves no tail of a longer one found
        // before.
        memset(found.name, 0, sizeof found.name);
        dos_name_text(entry.name, found.name);
        return {dos_ok};
    }
    // Keeps the place reached at the end, so the next call does not go through the same entries
    // again.
    memcpy(found.search, &state, sizeof state);
    return {dos_error_no_more_files};
}

}  // namespace rmkit::files
