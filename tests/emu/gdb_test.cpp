// rmkit-run --gdb with Debian's gdb in batch mode: sessions on programs
// built with -g (breakpoints by function and line, steps, finish, locals,
// globals, memory, watchpoints, the program's end), faults stopping with
// the signal gdb expects, kill and detach; Ctrl-C from a client of the
// remote protocol, as gdb sends it.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/case_name.h"

namespace {

using rmkit::testing::PrintTo;
using namespace std::string_literals;   // the programs hold zero bytes

// mov ax,2000h; mov es,ax; mov byte [es:0],41h
const std::string writes_far = "\xB8\x00\x20\x8E\xC0\x26\xC6\x06\x00\x00\x41\xB8\x00\x4C\xCD\x21"s;
// nop; ud2
const std::string invalid_opcode = "\x90\x0F\x0B";
// jmp $
const std::string loops = "\xEB\xFE";

std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// rmkit-run waiting for gdb in the background: its standard error through
// a pipe, whose first line tells the port.
class Runner {
public:
    Runner(const std::filesystem::path& folder, const std::string& arguments) {
        // The time limit only stops a hang from holding up the suite.
        const std::string command = "cd '" + folder.string() + "' && timeout 120 '" RMKIT_RUN_PATH
                                    "' --gdb 0 " + arguments + " 2>&1 > OUT; echo \"status $?\"";
        pipe_ = popen(command.c_str(), "r");
        char line[256];
        if (pipe_ && fgets(line, sizeof line, pipe_)) first_line_ = line;
        const size_t colon = first_line_.rfind(':');
        if (first_line_.rfind("rmkit-run: waiting for gdb on 127.0.0.1:", 0) == 0 && colon != std::string::npos)
            port_ = std::stoi(first_line_.substr(colon + 1));
    }
    ~Runner() { finish(); }

    int port() const { return port_; }
    const std::string& first_line() const { return first_line_; }
    // The rest of its standard error, with "status N" last.
    std::string finish() {
        if (!pipe_) return rest_;
        char block[4096];
        size_t got;
        while ((got = fread(block, 1, sizeof block, pipe_)) > 0) rest_.append(block, got);
        pclose(pipe_);
        pipe_ = nullptr;
        return rest_;
    }

private:
    FILE* pipe_ = nullptr;
    std::string first_line_;
    std::string rest_;
    int port_ = 0;
};

struct GdbCase {
    const char* name;
    std::string program;               // a program of the debugged folder, or these bytes as PROGRAM.COM
    std::string arguments;             // rmkit-run's, after the program
    std::vector<std::string> commands; // gdb's, after it connected
    std::vector<std::string> shown;    // pieces of gdb's output, in this order
    std::string runner_status;         // "status N" of rmkit-run
    // Output and status as without gdb: the run went on to its end.
    bool as_a_plain_run = true;
};

const std::string debugged_program = "DEBUGGED.COM";
const std::string typed = "--keys x --stdin LINE";

const GdbCase gdb_cases[] = {
    {"session_from_start_to_end", debugged_program, typed,
     {"set architecture i8086", "x/2i $pc", "info registers eip esp cs ss ds es", "break square", "continue", "bt", "print value",
      "next", "next", "print result", "finish", "print counted", "x/16xb &counted", "delete", "watch counted",
      "continue", "delete", "continue"},
     {// Stopped before the first instruction.
      "0x00000100 in _start ()", "=> 0x100 <_start>:",
      "eip            0x100", "esp            0xfffe", "cs             0x192", "ss             0x192",
      "Breakpoint 1 at", "Breakpoint 1, square (value=", "1) at", "debugged.cpp:10",
      "#0  square (value=", "#1  0x", " in dos_program () at ", "debugged.cpp:18", "$1 = 1",
      "11\t", "12\t", "$2 = 1", "Value returned is $3 = 1", "$4 = 1",
      "0x01\t0x00\t0x00\t0x00", "Hardware watchpoint 2: counted", "Old value = 1", "New value = 5",
      "[Inferior 1 (Remote target) exited with code 016]"},
     "status 14"},
    {"break_at_a_line_step_and_kill", debugged_program, typed,
     {"break debugged.cpp:18", "continue", "step", "bt 1", "break debugged.cpp:19", "continue", "print counted",
      "break debugged.cpp:22", "continue", "next", "print got", "print line", "kill"},
     {"Breakpoint 1, dos_program () at", "debugged.cpp:18", "square (value=", "1) at", "debugged.cpp:10",
      "Breakpoint 2, dos_program () at", "debugged.cpp:19", "$1 = 14",
      // Over the runtime's read of standard input, which the script feeds.
      "Breakpoint 3, dos_program () at", "debugged.cpp:22", "23\t", "$2 = 6", "$3 = \"line\\000\\n",
      "[Inferior 1 (Remote target) killed]"},
     "status 209", false},
    {"read_and_access_watchpoints", debugged_program, typed,
     {"break square", "continue", "delete", "rwatch counted", "continue", "delete", "awatch counted", "continue",
      "continue", "delete", "continue"},
     {"Breakpoint 1, square (value=", "Hardware read watchpoint 2: counted", "Value = 0",
      "Hardware access (read/write) watchpoint 3: counted", "Old value = 0", "New value = 1",
      "Hardware access (read/write) watchpoint 3: counted", "Value = 1", "exited with code 016]"},
     "status 14"},
    // The program's own handler takes the divide error once gdb lets it on.
    {"divide_error_stops_with_sigfpe", "DIVZERO.COM", "", {"continue", "continue"},
     {"Program received signal SIGFPE, Arithmetic exception.", "dos_program () at", "divzero.cpp:8",
      "exited with code 03]"},
     "status 3"},
    {"write_outside_stops_with_sigsegv", writes_far, "", {"continue", "info registers eip", "continue"},
     {"Program received signal SIGSEGV, Segmentation fault.", "eip            0x105",
      "Program terminated with signal SIGSEGV, Segmentation fault."},
     "status 203"},
    {"invalid_opcode_stops_with_sigill", invalid_opcode, "", {"continue", "info registers eip", "continue"},
     {"Program received signal SIGILL, Illegal instruction.", "eip            0x101",
      "Program terminated with signal SIGILL, Illegal instruction."},
     "status 200"},
    // The runner's own ending comes to gdb as the program's output, then
    // its status.
    {"stall_is_told_to_gdb", debugged_program, "", {"continue"},
     {"waits at 0192:", "for a key, and the key script is used up", "exited with code 0315]"}, "status 205"},
    {"detach_runs_on_to_the_end", debugged_program, typed, {"break square", "continue", "detach"},
     {"Breakpoint 1, square (value=", "[Inferior 1 (Remote target) detached]"}, "status 14"},
};

class Gdb : public ::testing::TestWithParam<GdbCase> {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("rmkit_gdb_" + std::to_string(::getpid()) + "_" + GetParam().name);
        std::filesystem::create_directories(folder_);
        std::ofstream(folder_ / "LINE", std::ios::binary) << "line\r\n";
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path folder_;
};

TEST_P(Gdb, SessionInBatchMode) {
    const GdbCase& c = GetParam();
    const bool built = c.program.ends_with(".COM");
    std::string program = "PROGRAM.COM";
    std::string elf;
    if (built) {
        for (const char* extension : {".COM", ".elf"}) {
            std::filesystem::path from = std::filesystem::path(RMKIT_DEBUGGED_DIR) / c.program;
            from.replace_extension(extension);
            std::filesystem::copy_file(from, folder_ / from.filename());
        }
        program = c.program;
        elf = std::filesystem::path(c.program).replace_extension(".elf").string();
    } else {
        std::ofstream(folder_ / program, std::ios::binary) << c.program;
    }
    Runner runner{folder_, program + " " + c.arguments};
    ASSERT_NE(runner.port(), 0) << runner.first_line();
    std::string command = "cd '" + folder_.string() + "' && DEBUGINFOD_URLS= timeout 120 gdb -batch -nx " +
                          "-ex 'target remote 127.0.0.1:" + std::to_string(runner.port()) + "'";
    for (const std::string& gdb_command : c.commands) command += " -ex '" + gdb_command + "'";
    command += " " + elf + " > GDB 2>&1";
    ASSERT_EQ(::system(command.c_str()), 0) << read_file(folder_ / "GDB");
    const std::string gdb_output = read_file(folder_ / "GDB");
    size_t at = 0;
    for (const std::string& piece : c.shown) {
        const size_t found = gdb_output.find(piece, at);
        ASSERT_NE(found, std::string::npos) << "no '" << piece << "' after byte " << at << " of:\n" << gdb_output;
        at = found + piece.size();
    }
    const std::string runner_error = runner.finish();
    EXPECT_NE(runner_error.find(c.runner_status + "\n"), std::string::npos) << runner_error;
    if (!c.as_a_plain_run) return;
    const std::string plain = "cd '" + folder_.string() + "' && timeout 120 '" RMKIT_RUN_PATH "' " + program +
                              " " + c.arguments + " > PLAIN 2> /dev/null";
    const int status = ::system(plain.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ("status " + std::to_string(WEXITSTATUS(status)), c.runner_status);
    EXPECT_EQ(read_file(folder_ / "OUT"), read_file(folder_ / "PLAIN"));
    if (c.arguments == typed) {
        EXPECT_EQ(read_file(folder_ / "OUT").substr(0, 5), "xline");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Gdb, ::testing::ValuesIn(gdb_cases), rmkit::testing::case_name);

// Packets as gdb frames them, for what gdb's batch mode cannot send: the
// interrupt byte while the program runs.
class RemoteClient {
public:
    explicit RemoteClient(int port) {
        socket_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~RemoteClient() { close(socket_); }
    bool connected() const { return connected_; }

    void send_raw(const std::string& bytes) { ASSERT_EQ(write(socket_, bytes.data(), bytes.size()), ssize_t(bytes.size())); }
    void send(const std::string& payload) {
        unsigned sum = 0;
        for (const char byte : payload) sum += static_cast<unsigned char>(byte);
        char checksum[4];
        snprintf(checksum, sizeof checksum, "#%02x", sum & 0xFF);
        send_raw("$" + payload + checksum);
    }
    // The next packet's payload, acknowledged.
    char byte() {
        char got = 0;
        return read(socket_, &got, 1) == 1 ? got : 0;
    }
    std::string receive() {
        std::string packet;
        char byte = 0;
        while (read(socket_, &byte, 1) == 1 && byte != '$') {
        }
        while (read(socket_, &byte, 1) == 1 && byte != '#') packet += byte;
        char sum[2];
        if (read(socket_, sum, 2) != 2) return "(closed)";
        send_raw("+");
        return packet;
    }

private:
    int socket_ = -1;
    bool connected_ = false;
};

TEST(GdbRemote, RegistersInTheI386LayoutAndCtrlCStopsARunningProgram) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("rmkit_gdb_remote_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "PROGRAM.COM", std::ios::binary) << loops;
    Runner runner{folder, "PROGRAM.COM"};
    ASSERT_NE(runner.port(), 0) << runner.first_line();
    RemoteClient client{runner.port()};
    ASSERT_TRUE(client.connected());
    // A packet whose checksum is wrong is asked for again.
    client.send_raw("$?#00");
    EXPECT_EQ(client.byte(), '-');
    client.send("?");
    EXPECT_EQ(client.receive(), "S05");
    client.send("g");
    const std::string registers = client.receive();
    // eax ecx edx ebx esp ebp esi edi eip eflags cs ss ds es fs gs, 32 bits
    // each, little-endian; the x87 registers follow as zeros.
    ASSERT_EQ(registers.size(), (16 * 4 + 8 * 10 + 8 * 4) * 2u) << registers;
    EXPECT_EQ(registers.substr(4 * 8, 8), "feff0000");    // esp
    EXPECT_EQ(registers.substr(8 * 8, 8), "00010000");    // eip: the offset 0100h
    for (int segment = 10; segment < 14; ++segment) EXPECT_EQ(registers.substr(segment * 8, 8), "92010000");
    client.send("m100,2");
    EXPECT_EQ(client.receive(), "ebfe");
    // The same bytes through the window of linear addresses: 0192:0100 is 1A20h.
    client.send("m1001a20,2");
    EXPECT_EQ(client.receive(), "ebfe");
    // The segment ends at FFFFh; below the window lies nothing; page 0 is
    // the simulated PC's, read through its services.
    for (const char* outside : {"m10000,1", "mffff,2", "mfff000,1", "m1000400,1"}) {
        client.send(outside);
        EXPECT_EQ(client.receive(), "E01") << outside;
    }
    client.send("c");
    client.send_raw("\x03");
    EXPECT_EQ(client.receive(), "T02");
    client.send("k");
    EXPECT_NE(runner.finish().find("killed by the debugger at 0192:0100\n"), std::string::npos);
    std::filesystem::remove_all(folder);
}

// Only the loopback interface: nothing else on the network reaches the stub.
TEST(GdbRemote, ListensOnLoopbackOnly) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("rmkit_gdb_loopback_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "PROGRAM.COM", std::ios::binary) << "\xC3";
    Runner runner{folder, "PROGRAM.COM"};
    ASSERT_NE(runner.port(), 0) << runner.first_line();
    const std::string sockets = "ss -ltnH 'sport = :" + std::to_string(runner.port()) + "' > " +
                                (folder / "SOCKETS").string();
    if (::system(sockets.c_str()) == 0) {
        const std::string listening = read_file(folder / "SOCKETS");
        const std::string port = ":" + std::to_string(runner.port()) + " ";
        EXPECT_NE(listening.find("127.0.0.1" + port), std::string::npos) << listening;
        EXPECT_EQ(listening.find("0.0.0.0" + port), std::string::npos) << listening;
        EXPECT_EQ(listening.find("*" + port), std::string::npos) << listening;
    }
    RemoteClient client{runner.port()};
    client.send("c");
    EXPECT_EQ(client.receive(), "W00");
    std::filesystem::remove_all(folder);
}

}  // namespace
