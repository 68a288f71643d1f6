// The simulated PC's drive C: files and folders in memory, with a capacity
// (a write past it is short, as on a full disk) and the date and time of the
// machine's clock on every file written. A test puts files on it before a run
// and reads what the program left after.
#pragma once

#include <stdint.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <rmkit/platform/devices/clock.h>
#include <rmkit/platform/files/store.h>

namespace rmkit::files {

// A file as a test gives it or reads it back. The path is DOS's
// ("SUB\\DATA.TXT", from the root; folders on the way come into being).
struct DiskFile {
    std::string path;
    std::string bytes;
    uint8_t attributes = 0;
    DosStamp stamp = DosStamp::of(2025, 6, 14, 9, 0, 0);

    bool operator==(const DiskFile&) const = default;
};

inline constexpr uint32_t default_disk_capacity = 16 * 1024 * 1024;

class MemoryDisk final : public Store {
public:
    MemoryDisk(devices::Clock& clock, uint32_t capacity = default_disk_capacity);

    // A path that is not DOS's, or a file over a folder or under a file,
    // throws std::invalid_argument.
    void add(const DiskFile& file);
    void add_folder(const std::string& path);
    // Every file, in name order, with the path as DOS shows it.
    std::vector<DiskFile> files() const;
    std::optional<DiskFile> file(const std::string& path) const;
    uint32_t used() const;   // bytes of every file, those deleted while open too

    FileResult<Entry> entry(const DosPath& path) override;
    FileResult<StoreFile> open(const DosPath& path, bool writable) override;
    FileResult<StoreFile> create(const DosPath& path, uint8_t attributes) override;
    void close(StoreFile file) override;
    FileResult<uint16_t> read(StoreFile file, uint32_t at, void* storage, uint16_t count) override;
    FileResult<uint16_t> write(StoreFile file, uint32_t at, const void* bytes, uint16_t count) override;
    FileStatus resize(StoreFile file, uint32_t size) override;
    uint32_t size(StoreFile file) override;
    DosStamp stamp(StoreFile file) override;
    FileStatus remove(const DosPath& path) override;
    FileStatus rename(const DosPath& from, const DosPath& to) override;
    FileResult<FolderId> folder(const DosPath& path, uint8_t depth) override;
    bool entry_at(FolderId folder, uint16_t index, Entry& entry) override;

    struct Node {
        std::string bytes;
        uint8_t attributes;
        DosStamp stamp;
    };
    // The parts from the root down, eleven bytes each: byte order is name
    // order, and a folder's entries are the keys one part longer than its own.
    using Key = std::string;
    // All the disk keeps while no file is open, as one value, so that a
    // machine can be handed on.
    struct State {
        std::map<Key, Node> files;
        std::set<Key> folders;
        std::vector<Key> searched;   // a search's folder by its number
        StoreFile next_file;
    };
    // Throws std::logic_error while a file is open.
    State state() const;
    void restore(const State& state);

private:

    FileStatus resize_node(Node& node, uint64_t size);
    uint16_t missing(const Key& key) const;   // file or path not found
    Node& opened(StoreFile file);
    void touch(Node& node);

    devices::Clock& clock_;
    uint32_t capacity_;
    std::map<Key, std::shared_ptr<Node>> files_;
    std::set<Key> folders_;   // the root, the empty key, among them
    std::vector<Key> searched_;
    std::map<StoreFile, std::shared_ptr<Node>> open_;
    StoreFile next_file_ = 1;
};

}  // namespace rmkit::files
