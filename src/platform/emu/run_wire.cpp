/*
 * Packs a contained run into a string of bytes and rebuilds it from them. Writer and Reader walk
 * the same field lists, recursing until they reach values they can copy byte for byte, so the
 * order of a list is the order on the wire. The bytes carry no field names, type tags or version:
 * both ends need the same lists and the same type layouts. Reader consumes its input from the
 * front and throws when it runs short, and decode also refuses bytes left over.
 */
#include "platform/emu/run_wire.h"

#include <string.h>

#include <concepts>
#include <deque>
#include <map>
#include <set>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace rmkit::emu::detail {

namespace {

// The fields of each value sent that is more than its bytes, in one list
// for both directions.
template <typename T, typename Value>
concept Of = std::same_as<std::remove_const_t<T>, Value>;

// T is deduced as const when Writer passes a value and as non-const when Reader does, and the
// concept accepts both, so one list serves both directions. The commas evaluate left to right,
// which fixes the order. A member added to one of these types is carried across only once it is
// named in its list.
template <Of<FunctionCount> T, typename Field>
void fields(T& f, Field&& field) {
    field(f.name), field(f.instructions), field(f.inclusive), field(f.entries);
}

template <Of<ComRun> T, typename Field>
void fields(T& r, Field&& field) {
    field(r.out), field(r.err), field(r.exit_status), field(r.end), field(r.fault), field(r.message);
    field(r.handled_exception), field(r.calls), field(r.screen), field(r.instructions), field(r.functions);
}

template <Of<sim::KeyScript::State> T, typename Field>
void fields(T& s, Field&& field) {
    field(s.timed), field(s.waited);
}

template <Of<sim::StandardInput::State> T, typename Field>
void fields(T& s, Field&& field) {
    field(s.redirected), field(s.typed), field(s.pending), field(s.file), field(s.file_at), field(s.expander);
    field(s.echoed), field(s.failure), field(s.stream_kind), field(s.streaming);
}

template <Of<files::MemoryDisk::Node> T, typename Field>
void fields(T& n, Field&& field) {
    field(n.bytes), field(n.attributes), field(n.stamp);
}

template <Of<files::MemoryDisk::State> T, typename Field>
void fields(T& s, Field&& field) {
    field(s.files), field(s.folders), field(s.searched), field(s.next_file);
}

template <Of<sim::SimPc::Record> T, typename Field>
void fields(T& r, Field&& field) {
    field(r.output), field(r.stdout_bytes), field(r.stderr_bytes), field(r.calls), field(r.exit_status);
    field(r.stalled);
}

template <Of<sim::SimPc::State> T, typename Field>
void fields(T& s, Field&& field) {
    field(s.now_ns), field(s.memory), field(s.devices), field(s.keys), field(s.screen), field(s.script);
    field(s.input), field(s.flags), field(s.handles), field(s.disk), field(s.folder), field(s.record);
    field(s.empty_polls), field(s.empty_since_ns);
}

template <Of<ContainedRun> T, typename Field>
void fields(T& r, Field&& field) {
    field(r.run), field(r.machine);
}

// Such values travel as their memory image, padding included. A type that holds a pointer can pass
// this test too, but its address would mean nothing in another process, so none may be sent.
template <typename T>
concept Plain = std::is_trivially_copyable_v<T>;

// Containers sent as a count and their items. One not listed here would fall through to the later
// branches of put and get.
template <typename T>
struct is_sequence : std::false_type {};
template <typename Item>
struct is_sequence<std::vector<Item>> : std::true_type {};
template <typename Item>
struct is_sequence<std::deque<Item>> : std::true_type {};
template <typename Item>
struct is_sequence<std::set<Item>> : std::true_type {};
template <typename Key, typename Item>
struct is_sequence<std::map<Key, Item>> : std::true_type {};
template <typename Key, typename Item>
struct is_sequence<std::multimap<Key, Item>> : std::true_type {};

class Writer {
public:
    template <typename Value>
    void put(const Value& value) {
        // Tested first, so numbers, enums and trivially copyable structs need no field list. An
        // optional of a trivially copyable item is normally trivially copyable itself and is also
        // copied whole here; the has_value branch below serves the others.
        if constexpr (Plain<Value>) {
            bytes_.append(reinterpret_cast<const char*>(&value), sizeof value);
        } else if constexpr (std::same_as<Value, std::string>) {
            put(static_cast<uint64_t>(value.size()));
            bytes_.append(value);
        } else if constexpr (std::same_as<Value, devices::TextScreen>) {
            put_screen(value);
        } else if constexpr (is_sequence<Value>::value) {
            // The count goes first and always as 64 bits, whatever the width of size_t, because
            // Reader::count takes eight bytes.
            put(static_cast<uint64_t>(value.size()));
            for (const auto& item : value) put(item);
        } else if constexpr (requires { value.has_value(); }) {
            put(value.has_value());
            if (value) put(*value);
        } else if constexpr (requires { value.first; }) {
            // A map entry that comes here goes out key first, the order in which Reader takes key
            // and item back.
            put(value.first), put(value.second);
        } else {
            fields(value, [this](const auto& field) { this->put(field); });
        }
    }
    // Callable only on an expiring Writer, since it moves the buffer out.
    std::string bytes() && { return std::move(bytes_); }

private:
    // The row count leads because Reader must build the screen before it can fill it. Cells follow
    // row by row, then the cursor. The widths of what these getters return are part of the format:
    // Reader::screen takes one byte each for rows, cursor row and cursor column, and two for the
    // shape.
    void put_screen(const devices::TextScreen& screen) {
        put(screen.rows());
        for (uint8_t row = 0; row < screen.rows(); ++row)
            for (uint8_t column = 0; column < devices::TextScreen::columns; ++column) put(screen.cell(row, column));
        put(screen.cursor_row()), put(screen.cursor_column()), put(screen.cursor_shape());
    }

    std::string bytes_;
};

class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}

    template <typename Value>
    void get(Value& value) {
        if constexpr (Plain<Value>) {
            // Copied rather than read in place, as the bytes may not be aligned for Value.
            memcpy(static_cast<void*>(&value), take(sizeof value).data(), sizeof value);
        } else if constexpr (std::same_as<Value, std::string>) {
            value = std::string(take(count()));
        } else if constexpr (std::same_as<Value, devices::TextScreen>) {
            value = screen();
        } else if constexpr (is_sequence<Value>::value) {
            value.clear();
            for (uint64_t left = count(); left > 0; --left) {
                // At the end, so a multimap keeps the order of equal keys.
                if constexpr (requires { typename Value::mapped_type; }) {
                    // Key and item are read into locals because the key inside a map's entry is
                    // const and could not be filled afterwards.
                    typename Value::key_type key{};
                    typename Value::mapped_type item{};
                    get(key), get(item);
                    value.emplace_hint(value.end(), std::move(key), std::move(item));
                } else {
                    typename Value::value_type item{};
                    get(item);
                    // Inserting at the end with a position works alike for vector, deque and set,
                    // and items arrive in the order they were written.
                    value.insert(value.end(), std::move(item));
                }
            }
        } else if constexpr (requires { value.has_value(); }) {
            bool has = false;
            get(has);
            // Drops an earlier value, so an absent one reads back as empty; a present one is
            // default-built in place and then filled.
            value.reset();
            if (has) get(value.emplace());
        } else {
            fields(value, [this](auto& field) { this->get(field); });
        }
    }
    bool done() const { return bytes_.empty(); }

private:
    // Cuts the next `count` bytes off the front. The view returned points into the caller's bytes
    // and owns nothing.
    std::string_view take(uint64_t count) {
        if (count > bytes_.size()) throw std::runtime_error("the emulator's process gave a truncated result");
        const std::string_view taken = bytes_.substr(0, count);
        bytes_.remove_prefix(count);
        return taken;
    }
    // A count of items, each of at least one byte.
    uint64_t count() {
        uint64_t count = 0;
        get(count);
        // Refuses a damaged count before an item is read: with 10 bytes left, 11 items of at least
        // one byte cannot follow.
        if (count > bytes_.size()) throw std::runtime_error("the emulator's process gave a truncated result");
        return count;
    }
    devices::TextScreen screen() {
        uint8_t rows = 0;
        get(rows);
        devices::TextScreen screen(rows);
        for (uint8_t row = 0; row < rows; ++row)
            for (uint8_t column = 0; column < devices::TextScreen::columns; ++column) {
                devices::Cell cell{};
                get(cell);
                screen.set_cell(row, column, cell);
            }
        uint8_t row = 0;
        uint8_t column = 0;
        uint16_t shape = 0;
        get(row), get(column), get(shape);
        screen.set_cursor(row, column);
        // The shape travels as one 16-bit value and is set as two bytes, high one first: 0x0607
        // becomes 0x06 and 0x07.
        screen.set_cursor_shape(static_cast<uint8_t>(shape >> 8), static_cast<uint8_t>(shape));
        return screen;
    }

    std::string_view bytes_;
};

}  // namespace

std::string encode(const ContainedRun& run) {
    Writer w;
    w.put(run);
    return std::move(w).bytes();
}

ContainedRun decode(std::string_view bytes) {
    Reader r(bytes);
    ContainedRun run;
    r.get(run);
    // Bytes left over mean that the two ends disagree on the format, so the values already read
    // are not to be relied on either.
    if (!r.done()) throw std::runtime_error("the emulator's process gave more than a result");
    return run;
}

}  // namespace rmkit::emu::detail
