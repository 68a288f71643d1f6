// A host folder standing for drive C. Host names that fit 8.3 (ASCII, one
// dot at most) are seen in upper case and matched whatever their case; other
// names, symbolic links, device files and DOS's device names are not seen.
// Every path is walked one part at a time beneath the folder's descriptor,
// each part opened without following a link, and ".." is resolved before
// the walk, so nothing outside the folder can be reached.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include <rmkit/platform/files/store.h>

namespace rmkit::files {

enum class FolderAccess : uint8_t { read_only, read_write };

class HostFolder final : public Store {
public:
    // A folder that cannot be opened throws std::system_error.
    HostFolder(const std::string& path, FolderAccess access);
    ~HostFolder() override;
    HostFolder(const HostFolder&) = delete;
    HostFolder& operator=(const HostFolder&) = delete;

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

    // What the folder keeps beside the host's files (its searches, a
    // folder's host names each), so that a machine can be handed on.
    using State = std::vector<std::vector<std::string>>;
    const State& state() const { return searched_; }
    void restore(const State& state) { searched_ = state; }

private:
    struct Seen {
        DosName name;
        std::string host;   // the name on the host
        bool is_folder;
    };
    // The folder of the first `depth` parts, opened (the caller closes it),
    // or DOS's error; `hosts` gets the host names on the way.
    FileResult<int> walk(const DosPath& path, uint8_t depth, std::vector<std::string>* hosts = nullptr);
    std::vector<Seen> listing(int folder);
    bool find(int folder, const DosName& name, Seen& seen);

    int root_;
    FolderAccess access_;
    State searched_;   // a search's folder by its host names
};

// The folder that stands for drive C on the host: RMKIT_DRIVE_C, or the
// current folder.
std::string host_drive_c();

}  // namespace rmkit::files
