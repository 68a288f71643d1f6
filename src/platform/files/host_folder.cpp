/*
 * Serves DOS file calls from a real host directory, keeping one descriptor on its root and
 * reaching everything else relative to it. A DOS path is resolved one part at a time: the current
 * folder is listed, its host names are turned into the DOS names they can be seen under, and the
 * matching host name is opened. Open files are plain host descriptors, valid until handed back to
 * close. Directory searches keep only the host names leading to a folder, and reopen and relist it
 * to fetch an entry. Host errors leave as DOS error codes.
 */
#include <rmkit/platform/files/host_folder.h>

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <system_error>

namespace rmkit::files {

namespace {

// O_NOFOLLOW makes the open fail on a symbolic link, so a link put in place of a listed folder
// cannot lead a walk elsewhere.
constexpr int folder_flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
// O_NONBLOCK: a FIFO put in place of a file after it was listed must not
// block the open; the descriptor is checked to be a regular file after.
constexpr int file_flags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
constexpr mode_t new_file_mode = 0666;
constexpr mode_t write_bits = S_IWUSR | S_IWGRP | S_IWOTH;

// Closes a descriptor at the end of a scope.
class Closer {
public:
    explicit Closer(int fd) : fd_(fd) {}
    ~Closer() {
        if (fd_ >= 0) ::close(fd_);
    }
    // A copy would close the same number twice, and by the second time it could belong to a file
    // opened since.
    Closer(const Closer&) = delete;
    Closer& operator=(const Closer&) = delete;

private:
    int fd_;
};

// The DOS name a host name is seen under: it must read back as itself,
// letter case aside, and be no device.
bool seen_as(const char* host, DosName& name) {
    size_t length = 0;
    for (; host[length] != '\0'; ++length)
        if (static_cast<unsigned char>(host[length]) >= 0x80) return false;
    if (!dos_name_of(host, length, name) || dos_device_of(name) != DosDevice::none) return false;
    char text[dos_name_text_max + 1];
    // A name that was cut to fit reads back with another length and is dropped here; equal lengths
    // also keep the loop below inside text. For readme.txt both are 10, and 'r' (114) matches 'R'
    // (82) through the difference of 32.
    if (dos_name_text(name, text) != length) return false;
    for (size_t i = 0; i < length; ++i)
        if (text[i] != host[i] && text[i] != host[i] - ('a' - 'A')) return false;
    return true;
}

// DOS stamps cover 1980 to 2107, so times outside are pinned to the nearer end. The last second is
// 58 because a stamp counts seconds in steps of two. tm_year counts from 1900 and tm_mon from 0,
// so 124 and 0 become January 2024.
DosStamp stamp_of(time_t seconds) {
    struct tm local{};
    localtime_r(&seconds, &local);
    const int year = local.tm_year + 1900;
    if (year < 1980) return DosStamp::of(1980, 1, 1, 0, 0, 0);
    if (year > 2107) return DosStamp::of(2107, 12, 31, 23, 59, 58);
    return DosStamp::of(static_cast<uint16_t>(year), static_cast<uint8_t>(local.tm_mon + 1),
                        static_cast<uint8_t>(local.tm_mday), static_cast<uint8_t>(local.tm_hour),
                        static_cast<uint8_t>(local.tm_min), static_cast<uint8_t>(local.tm_sec));
}

// The owner's write bit alone decides read-only: mode 0644 gives archive, 0444 gives archive and
// read-only.
uint8_t attributes_of(const struct stat& status) {
    if (S_ISDIR(status.st_mode)) return attr_directory;
    return static_cast<uint8_t>(attr_archive | ((status.st_mode & S_IWUSR) == 0 ? attr_read_only : 0));
}

// Folders get size 0 and an empty stamp, whatever the host reports. A file size past
// dos_file_size_max is pinned to it before the cast, which would otherwise keep just the low 32
// bits.
Entry entry_of(const DosName& name, const struct stat& status) {
    const bool is_folder = S_ISDIR(status.st_mode);
    const auto size = static_cast<uint64_t>(status.st_size);
    return Entry{name, attributes_of(status), is_folder ? DosStamp{} : stamp_of(status.st_mtime),
                 is_folder ? 0 : static_cast<uint32_t>(size > dos_file_size_max ? dos_file_size_max : size)};
}

// What DOS says for what the host said.
uint16_t dos_error_of(int error) {
    // Errors without a case of their own, EACCES and ELOOP among them, come out as access denied.
    switch (error) {
    case ENOENT: return dos_error_file_not_found;
    case ENOTDIR: return dos_error_path_not_found;
    case EMFILE:
    case ENFILE: return dos_error_too_many_open_files;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return dos_error_disk_full;
    default: return dos_error_access_denied;
    }
}

}  // namespace

std::string host_drive_c() {
    // An unset variable and an empty one both fall back to the current directory.
    const char* chosen = getenv("RMKIT_DRIVE_C");
    return chosen != nullptr && chosen[0] != '\0' ? chosen : ".";
}

// The root is opened without O_NOFOLLOW, so the path given may itself be a link to a directory. A
// failure throws, and as the destructor of a half-built object does not run, root_ is a valid
// descriptor whenever ~HostFolder closes it.
HostFolder::HostFolder(const std::string& path, FolderAccess access)
    : root_(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)), access_(access) {
    if (root_ < 0) throw std::system_error(errno, std::generic_category(), "drive C: " + path);
}

HostFolder::~HostFolder() { ::close(root_); }

// Returns one Seen for each DOS name in the folder, sorted. A folder that cannot be read gives the
// same empty list as an empty one. The descriptor passed in stays open and remains the caller's.
std::vector<HostFolder::Seen> HostFolder::listing(int folder) {
    std::vector<Seen> seen;
    // Opening "." gives the stream a read position of its own, which a dup of folder would share.
    // Once fdopendir succeeds the stream owns this descriptor, and closedir closes it without
    // touching folder.
    const int own = openat(folder, ".", folder_flags);
    if (own < 0) return seen;
    DIR* entries = fdopendir(own);
    if (entries == nullptr) {
        ::close(own);
        return seen;
    }
    while (const dirent* host = readdir(entries)) {
        DosName name;
        if (!seen_as(host->d_name, name)) continue;
        struct stat status{};
        // An entry deleted since readdir returned it fails here and is passed over.
        // AT_SYMLINK_NOFOLLOW reports a link as a link, so the type test below can drop it.
        if (fstatat(folder, host->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode)) continue;   // links, devices, pipes
        seen.push_back(Seen{name, host->d_name, S_ISDIR(status.st_mode)});
    }
    closedir(entries);
    // Name order; of host names that differ in letter case only, the first
    // in byte order is the one seen.
    std::sort(seen.begin(), seen.end(), [](const Seen& a, const Seen& b) {
        const int by_name = std::char_traits<char>::compare(a.name.bytes, b.name.bytes, sizeof a.name.bytes);
        return by_name != 0 ? by_name < 0 : a.host < b.host;
    });
    // unique drops neighbours only, so it relies on the sort. With README.TXT and readme.txt in
    // one folder, 'R' (0x52) sorts before 'r' (0x72) and README.TXT is kept.
    seen.erase(std::unique(seen.begin(), seen.end(), [](const Seen& a, const Seen& b) { return a.name == b.name; }),
               seen.end());
    return seen;
}

// Goes through listing instead of trying the name on the host, so a lookup picks the same host
// file that a directory search shows. The price is a full read of the folder per call. seen keeps
// its old value when nothing matches.
bool HostFolder::find(int folder, const DosName& name, Seen& seen) {
    for (Seen& candidate : listing(folder)) {
        if (candidate.name == name) {
            seen = std::move(candidate);
            return true;
        }
    }
    return false;
}

// Follows the first depth parts of path and returns a descriptor the caller must close; depth 0
// gives a new descriptor for the root. For A\B\C.TXT the methods that work on the file pass 2 and
// look up C.TXT themselves. hosts, if given, collects the host names passed and may be partly
// filled on failure.
FileResult<int> HostFolder::walk(const DosPath& path, uint8_t depth, std::vector<std::string>* hosts) {
    int folder = openat(root_, ".", folder_flags);
    if (folder < 0) return FileResult<int>::failed(dos_error_path_not_found);
    for (uint8_t i = 0; i < depth; ++i) {
        Seen seen;
        const bool found = find(folder, path.parts[i], seen) && seen.is_folder;
        // The inner folder is opened before the outer one is closed because its name is relative
        // to it. A file in the middle of the path counts as not found too.
        const int inner = found ? openat(folder, seen.host.c_str(), folder_flags) : -1;
        ::close(folder);
        if (inner < 0) return FileResult<int>::failed(dos_error_path_not_found);
        if (hosts != nullptr) hosts->push_back(seen.host);
        folder = inner;
    }
    return {folder, dos_ok};
}

// The path needs at least one part, here and in the other methods that walk to depth - 1.
FileResult<Entry> HostFolder::entry(const DosPath& path) {
    const FileResult<int> folder = walk(path, static_cast<uint8_t>(path.depth - 1));
    if (!folder.ok()) return FileResult<Entry>::failed(folder.error);
    const Closer closer{folder.value};
    Seen seen;
    struct stat status{};
    // Seen carries neither size nor time, hence the second stat. A file that vanishes in between
    // still gives file not found.
    if (!find(folder.value, path.last(), seen) ||
        fstatat(folder.value, seen.host.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return FileResult<Entry>::failed(dos_error_file_not_found);
    return {entry_of(path.last(), status), dos_ok};
}

FileResult<StoreFile> HostFolder::open(const DosPath& path, bool writable) {
    // Refused before any lookup, so a read-only drive answers access denied even for a name that
    // does not exist.
    if (writable && access_ == FolderAccess::read_only) return FileResult<StoreFile>::failed(dos_error_access_denied);
    const FileResult<int> folder = walk(path, static_cast<uint8_t>(path.depth - 1));
    if (!folder.ok()) return FileResult<StoreFile>::failed(folder.error);
    const Closer closer{folder.value};
    Seen seen;
    if (!find(folder.value, path.last(), seen) || seen.is_folder)
        return FileResult<StoreFile>::failed(dos_error_file_not_found);
    const int file = openat(folder.value, seen.host.c_str(), file_flags | (writable ? O_RDWR : O_RDONLY));
    if (file < 0) return FileResult<StoreFile>::failed(dos_error_of(errno));
    struct stat status{};
    if (fstat(file, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(file);
        return FileResult<StoreFile>::failed(dos_error_file_not_found);
    }
    return {file, dos_ok};
}

FileResult<StoreFile> HostFolder::create(const DosPath& path, uint8_t attributes) {
    if (access_ == FolderAccess::read_only) return FileResult<StoreFile>::failed(dos_error_access_denied);
    const FileResult<int> folder = walk(path, static_cast<uint8_t>(path.depth - 1));
    if (!folder.ok()) return FileResult<StoreFile>::failed(folder.error);
    const Closer closer{folder.value};
    Seen seen;
    std::string host;
    // Keeping the host's spelling makes a create of README.TXT empty an existing readme.txt, not
    // add a second file beside it. A name held by a folder also gets here; openat then fails and
    // the answer is access denied.
    if (find(folder.value, path.last(), seen)) {
        host = seen.host;
    } else {
        char text[dos_name_text_max + 1];
        dos_name_text(path.last(), text);
        host = text;
    }
    // For a read-only file 0666 & ~0222 leaves 0444, which the umask may cut further. The mode
    // governs later opens only, so the descriptor returned here can still be written through.
    const mode_t mode = (attributes & attr_read_only) != 0 ? new_file_mode & ~write_bits : new_file_mode;
    const int file = openat(folder.value, host.c_str(), file_flags | O_RDWR | O_CREAT | O_TRUNC, mode);
    if (file < 0) return FileResult<StoreFile>::failed(dos_error_of(errno));
    struct stat status{};
    if (fstat(file, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(file);
        return FileResult<StoreFile>::failed(dos_error_access_denied);
    }
    return {file, dos_ok};
}

void HostFolder::close(StoreFile file) { ::close(file); }

// pread takes its position with each call, so the descriptor's own offset plays no part. Short
// reads are continued, and a result below count means the end of the file was reached.
FileResult<uint16_t> HostFolder::read(StoreFile file, uint32_t at, void* storage, uint16_t count) {
    size_t done = 0;
    while (done < count) {
        const ssize_t got = pread(file, static_cast<char*>(storage) + done, count - done, static_cast<off_t>(at + done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return FileResult<uint16_t>::failed(dos_error_of(errno));
        if (got == 0) break;
        done += static_cast<size_t>(got);
    }
    return {static_cast<uint16_t>(done), dos_ok};
}

FileResult<uint16_t> HostFolder::write(StoreFile file, uint32_t at, const void* bytes, uint16_t count) {
    size_t done = 0;
    while (done < count) {
        const ssize_t put =
            pwrite(file, static_cast<const char*>(bytes) + done, count - done, static_cast<off_t>(at + done));
        if (put < 0 && errno == EINTR) continue;
        // If 300 of 512 bytes went in before the disk filled, the call succeeds with 300; the
        // count can also be 0. Other errors fail the whole call, even after some bytes went in.
        if (put < 0 && dos_error_of(errno) == dos_error_disk_full) break;   // DOS writes fewer
        if (put < 0) return FileResult<uint16_t>::failed(dos_error_of(errno));
        if (put == 0) break;
        done += static_cast<size_t>(put);
    }
    return {static_cast<uint16_t>(done), dos_ok};
}

// Growing fills the new part with zeros and shrinking drops the bytes past size.
FileStatus HostFolder::resize(StoreFile file, uint32_t size) {
    while (ftruncate(file, static_cast<off_t>(size)) != 0) {
        if (errno != EINTR) return {dos_error_of(errno)};
    }
    return {dos_ok};
}

uint32_t HostFolder::size(StoreFile file) {
    struct stat status{};
    if (fstat(file, &status) != 0) return 0;
    // entry_of is borrowed for its size limit; the empty name is not used.
    return entry_of(DosName{}, status).size;
}

DosStamp HostFolder::stamp(StoreFile file) {
    struct stat status{};
    if (fstat(file, &status) != 0) return DosStamp{};
    return stamp_of(status.st_mtime);
}

FileStatus HostFolder::remove(const DosPath& path) {
    if (access_ == FolderAccess::read_only) return {dos_error_access_denied};
    const FileResult<int> folder = walk(path, static_cast<uint8_t>(path.depth - 1));
    if (!folder.ok()) return {folder.error};
    const Closer closer{folder.value};
    Seen seen;
    if (!find(folder.value, path.last(), seen)) return {dos_error_file_not_found};
    // Seen tells folders apart before unlinkat is tried, so they get a fixed answer that does not
    // depend on the host's error.
    if (seen.is_folder) return {dos_error_access_denied};
    if (unlinkat(folder.value, seen.host.c_str(), 0) != 0) return {dos_error_of(errno)};
    return {dos_ok};
}

// Both parent folders stay open until the rename, as each name is given relative to its own. The
// source may be a folder as well as a file.
FileStatus HostFolder::rename(const DosPath& from, const DosPath& to) {
    if (access_ == FolderAccess::read_only) return {dos_error_access_denied};
    const FileResult<int> from_folder = walk(from, static_cast<uint8_t>(from.depth - 1));
    if (!from_folder.ok()) return {from_folder.error};
    const Closer from_closer{from_folder.value};
    const FileResult<int> to_folder = walk(to, static_cast<uint8_t>(to.depth - 1));
    if (!to_folder.ok()) return {to_folder.error};
    const Closer to_closer{to_folder.value};
    Seen seen;
    if (!find(from_folder.value, from.last(), seen)) return {dos_error_file_not_found};
    char text[dos_name_text_max + 1];
    dos_name_text(to.last(), text);
    // Never over a host file, whatever its name's case: DOS refuses a rename
    // onto a name in use.
    if (renameat2(from_folder.value, seen.host.c_str(), to_folder.value, text, RENAME_NOREPLACE) != 0)
        return {errno == EEXIST ? dos_error_access_denied : dos_error_of(errno)};
    return {dos_ok};
}

FileResult<FolderId> HostFolder::folder(const DosPath& path, uint8_t depth) {
    std::vector<std::string> hosts;
    // The walk proves that the folder exists and collects its host names; the descriptor is closed
    // at once, so a search holds nothing open between calls. The root gives an empty list.
    const FileResult<int> folder = walk(path, depth, &hosts);
    if (!folder.ok()) return FileResult<FolderId>::failed(folder.error);
    ::close(folder.value);
    // An id is a position in searched_, which only grows, so ids given out stay valid. Asking for
    // folders X, Y, X gives 0, 1, 0.
    const auto known = std::find(searched_.begin(), searched_.end(), hosts);
    if (known != searched_.end()) return {static_cast<FolderId>(known - searched_.begin()), dos_ok};
    searched_.push_back(std::move(hosts));
    return {static_cast<FolderId>(searched_.size() - 1), dos_ok};
}

bool HostFolder::entry_at(FolderId folder, uint16_t index, Entry& entry) {
    if (folder >= searched_.size()) return false;
    if (dot_entry(!searched_[folder].empty(), index, entry)) return true;
    int at = openat(root_, ".", folder_flags);
    // Retraces the recorded host names from the root, closing each folder once the next is open.
    // If one has gone, at is -1 and the search ends with nothing left to close.
    for (const std::string& host : searched_[folder]) {
        if (at < 0) return false;
        const int inner = openat(at, host.c_str(), folder_flags);
        ::close(at);
        at = inner;
    }
    if (at < 0) return false;
    const Closer closer{at};
    // The listing is sorted, so an index means the same entry from call to call as long as the
    // folder does not change.
    const std::vector<Seen> seen = listing(at);
    if (index >= seen.size()) return false;
    struct stat status{};
    if (fstatat(at, seen[index].host.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) return false;
    entry = entry_of(seen[index].name, status);
    return true;
}

}  // namespace rmkit::files
