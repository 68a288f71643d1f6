/*
 * Keeps a whole DOS disk in memory: a map from path keys to shared file nodes, and a set of folder
 * keys. A key is the path's fixed-width names joined end to end, so parents, children and name
 * order all follow from plain string operations. Opening a file puts a second reference to its
 * node in a table of open files, so reads and writes go to the node and not to its name, and go on
 * working after a remove or rename. Growth is checked against the disk's capacity, and changes are
 * stamped from the given clock.
 */
#include <rmkit/platform/files/memory_disk.h>

#include <string.h>

#include <chrono>
#include <stdexcept>


namespace rmkit::files {

namespace {

constexpr size_t part_bytes = sizeof(DosName::bytes);

// Each part adds part_bytes bytes, so no separator is needed and a prefix made of whole parts is
// an ancestor's key. Depth 0 gives the empty key, which stands for the root.
std::string key_of(const DosPath& path, uint8_t depth) {
    std::string key;
    for (uint8_t i = 0; i < depth; ++i) key.append(path.parts[i].bytes, part_bytes);
    return key;
}

std::string key_of(const DosPath& path) { return key_of(path, path.depth); }

// Needs a key of at least one part, as does last_of; a one-part key gives the root's empty key.
std::string parent_of(const std::string& key) { return key.substr(0, key.size() - part_bytes); }

DosName last_of(const std::string& key) {
    DosName name;
    memcpy(name.bytes, key.data() + key.size() - part_bytes, part_bytes);
    return name;
}

// Joins the parts with backslashes and puts none in front; the root gives an empty text.
std::string text_of(const std::string& key) {
    std::string text;
    for (size_t at = 0; at < key.size(); at += part_bytes) {
        DosName name;
        memcpy(name.bytes, key.data() + at, part_bytes);
        char part[dos_name_text_max + 1];
        dos_name_text(name, part);
        if (!text.empty()) text += '\\';
        text += part;
    }
    return text;
}

// A path a test gives: DOS's, and naming its parts as they are, so that a
// name DOS would cut or a ".." is a mistake the test hears of.
DosPath parsed(const std::string& text) {
    DosPath path;
    std::string plain = text.size() >= 2 && text[1] == ':' ? text.substr(2) : text;
    for (char& byte : plain) {
        if (byte == '/') byte = '\\';
        if (byte >= 'a' && byte <= 'z') byte = static_cast<char>(byte - 'a' + 'A');
    }
    if (!plain.empty() && plain[0] == '\\') plain.erase(0, 1);
    // The path is turned back into text and compared with the cleaned input. "c:/games/a.txt" is
    // cleaned to GAMES\A.TXT and must come back as exactly that; a part that was shortened or
    // resolved away differs and throws.
    if (dos_path_of(text.c_str(), PathLast::name, path) != dos_ok || text_of(key_of(path)) != plain)
        throw std::invalid_argument("not a DOS path: " + text);
    return path;
}

// The clock's local time as DOS stamps a file with it.
DosStamp stamp_at(uint64_t ns) {
    using namespace std::chrono;
    // Fractions of a second are dropped, then the time is split at midnight. 946688461 seconds is
    // day 10957 and 3661 seconds over, which gives 2000-01-01 01:01:01.
    const sys_seconds at{duration_cast<seconds>(nanoseconds{ns})};
    const sys_days day = floor<days>(at);
    const year_month_day date{day};
    const hh_mm_ss clock{at - day};
    return DosStamp::of(static_cast<uint16_t>(static_cast<int>(date.year())),
                        static_cast<uint8_t>(static_cast<unsigned>(date.month())),
                        static_cast<uint8_t>(static_cast<unsigned>(date.day())),
                        static_cast<uint8_t>(clock.hours().count()), static_cast<uint8_t>(clock.minutes().count()),
                        static_cast<uint8_t>(clock.seconds().count()));
}

}  // namespace

// The root's empty key is put in from the start, so the parent checks succeed for paths of one
// part.
MemoryDisk::MemoryDisk(devices::Clock& clock, uint32_t capacity)
    : clock_(clock), capacity_(capacity), folders_{Key{}} {}

void MemoryDisk::add_folder(const std::string& text) {
    const DosPath path = parsed(text);
    // Adds every folder on the way down, so A\B\C also adds A and A\B. Folders already there are
    // left as they are.
    for (uint8_t depth = 1; depth <= path.depth; ++depth) {
        const Key key = key_of(path, depth);
        if (files_.count(key) != 0) throw std::invalid_argument("a folder over a file: " + text);
        folders_.insert(key);
    }
}

void MemoryDisk::add(const DiskFile& file) {
    const DosPath path = parsed(file.path);
    const Key key = key_of(path);
    // A path of one part lies in the root, which is already there, so there is no folder to add.
    if (path.depth > 1) add_folder(text_of(parent_of(key)));
    if (folders_.count(key) != 0) throw std::invalid_argument("a file over a folder: " + file.path);
    if (file.bytes.size() > capacity_ - used())
        throw std::invalid_argument("more bytes than the disk holds: " + file.path);
    files_[key] = std::make_shared<Node>(Node{file.bytes, file.attributes, file.stamp});
}

std::vector<DiskFile> MemoryDisk::files() const {
    std::vector<DiskFile> all;
    for (const auto& [key, node] : files_) all.push_back(DiskFile{text_of(key), node->bytes, node->attributes, node->stamp});
    return all;
}

std::optional<DiskFile> MemoryDisk::file(const std::string& text) const {
    const auto found = files_.find(key_of(parsed(text)));
    if (found == files_.end()) return std::nullopt;
    const Node& node = *found->second;
    return DiskFile{text_of(found->first), node.bytes, node.attributes, node.stamp};
}

uint32_t MemoryDisk::used() const {
    uint64_t bytes = 0;
    for (const auto& [key, node] : files_) bytes += node->bytes.size();
    for (const auto& [file, node] : open_)
        if (node.use_count() == 1) bytes += node->bytes.size();   // deleted while open
    return static_cast<uint32_t>(bytes);
}

// Picks the DOS error for a key that was not found. For A\B.TXT it is file not found if folder A
// exists, and path not found if it does not.
uint16_t MemoryDisk::missing(const Key& key) const {
    return folders_.count(parent_of(key)) != 0 ? dos_error_file_not_found : dos_error_path_not_found;
}

// A number that is not open makes at throw std::out_of_range.
MemoryDisk::Node& MemoryDisk::opened(StoreFile file) { return *open_.at(file); }

void MemoryDisk::touch(Node& node) {
    node.stamp = stamp_at(clock_.now_ns());
    node.attributes |= attr_archive;
}

MemoryDisk::State MemoryDisk::state() const {
    // A State holds copies of the nodes, which could not carry the sharing between a name and its
    // open files.
    if (!open_.empty()) throw std::logic_error("a disk with files open cannot be handed on");
    State state{{}, folders_, searched_, next_file_};
    for (const auto& [key, node] : files_) state.files.emplace(key, *node);
    return state;
}

void MemoryDisk::restore(const State& state) {
    files_.clear();
    // Each node is copied anew, so later writes leave the State unchanged and it can be restored
    // again.
    for (const auto& [key, node] : state.files) files_[key] = std::make_shared<Node>(node);
    folders_ = state.folders;
    searched_ = state.searched;
    next_file_ = state.next_file;
}

FileResult<Entry> MemoryDisk::entry(const DosPath& path) {
    const Key key = key_of(path);
    if (const auto found = files_.find(key); found != files_.end()) {
        const Node& node = *found->second;
        return {Entry{path.last(), node.attributes, node.stamp, static_cast<uint32_t>(node.bytes.size())}, dos_ok};
    }
    // Folders have no stamp or size of their own and report zeros, as on a host folder.
    if (folders_.count(key) != 0) return {Entry{path.last(), attr_directory, DosStamp{}, 0}, dos_ok};
    return FileResult<Entry>::failed(missing(key));
}

FileResult<StoreFile> MemoryDisk::open(const DosPath& path, [[maybe_unused]] bool writable) {
    const auto found = files_.find(key_of(path));
    if (found == files_.end()) return FileResult<StoreFile>::failed(missing(key_of(path)));
    const StoreFile file = next_file_++;
    // The node is shared, not copied: two opens of one file see each other's writes.
    open_[file] = found->second;
    return {file, dos_ok};
}

FileResult<StoreFile> MemoryDisk::create(const DosPath& path, uint8_t attributes) {
    const Key key = key_of(path);
    // This check must come before files_[key], which would otherwise leave an entry with a null
    // node behind.
    if (folders_.count(parent_of(key)) == 0) return FileResult<StoreFile>::failed(dos_error_path_not_found);
    std::shared_ptr<Node>& node = files_[key];
    if (node) {
        // The existing node is emptied in place, so files already open on it see the change as
        // well.
        node->bytes.clear();
        node->attributes = attributes;
    } else {
        node = std::make_shared<Node>(Node{{}, attributes, {}});
    }
    touch(*node);
    const StoreFile file = next_file_++;
    open_[file] = node;
    return {file, dos_ok};
}

void MemoryDisk::close(StoreFile file) { open_.erase(file); }

FileResult<uint16_t> MemoryDisk::read(StoreFile file, uint32_t at, void* storage, uint16_t count) {
    const std::string& bytes = opened(file).bytes;
    if (at >= bytes.size()) return {0, dos_ok};
    // Cuts the count at the end of the file: with 10 bytes, a read of 5 at 8 gives 2.
    const size_t got = bytes.size() - at < count ? bytes.size() - at : count;
    memcpy(storage, bytes.data() + at, got);
    return {static_cast<uint16_t>(got), dos_ok};
}

FileStatus MemoryDisk::resize_node(Node& node, uint64_t size) {
    // The file's own bytes are taken out before the new size is added. With capacity 100, 70 used
    // and 30 of them in this file, 40 belong to others, so 60 fits and 61 does not. Shrinking
    // skips the check.
    const uint64_t others = used() - node.bytes.size();
    if (size > node.bytes.size() && others + size > capacity_) return {dos_error_disk_full};
    node.bytes.resize(size);
    touch(node);
    return {dos_ok};
}

FileResult<uint16_t> MemoryDisk::write(StoreFile file, uint32_t at, const void* bytes, uint16_t count) {
    Node& node = opened(file);
    const uint64_t free_bytes = capacity_ - used();
    const uint64_t end = uint64_t{at} + count;
    uint64_t fitting = count;
    // Only bytes past the present end need room. With 10 free, a 20-byte file and 30 bytes to
    // write at 15, the end would be 45; the file can reach 30, so 15 bytes are written. If the
    // write starts at or past that reach, nothing is.
    if (end > node.bytes.size() && end - node.bytes.size() > free_bytes) {
        const uint64_t reach = node.bytes.size() + free_bytes;
        fitting = reach > at ? reach - at : 0;
    }
    // Leaves before touch, so a write that stores nothing keeps the stamp and attributes.
    if (fitting == 0) return {0, dos_ok};
    // When at lies past the old end, resize fills the gap with zero bytes.
    if (at + fitting > node.bytes.size()) node.bytes.resize(at + fitting);
    memcpy(node.bytes.data() + at, bytes, fitting);
    touch(node);
    return {static_cast<uint16_t>(fitting), dos_ok};
}

FileStatus MemoryDisk::resize(StoreFile file, uint32_t size) { return resize_node(opened(file), size); }

uint32_t MemoryDisk::size(StoreFile file) { return static_cast<uint32_t>(opened(file).bytes.size()); }

DosStamp MemoryDisk::stamp(StoreFile file) { return opened(file).stamp; }

FileStatus MemoryDisk::remove(const DosPath& path) {
    // Only the name goes; an open file holds its own reference and keeps the node alive until
    // close.
    if (files_.erase(key_of(path)) == 0) return {missing(key_of(path))};
    return {dos_ok};
}

FileStatus MemoryDisk::rename(const DosPath& from, const DosPath& to) {
    const Key to_key = key_of(to);
    if (folders_.count(parent_of(to_key)) == 0) return {dos_error_path_not_found};
    const auto found = files_.find(key_of(from));
    if (found == files_.end()) return {missing(key_of(from))};
    // This copy keeps the node alive while the map entry is erased. The same node goes under the
    // new key, so open files stay attached and stamp and attributes do not change.
    std::shared_ptr<Node> node = found->second;
    files_.erase(found);
    files_[to_key] = node;
    return {dos_ok};
}

FileResult<FolderId> MemoryDisk::folder(const DosPath& path, uint8_t depth) {
    const Key key = key_of(path, depth);
    if (folders_.count(key) == 0) return FileResult<FolderId>::failed(dos_error_path_not_found);
    // Ids are positions in searched_, and a folder asked for again gets its old id. The list is
    // part of State, so ids survive a restore.
    for (size_t id = 0; id < searched_.size(); ++id)
        if (searched_[id] == key) return {static_cast<FolderId>(id), dos_ok};
    searched_.push_back(key);
    return {static_cast<FolderId>(searched_.size() - 1), dos_ok};
}

bool MemoryDisk::entry_at(FolderId folder, uint16_t index, Entry& entry) {
    if (folder >= searched_.size()) return false;
    const Key& parent = searched_[folder];
    if (dot_entry(!parent.empty(), index, entry)) return true;
    // Folders and files of the folder, merged in name order.
    std::map<Key, Entry> listed;
    // Keys below parent sit together in the sorted map, so the walk starts at the first and stops
    // at the first that does not begin with parent. Deeper files are in that run too; the length
    // test keeps direct children only.
    for (auto at = files_.lower_bound(parent); at != files_.end() && at->first.compare(0, parent.size(), parent) == 0; ++at)
        if (at->first.size() == parent.size() + part_bytes)
            listed[at->first] = Entry{last_of(at->first), at->second->attributes, at->second->stamp,
                                      static_cast<uint32_t>(at->second->bytes.size())};
    // folders_ is scanned whole with the same two tests, and the root's own key fails the length
    // test.
    for (const Key& key : folders_)
        if (key.size() == parent.size() + part_bytes && key.compare(0, parent.size(), parent) == 0)
            listed[key] = Entry{last_of(key), attr_directory, DosStamp{}, 0};
    if (index >= listed.size()) return false;
    auto at = listed.begin();
    std::advance(at, index);
    entry = at->second;
    return true;
}

}  // namespace rmkit::files
