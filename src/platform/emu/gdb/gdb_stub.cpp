/*
 * Lets gdb control a running program over its remote protocol. The machine calls in before each
 * instruction, at faults and at the end; when there is cause to stop, stop() sends the reason and
 * serve() then blocks, answering packets until one of them sets resumed_. Returning from there
 * lets the program go on. Breakpoints and watches are kept as linear addresses, while gdb sees
 * offsets in the program's segment, or linear addresses moved up by linear_window. Once detached_
 * is set, the program runs without further stops.
 */
#include "platform/emu/gdb/gdb_stub.h"

#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <array>

#include "platform/emu/address.h"
#include "platform/emu/gdb/target_description.h"
#include "platform/emu/guest.h"

namespace rmkit::emu::gdb {

namespace {

using detail::StopSignal;

// The i386 layout of gdb's 'g' packet: sixteen 32-bit registers, then the
// x87 registers, which a 16-bit program's stub sends as zeros.
constexpr std::array<int, 16> general_registers = {
    UC_X86_REG_EAX, UC_X86_REG_ECX, UC_X86_REG_EDX, UC_X86_REG_EBX, UC_X86_REG_ESP, UC_X86_REG_EBP,
    UC_X86_REG_ESI, UC_X86_REG_EDI, UC_X86_REG_EIP, UC_X86_REG_EFLAGS, UC_X86_REG_CS, UC_X86_REG_SS,
    UC_X86_REG_DS,  UC_X86_REG_ES,  UC_X86_REG_FS,  UC_X86_REG_GS};
// These are indices into general_registers and must follow its order: from 10 (CS) on, the entries
// are segment registers, of which only 16 bits count.
constexpr unsigned eip_number = 8;
constexpr unsigned first_segment_number = 10;
constexpr unsigned x87_stack_registers = 8;
constexpr unsigned x87_stack_bytes = 10;
constexpr unsigned x87_control_registers = 8;
// Together 32 registers; a full 'g' reply has 16 * 8 + 8 * 20 + 8 * 8 = 352 hexadecimal digits.
constexpr unsigned register_count = 16 + x87_stack_registers + x87_control_registers;
// Looked at for Ctrl-C once every so many instructions of a running program.
constexpr uint32_t instructions_between_polls = 1024;

std::string hex_of(const void* bytes, size_t size) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    for (size_t i = 0; i < size; ++i) {
        const auto byte = static_cast<const uint8_t*>(bytes)[i];
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}

std::string hex_byte(uint8_t byte) { return hex_of(&byte, 1); }

// Little-endian words, as the i386 layout has them.
std::string hex_word(uint32_t word) {
    const uint8_t bytes[] = {static_cast<uint8_t>(word), static_cast<uint8_t>(word >> 8),
                             static_cast<uint8_t>(word >> 16), static_cast<uint8_t>(word >> 24)};
    return hex_of(bytes, sizeof bytes);
}

std::optional<std::vector<uint8_t>> bytes_of(std::string_view hex) {
    if (hex.size() % 2) return std::nullopt;
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < hex.size(); i += 2) {
        char pair[3] = {hex[i], hex[i + 1], 0};
        char* end = nullptr;
        const unsigned long value = strtoul(pair, &end, 16);
        // The conversion must take both characters: "4g" stops after the first and makes the whole
        // text invalid.
        if (end != pair + 2) return std::nullopt;
        bytes.push_back(static_cast<uint8_t>(value));
    }
    return bytes;
}

// A hexadecimal number, the whole text.
std::optional<uint32_t> number_of(std::string_view text) {
    // More than eight digits would not fit in 32 bits.
    if (text.empty() || text.size() > 8) return std::nullopt;
    uint32_t value = 0;
    for (const char c : text) {
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (digit < 0) return std::nullopt;
        value = value << 4 | static_cast<uint32_t>(digit);
    }
    return value;
}

// "addr,length" of m, M, Z and z packets.
std::optional<std::pair<uint32_t, uint32_t>> range_of(std::string_view text) {
    const size_t comma = text.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    const std::optional<uint32_t> address = number_of(text.substr(0, comma));
    const std::optional<uint32_t> length = number_of(text.substr(comma + 1));
    if (!address || !length) return std::nullopt;
    return std::pair{*address, *length};
}

constexpr char error_reply[] = "E01";

// A trap gives "T05"; stop() appends the reason, such as "swbreak:;", right after it.
std::string stop_reply(StopSignal signal) { return "T" + hex_byte(static_cast<uint8_t>(signal)); }

bool through_dos(const ComRun& run) { return run.end == RunEnd::terminated || run.end == RunEnd::returned; }

void access_hook(uc_engine*, uc_mem_type type, uint64_t address, int size, int64_t, void* stub) {
    static_cast<GdbStub*>(stub)->on_access(type == UC_MEM_WRITE, static_cast<uint32_t>(address), size);
}

}  // namespace

void GdbStub::attach(uc_engine* engine, detail::Guest& guest) {
    engine_ = engine;
    guest_ = &guest;
    segment_linear_ = guest.run.psp_linear();
    uc_hook hook;
    // Unicorn's end address is inclusive, hence the -1. The range begins after page 0, so accesses
    // there reach no watch.
    uc_hook_add(engine_, &hook, UC_HOOK_MEM_READ | UC_HOOK_MEM_WRITE, reinterpret_cast<void*>(access_hook),
                this, detail::page_bytes, detail::memory_end - 1);
}

uint32_t GdbStub::offset_of(uint32_t linear) const {
    // The subtraction is unsigned: an address below the segment wraps to a huge value and fails
    // the test, so one comparison checks both ends. linear() is the reverse mapping.
    return linear - segment_linear_ < detail::segment_bytes ? linear - segment_linear_ : linear + linear_window;
}

std::optional<uint32_t> GdbStub::linear(uint32_t address, uint32_t length) const {
    if (address < detail::segment_bytes) {
        // Comparing with the space left, rather than adding address and length, cannot overflow. A
        // range that starts in the segment must also end in it.
        if (length > detail::segment_bytes - address) return std::nullopt;
        return segment_linear_ + address;
    }
    if (address < linear_window) return std::nullopt;
    const uint32_t at = address - linear_window;
    if (at >= detail::memory_end || length > detail::memory_end - at) return std::nullopt;
    return at;
}

void GdbStub::on_access(bool write, uint32_t linear, int size) {
    // The first hit of an instruction is kept until before_instruction reports it; later accesses
    // do not replace it.
    if (detached_ || watch_hit_) return;
    for (const Watch& watch : watches_) {
        // An access watch takes both directions. Otherwise the two sides agree only for a write on
        // a write watch or a read on a read watch.
        const bool kind_matches = watch.kind == WatchKind::access || (watch.kind == WatchKind::write) == write;
        if (!kind_matches || linear + static_cast<uint32_t>(size) <= watch.begin ||
            linear >= watch.begin + watch.length)
            continue;
        const char* name = watch.kind == WatchKind::write ? "watch" : watch.kind == WatchKind::read ? "rwatch"
                                                                                                      : "awatch";
        char reason[32];
        // Names the first watched byte touched, not the start of the access. With the segment at
        // 10000h and a watch at 10200h, a two-byte write at 101FFh overlaps it and is reported as
        // "watch:200;".
        snprintf(reason, sizeof reason, "%s:%x;", name, offset_of(std::max(linear, watch.begin)));
        watch_hit_ = reason;
        return;
    }
}

// Stops after the instruction that reached a watched byte, as a processor's
// debug registers do, at a breakpoint and after a step before the
// instruction.
void GdbStub::before_instruction() {
    if (detached_) return;
    // An instruction after a fault: the program's own handler took it.
    fault_.reset();
    const uint32_t here = guest_->run.current();
    // Nothing is sent at the first instruction: gdb asks for the state itself with '?' after
    // connecting, so the stub only has to serve.
    if (!started_) {
        started_ = true;
        serve();
        return;
    }
    // Checked first, because the hit belongs to the instruction just finished; a step that ends
    // here as well still reports which watch was reached.
    if (watch_hit_) {
        const std::string reason = *watch_hit_;
        watch_hit_.reset();
        stop(StopSignal::trap, reason);
    } else if (stepping_) {
        // stepping_ stays set here; the next 'c' or 's' packet decides its value.
        stop(StopSignal::trap);
    } else if (breakpoints_.count(here)) {
        // Continuing needs no step over the breakpoint: this check has already run for the
        // instruction at `here`, so it executes once serve() returns.
        stop(StopSignal::trap, "swbreak:;");
    } else if (++since_poll_ >= instructions_between_polls) {
        since_poll_ = 0;
        if (link_.interrupted()) stop(StopSignal::interrupt);
    }
}

void GdbStub::fault(StopSignal signal) {
    if (detached_) return;
    fault_ = signal;
    stop(signal);
}

void GdbStub::stop(StopSignal signal, std::string_view reason) {
    // Kept so that '?' and a Ctrl-C arriving while the program already stands can be answered with
    // the same text.
    last_stop_ = stop_reply(signal) + std::string(reason);
    link_.send(last_stop_);
    serve();
}

void GdbStub::ended(const ComRun& run) {
    // After a detach or a kill, gdb expects no exit report.
    if (detached_ || killed_) {
        link_.close();
        return;
    }
    // An 'O' packet makes gdb print its text, sent as hexadecimal; "0a" adds the line's end.
    if (!through_dos(run) && !run.message.empty())
        link_.send("O" + hex_of(run.message.data(), run.message.size()) + "0a");
    // A fault that ended the run ends it as the signal ends a process.
    const bool by_signal = fault_ && run.end == RunEnd::fault;
    // A run ended by a divide error gives "X08", one that exits with status 0 gives "W00".
    link_.send(by_signal ? "X" + hex_byte(static_cast<uint8_t>(*fault_))
                         : "W" + hex_byte(static_cast<uint8_t>(exit_status_of(run))));
    // gdb closes the connection once it has taken the program's end.
    while (link_.receive()) {
    }
    link_.close();
}

void GdbStub::serve() {
    resumed_ = false;
    while (!resumed_) {
        const std::optional<std::string> packet = link_.receive();
        if (!packet) {
            // The debugger has gone: the program runs on to its end.
            detached_ = true;
            return;
        }
        if (*packet == std::string(1, interrupt_byte)) {
            link_.send(last_stop_);
            continue;
        }
        const std::string reply = answer(*packet);
        // A command that resumes gets no reply now; its answer is the next stop or the exit
        // report. Sending the empty text would tell gdb that the packet is not supported.
        if (resumed_ && reply.empty()) return;
        link_.send(reply);
    }
}

void GdbStub::kill() {
    killed_ = true;
    resumed_ = true;
    // Marks the run as ended; with resumed_ set, serve() returns and the machine gets control back
    // to finish it.
    guest_->run.end_with(RunEnd::fault, Fault::killed, "killed by the debugger at " + guest_->run.where());
}

// Returns the reply to one packet. Empty text means "not supported", except when resumed_ has been
// set, where serve() then sends nothing.
std::string GdbStub::answer(const std::string& packet) {
    const std::string_view body = std::string_view(packet).substr(1);
    switch (packet[0]) {
    case '?': return last_stop_;
    case 'c':
    // An address or signal sent along with the command is not looked at: the program goes on from
    // where it stands, and no signal is delivered to it.
    case 'C':
        stepping_ = false;
        resumed_ = true;
        return "";
    case 's':
    case 'S':
        stepping_ = true;
        resumed_ = true;
        return "";
    case 'g': return registers();
    case 'p': {
        const std::optional<uint32_t> number = number_of(body);
        // Register numbers are hexadecimal: "p10" asks for register 16, the first of the x87
        // stack, and gets twenty zeros.
        return number && *number < register_count ? reg(*number) : error_reply;
    }
    case 'P': {
        const size_t equals = body.find('=');
        const std::optional<uint32_t> number = number_of(body.substr(0, equals));
        if (equals == std::string_view::npos || !number) return error_reply;
        return set_reg(*number, body.substr(equals + 1)) ? "OK" : error_reply;
    }
    case 'm': {
        const auto range = range_of(body);
        return range ? read_memory(range->first, range->second) : error_reply;
    }
    case 'M': {
        const size_t colon = body.find(':');
        const auto range = range_of(body.substr(0, colon));
        if (colon == std::string_view::npos || !range) return error_reply;
        const std::string_view data = body.substr(colon + 1);
        // The data must have exactly two digits for each byte the packet announces, or nothing is
        // written.
        if (data.size() != size_t{range->second} * 2) return error_reply;
        return write_memory(range->first, data) ? "OK" : error_reply;
    }
    case 'Z':
    case 'z': return point(packet, packet[0] == 'Z');
    case 'k':
        kill();
        return "";
    case 'D':
        // Sent here rather than returned, because the link is closed before serve() could send a
        // reply.
        link_.send("OK");
        detached_ = true;
        resumed_ = true;
        link_.close();
        return "";
    case 'H':
    // There is one thread, so choosing it and asking whether it is alive both succeed.
    case 'T': return "OK";
    default: break;
    }
    if (packet.rfind("vKill", 0) == 0) {
        link_.send("OK");
        kill();
        return "";
    }
    // PacketSize is hexadecimal, 16384 bytes.
    if (packet.rfind("qSupported", 0) == 0) return "PacketSize=4000;qXfer:features:read+;swbreak+;hwbreak+";
    if (packet.rfind("qXfer:features:read:target.xml:", 0) == 0)
        return features(std::string_view(packet).substr(sizeof "qXfer:features:read:target.xml:" - 1));
    // "0" says the program was started for the debugger, so gdb kills it on quitting instead of
    // detaching.
    if (packet == "qAttached") return "0";
    if (packet == "qC") return "QC1";
    // The thread list holds thread 1 alone; the "l" below ends it.
    if (packet == "qfThreadInfo") return "m1";
    if (packet == "qsThreadInfo") return "l";
    if (packet == "qSymbol::") return "OK";
    return "";
}

std::string GdbStub::features(std::string_view annex_range) const {
    const auto range = range_of(annex_range);
    if (!range) return error_reply;
    const std::string_view xml = target_xml;
    // An offset at or past the end gets an empty last part; past the end, substr would throw.
    if (range->first >= xml.size()) return "l";
    const std::string_view part = xml.substr(range->first, range->second);
    // 'm' announces more, 'l' the last part. Of a 5000-byte description, "0,fff" gets 'm' and 4095
    // bytes, and "fff,fff" gets 'l' and the remaining 905.
    return (range->first + part.size() >= xml.size() ? "l" : "m") + std::string(part);
}

std::string GdbStub::reg(unsigned number) const {
    if (number >= general_registers.size()) {
        // Registers 16 to 23 are the ten-byte stack registers, those after them four-byte control
        // registers. The caller has checked that the number is below register_count.
        const unsigned bytes = number < 16 + x87_stack_registers ? x87_stack_bytes : 4;
        return std::string(bytes * 2, '0');
    }
    uint32_t value = 0;
    uc_reg_read(engine_, general_registers[number], &value);
    if (number == eip_number) {
        // The offset of the instruction that runs next, the faulting one at a fault.
        uint16_t cs = 0;
        uc_reg_read(engine_, UC_X86_REG_CS, &cs);
        // With CS at 1000h and the instruction at linear 10108h the offset is 0108h, which goes
        // out as "08010000".
        value = (guest_->run.current() - SegAddr{cs, 0}.linear()) & 0xFFFF;
    }
    if (number >= first_segment_number) value &= 0xFFFF;
    return hex_word(value);
}

std::string GdbStub::registers() const {
    std::string all;
    for (unsigned number = 0; number < register_count; ++number) all += reg(number);
    return all;
}

bool GdbStub::set_reg(unsigned number, std::string_view hex) {
    if (number >= register_count) return false;
    if (number >= general_registers.size()) return true;   // no x87 here: ignored
    const std::optional<std::vector<uint8_t>> bytes = bytes_of(hex);
    if (!bytes || bytes->size() != 4) return false;
    const uint32_t value = uint32_t{(*bytes)[0]} | uint32_t{(*bytes)[1]} << 8 | uint32_t{(*bytes)[2]} << 16 |
                           uint32_t{(*bytes)[3]} << 24;
    if (number == eip_number || number >= first_segment_number) {
        const auto word = static_cast<uint16_t>(value);
        // These are written as 16 bits, so the upper half of gdb's word is dropped: "08010000"
        // sets IP to 0108h.
        uc_reg_write(engine_, number == eip_number ? UC_X86_REG_IP : general_registers[number], &word);
    } else {
        uc_reg_write(engine_, general_registers[number], &value);
    }
    return true;
}

std::string GdbStub::read_memory(uint32_t address, uint32_t length) const {
    const std::optional<uint32_t> from = linear(address, length);
    // Page 0 answers through the simulated PC, whose every read is a call
    // in the run's log: a debugger's look would change the run.
    if (!from || *from < detail::page_bytes) return error_reply;
    std::string hex;
    // linear() has checked the whole range, so the loop needs no test of its own.
    for (uint32_t i = 0; i < length; ++i) hex += hex_byte(guest_->memory.byte(*from + i));
    return hex;
}

bool GdbStub::write_memory(uint32_t address, std::string_view hex) {
    const std::optional<std::vector<uint8_t>> bytes = bytes_of(hex);
    if (!bytes) return false;
    const std::optional<uint32_t> to = linear(address, static_cast<uint32_t>(bytes->size()));
    // Page 0 is refused here as it is for reads. Text and range are both checked before the first
    // byte is written.
    if (!to || *to < detail::page_bytes) return false;
    // Through the engine, which forgets code it translated from these bytes.
    return uc_mem_write(engine_, *to, bytes->data(), bytes->size()) == UC_ERR_OK;
}

// Z0/z0 software and Z1/z1 hardware breakpoints are one: a check before
// each instruction; Z2, Z3 and Z4 watch writes, reads and both.
std::string GdbStub::point(const std::string& packet, bool insert) {
    if (packet.size() < 3 || packet[2] != ',') return "";
    const char type = packet[1];
    const std::string_view rest = std::string_view(packet).substr(3);
    const size_t kind_at = rest.find(';');
    // Whatever follows a ';', such as a breakpoint condition, is cut off: "100,1;..." is read as
    // "100,1".
    const auto range = range_of(rest.substr(0, kind_at));
    if (!range) return error_reply;
    if (type == '0' || type == '1') {
        // The second number of a breakpoint is a kind, not a length, so only the one address is
        // checked.
        const std::optional<uint32_t> at = linear(range->first, 1);
        if (!at) return error_reply;
        if (insert) {
            breakpoints_.insert(*at);
        } else {
            breakpoints_.erase(*at);
        }
        return "OK";
    }
    if (type < '2' || type > '4') return "";
    // The cast relies on the enumerators of WatchKind having the protocol's own values 2, 3 and 4.
    const auto kind = static_cast<WatchKind>(type - '0');
    const std::optional<uint32_t> at = linear(range->first, range->second);
    if (!at || range->second == 0) return error_reply;
    const Watch watch{kind, *at, range->second};
    auto same = [&](const Watch& w) { return w.kind == watch.kind && w.begin == watch.begin && w.length == watch.length; };
    if (insert) {
        watches_.push_back(watch);
    } else {
        // Removes every equal watch, so one removal undoes an insertion that was sent twice. The
        // comparison uses linear addresses, so either way of naming the place matches.
        std::erase_if(watches_, same);
    }
    return "OK";
}

}  // namespace rmkit::emu::gdb
