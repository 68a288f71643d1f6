// One debugger's connection over gdb's remote protocol: TCP on 127.0.0.1
// only, packets framed as $payload#checksum and acknowledged, and the
// interrupt byte (Ctrl-C) a debugger sends while the program runs.
#pragma once

#include <stdint.h>

#include <optional>
#include <string>
#include <string_view>

namespace rmkit::emu::gdb {

// The byte gdb sends for Ctrl-C.
inline constexpr char interrupt_byte = 0x03;

class RemoteLink {
public:
    // Listens on 127.0.0.1:port; port 0 takes one the system gives.
    // Throws std::runtime_error when it cannot.
    explicit RemoteLink(uint16_t port);
    ~RemoteLink();
    RemoteLink(const RemoteLink&) = delete;
    RemoteLink& operator=(const RemoteLink&) = delete;

    uint16_t port() const { return port_; }
    // Waits for the debugger to connect; then listens no more.
    void accept();
    // The next packet's payload, or a string of interrupt_byte for Ctrl-C;
    // nullopt once the debugger has gone.
    std::optional<std::string> receive();
    void send(std::string_view payload);
    // True when a Ctrl-C has come in; does not wait.
    bool interrupted();
    void close();

private:
    std::optional<char> next_byte(bool wait);
    void write_all(std::string_view bytes);

    int listener_ = -1;
    int connection_ = -1;
    uint16_t port_ = 0;
    std::string buffered_;   // received, not yet taken
    std::string last_sent_;  // framed, sent again when the debugger asks
};

}  // namespace rmkit::emu::gdb
