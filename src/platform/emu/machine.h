// The 16-bit processor a .COM runs on (Unicorn, real mode) wired to a
// simulated PC: its megabyte is the SimPc's memory, page 0 (the vector table
// and the BIOS data area) answers through the SimPc, and every INT, IN, OUT
// and interrupt-flag instruction reaches the SimPc's services.
#pragma once

#include <stdint.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <unicorn/unicorn.h>

#include <rmkit/platform/emu/com_run.h>
#include <rmkit/platform/emu/function_table.h>

namespace rmkit::emu::detail {

// Real mode: where segment:offset lies.
constexpr uint32_t linear_of(uint16_t segment, uint32_t offset) {
    return (uint32_t{segment} << 4) + offset;
}

// The flags through which services give results.
inline constexpr uint32_t carry_flag = 0x0001;
inline constexpr uint32_t zero_flag = 0x0040;

class Machine {
public:
    Machine(std::basic_string_view<uint8_t> image, sim::SimPc& pc, const ComOptions& options);
    ~Machine();
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    ComRun run();

    // --- for the hooks and the services ---
    uint16_t reg(int id) const;
    void set_reg(int id, uint16_t value);
    void set_flag(uint32_t mask, bool on);
    // Inside the program's segment only: the simulated PC's megabyte.
    uint8_t* bytes_at(uint16_t segment, uint16_t offset) { return ram_ + linear_of(segment, offset); }
    // Anywhere, as the processor sees memory: past the megabyte (FFFF:0010
    // on) lies the high memory area, which is the emulator's own.
    uint8_t byte_at(uint16_t segment, uint16_t offset) const;
    uint16_t word_at(uint16_t segment, uint16_t offset) const;
    void set_word_at(uint16_t segment, uint16_t offset, uint16_t word);
    sim::SimPc& pc() { return pc_; }
    // Ends the run at the instruction now running; the first ending counts.
    void end_with(RunEnd end, Fault fault, std::string message);
    // The run ended inside a SimPc service (terminate or a stall).
    void end_from_pc();
    // "1234:0100", the instruction running.
    std::string where() const;
    bool ended() const { return end_.has_value(); }
    uint32_t psp_linear() const { return psp_linear_; }
    // Standard handles a program made into copies of others (INT 21h 46h).
    uint16_t resolve_handle(uint16_t handle) const;
    void duplicate_handle(uint16_t from, uint16_t to);
    // Interrupt vectors as INT 21h 35h reads and 25h sets them, segment high;
    // one the program never set points at DOS's own handler.
    uint32_t vector(uint8_t number) const;
    void set_vector(uint8_t number, uint32_t handler);

    void on_code(uint32_t address);
    void on_interrupt(uint32_t number);
    uint64_t on_page0_read(uint64_t offset, unsigned size);
    void on_page0_write(uint64_t offset);
    void on_write_outside(uint64_t address);
    uint32_t on_port_in(uint32_t port, int size);
    void on_port_out(uint32_t port, int size, uint32_t value);

private:
    void check(uc_err result, const char* what) const;
    uc_err start();
    void load(std::basic_string_view<uint8_t> image);
    void watch_writes_outside();
    void count_function(uint32_t offset);
    void close_frames(uint32_t sp);
    void interrupt_flag_instruction(uint32_t address);
    void enter_handler(uint32_t handler, uint16_t return_offset);
    void serve_as_dos_handler(uint8_t number);
    void check_vectors_left();

    sim::SimPc& pc_;
    const ComOptions& options_;
    uc_engine* uc_ = nullptr;
    uint8_t* ram_;
    uint32_t psp_linear_;
    uint32_t image_begin_;
    uint32_t image_end_;
    uint64_t instructions_ = 0;
    uint32_t current_;   // linear address of the instruction running
    bool broken_ = false;   // the emulator aborted; it is not closed
    std::optional<RunEnd> end_;
    Fault fault_ = Fault::none;
    std::string message_;
    std::array<uint16_t, 5> handles_{0, 1, 2, 3, 4};
    std::array<std::optional<uint32_t>, 256> program_vectors_;
    std::optional<FunctionTable> functions_;
    std::vector<FunctionCount> counts_;
    struct Frame {
        uint32_t function;
        uint32_t sp;
        uint64_t instructions_before;
    };
    std::vector<Frame> frames_;   // the calls under way, innermost last
};

}  // namespace rmkit::emu::detail
