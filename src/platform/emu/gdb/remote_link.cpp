/*
 * Carries gdb packets over one TCP connection on the loopback address. The constructor listens,
 * accept() trades the listening socket for the debugger's connection, and after that receive(),
 * send() and interrupted() work on that connection. Both reading paths take bytes through
 * next_byte() and its shared buffer, so what one leaves unread the other finds. A failed read or
 * write closes the connection, and from then on sends write nothing and reads end once the buffer
 * is empty. Only setting up throws.
 */
#include "platform/emu/gdb/remote_link.h"

#include <arpa/inet.h>
#include <errno.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <stdio.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace rmkit::emu::gdb {

namespace {

constexpr char packet_start = '$';
constexpr char checksum_mark = '#';
constexpr char escape = '}';
constexpr char acknowledged = '+';
constexpr char send_again = '-';

// Reads errno, so it must be called before anything else can change it.
[[noreturn]] void failed(const char* what) {
    throw std::runtime_error(std::string("gdb link: cannot ") + what + ": " + strerror(errno));
}

// The sum modulo 256: "OK" is 4Fh + 4Bh = 9Ah, sent as #9a.
uint8_t checksum(std::string_view bytes) {
    unsigned sum = 0;
    for (const char byte : bytes) sum += static_cast<unsigned char>(byte);
    return static_cast<uint8_t>(sum);
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

RemoteLink::RemoteLink(uint16_t port) {
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener_ < 0) failed("open a socket");
    const int on = 1;
    // Lets the same port be bound again soon after a run, while old connections on it still linger
    // in the system.
    setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener_, 1) != 0) {
        // Closing may change errno, which failed() reports, so it is kept across the call. The
        // destructor does not run when the constructor throws, hence the close here.
        const int error = errno;
        ::close(listener_);
        errno = error;
        failed(("listen on 127.0.0.1:" + std::to_string(port)).c_str());
    }
    // With port 0 the system has picked the number, so port_ is read back from the socket.
    socklen_t size = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
}

RemoteLink::~RemoteLink() {
    close();
    if (listener_ >= 0) ::close(listener_);
}

void RemoteLink::accept() {
    do {
        connection_ = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    } while (connection_ < 0 && errno == EINTR);
    if (connection_ < 0) failed("accept the debugger");
    ::close(listener_);
    // Keeps the destructor from closing a descriptor number that may by then belong to something
    // else.
    listener_ = -1;
    // Each reply is one small write the debugger waits for.
    const int on = 1;
    setsockopt(connection_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

// May be called repeatedly. Bytes already in buffered_ stay and can still be taken.
void RemoteLink::close() {
    if (connection_ >= 0) ::close(connection_);
    connection_ = -1;
}

// Without wait, nullopt means either nothing has come yet or the connection is gone; with wait,
// only the latter.
std::optional<char> RemoteLink::next_byte(bool wait) {
    if (buffered_.empty()) {
        if (connection_ < 0) return std::nullopt;
        pollfd ready{connection_, POLLIN, 0};
        if (!wait && poll(&ready, 1, 0) <= 0) return std::nullopt;
        char block[4096];
        ssize_t got;
        do {
            got = read(connection_, block, sizeof block);
        } while (got < 0 && errno == EINTR);
        // Zero bytes is the peer's orderly end, treated like an error.
        if (got <= 0) {
            close();
            return std::nullopt;
        }
        buffered_.assign(block, static_cast<size_t>(got));
    }
    const char byte = buffered_.front();
    buffered_.erase(0, 1);
    return byte;
}

std::optional<std::string> RemoteLink::receive() {
    while (std::optional<char> byte = next_byte(true)) {
        if (*byte == interrupt_byte) return std::string(1, interrupt_byte);
        // The debugger got a damaged reply: the stored frame goes out again unchanged, and the
        // wait for a packet continues.
        if (*byte == send_again && !last_sent_.empty()) {
            write_all(last_sent_);
            continue;
        }
        if (*byte != packet_start) continue;   // acknowledgements and noise
        std::string payload;
        std::optional<char> c;
        while ((c = next_byte(true)) && *c != checksum_mark) payload += *c;
        const std::optional<char> high = next_byte(true);
        const std::optional<char> low = next_byte(true);
        if (!c || !high || !low) return std::nullopt;
        const int sum = hex_digit(*high) * 16 + hex_digit(*low);
        const bool intact = hex_digit(*high) >= 0 && hex_digit(*low) >= 0 && sum == checksum(payload);
        const char reply = intact ? acknowledged : send_again;
        // Written directly rather than through send(), so last_sent_ still holds the last packet.
        // After a refusal the loop goes on to read the repeated one.
        if (connection_ >= 0 && write(connection_, &reply, 1) != 1) close();
        if (intact) return payload;
    }
    return std::nullopt;
}

void RemoteLink::send(std::string_view payload) {
    std::string framed(1, packet_start);
    for (const char byte : payload) {
        // An asterisk would mean a run length to gdb. An escaped byte has bit 20h flipped, so }
        // (7Dh) goes out as }].
        if (byte == packet_start || byte == checksum_mark || byte == escape || byte == '*') {
            framed += escape;
            framed += static_cast<char>(byte ^ 0x20);
        } else {
            framed += byte;
        }
    }
    char sum[4];
    // The checksum covers the escaped bytes but not the leading $.
    snprintf(sum, sizeof sum, "#%02x", checksum(std::string_view(framed).substr(1)));
    framed += sum;
    last_sent_ = framed;
    write_all(framed);
}

void RemoteLink::write_all(std::string_view bytes) {
    size_t done = 0;
    // A write may take only part of the bytes, so the rest is offered again.
    while (connection_ >= 0 && done < bytes.size()) {
        const ssize_t written = write(connection_, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            close();
            return;
        }
        done += static_cast<size_t>(written);
    }
}

// While the program runs a debugger sends nothing but acknowledgements and
// the interrupt byte.
bool RemoteLink::interrupted() {
    // Other bytes are taken and dropped; those after the interrupt byte stay buffered for
    // receive().
    while (std::optional<char> byte = next_byte(false))
        if (*byte == interrupt_byte) return true;
    return false;
}

}  // namespace rmkit::emu::gdb
