// SELFTEST.COM, the conformance program, run once in DOSBox without a
// display, standard input and output redirected to files; its output is
// checked line by line and against the same program on the simulated PC.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "conformance/conformance.h"
#include "conformance/service_cases.h"
#include "conformance/service_lines.h"
#include "dos/dosbox_run.h"
#include "dos/sim_reference.h"

namespace rmkit::dostest {
namespace {

constexpr milliseconds selftest_limit{120'000};
constexpr char input_file[] = "IN.TXT";
constexpr char segment_label[] = "data segment: ";

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::string::size_type start = 0;
    for (auto end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

std::string hex4(unsigned value) {
    char text[5];
    std::snprintf(text, sizeof text, "%04X", value & 0xFFFF);
    return text;
}

class DosSelfTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!missing_programs({"dosbox"}).empty()) return;
        DosDrive drive;
        drive.copy_program("SELFTEST.COM");
        drive.put(input_file, conformance_input);
        const auto config =
            drive.write_config({std::string{"SELFTEST.COM<"} + input_file + ">" + out_file});
        ChildProcess dosbox{dosbox_command(config), dosbox_options(drive)};
        ended_ = dosbox.wait_for(selftest_limit);
        output_ = drive.read(out_file);
        lines_ = lines_of(output_);
        if (!lines_.empty() && lines_[0].rfind(segment_label, 0) == 0) {
            segment_ = static_cast<uint16_t>(
                std::stoul(lines_[0].substr(sizeof segment_label - 1), nullptr, 16));
        }
    }

    void SetUp() override {
        if (!missing_programs({"dosbox"}).empty()) GTEST_SKIP() << "dosbox is not installed";
        ASSERT_TRUE(ended_) << "DOSBox did not end within " << selftest_limit.count() << " ms";
        ASSERT_TRUE(segment_.has_value()) << "no data segment line in:\n" << output_;
    }

    // The rest of the line that starts with `label` and ": ", or with
    // `following` > 0 the whole line that many lines further on.
    static std::string shown(const std::string& label, int following = 0) {
        for (size_t i = 0; i < lines_.size(); ++i) {
            if (lines_[i].rfind(label + ": ", 0) != 0) continue;
            if (following == 0) return lines_[i].substr(label.size() + 2);
            if (i + following < lines_.size()) return lines_[i + following];
        }
        return "(no line labelled " + label + ")";
    }

    static std::string with_segment(std::string text, int below = 0) {
        for (auto at = text.find("DDDD"); at != std::string::npos; at = text.find("DDDD"))
            text.replace(at, 4, hex4(*segment_ - static_cast<unsigned>(below)));
        return text;
    }

    static inline bool ended_ = false;
    static inline std::string output_;
    static inline std::vector<std::string> lines_;
    static inline std::optional<uint16_t> segment_;
};

TEST_F(DosSelfTest, EveryCheckedCasePasses) {
    for (const std::string& line : lines_) EXPECT_EQ(line.find(" FAIL"), std::string::npos) << line;
    // The program ran to its last case.
    EXPECT_EQ(lines_.back(), "con_write_char XY: XY");
}

// Standard error is not redirected: its bytes go to the screen, not here.
TEST_F(DosSelfTest, ServiceCasesGiveTheSameResultsAsEveryProvider) {
    for (uint16_t i = 0; i < conformance::service_case_count; ++i) {
        const conformance::ServiceCase& c = conformance::service_cases[i];
        const std::string name = conformance::service_case_name(c);
        EXPECT_EQ(shown(name), conformance::expected_service_text(c)) << name;
    }
}

struct ShownLine {
    const char* label;
    const char* text;  // DDDD stands for the data segment, less segment_below
    int segment_below = 0;
    int following = 0;  // lines after the labelled one
};

const ShownLine shown_lines[] = {
    {"dbg_dump 0 lines", "[]"},
    {"dbg_dump 0080",
     "DDDD:0080  00 00 30 30 00 30 00 00 - 00 00 00 00 00 00 00 00  ..00.0.........."},
    {"dbg_dump 00A0 2 lines",
     "DDDD:00A0  0D 0A 00 A0 00 08 00 A5 - 00 30 31 32 33 34 35 36  .........0123456"},
    {"dbg_dump 00A0 2 lines",
     "DDDD:00B0  37 38 39 41 42 43 44 45 - 46 4F 56 20 00 4E 56 20  789ABCDEFOV..NV.", 0, 1},
    {"dbg_dump pattern",
     "DDDD:0010  00 1F 20 21 41 7E 7F 80 - FF 30 39 61 7A 2E 0D 0A  ...!A~...09az..."},
    {"dbg_dump pattern from segment D-1",
     "DDDD:0020  00 1F 20 21 41 7E 7F 80 - FF 30 39 61 7A 2E 0D 0A  ...!A~...09az...", 1},
    {"dbg_dump with line end |",
     "DDDD:0010  00 1F 20 21 41 7E 7F 80 - FF 30 39 61 7A 2E 0D 0A  ...!A~...09az...|"},
    {"dbg_print_quoted abc", "'abc'"},
    {"dbg_print_quoted empty", "''"},
    {"dbg_print_quoted it's", "'it's'"},
    {"dbg_print_quoted abc from segment D-5", "'abc'"},
    {"con_write_text empty", "[]"},
    {"con_write_char XY", "XY"},
};

TEST_F(DosSelfTest, OutputRoutinesWriteTheDocumentedLines) {
    for (const ShownLine& expected : shown_lines) {
        EXPECT_EQ(shown(expected.label, expected.following),
                  with_segment(expected.text, expected.segment_below))
            << expected.label;
    }
}

// The flags as they stood: arithmetic flags are whatever the last operation
// left, but a DOS program runs with interrupts enabled and the direction
// flag clear (the start-up code clears it, as the compiled code expects).
const std::regex flags_line{"(OV|NV) UP EI (NG|PL) (ZR|NZ) (AC|NA) (PE|PO) (CY|NC) "};

TEST_F(DosSelfTest, FlagsLinesShowTheRealFlags) {
    EXPECT_TRUE(std::regex_match(shown("dbg_print_flags"), flags_line)) << shown("dbg_print_flags");
    const std::string other_end = shown("dbg_print_flags with line end |");
    ASSERT_FALSE(other_end.empty());
    EXPECT_EQ(other_end.back(), '|');
    EXPECT_TRUE(std::regex_match(other_end.substr(0, other_end.size() - 1), flags_line))
        << other_end;
}

// The flags lines differ by machine; everything else must be the same bytes.
std::string without_flags(const std::string& output) {
    static const std::regex flags{
        "(OV|NV) (DN|UP) (EI|DI) (NG|PL) (ZR|NZ) (AC|NA) (PE|PO) (CY|NC) "};
    return std::regex_replace(output, flags, "<flags> ");
}

TEST_F(DosSelfTest, SameBytesAsTheSimulatedPc) {
    const SimRun sim = sim_conformance(*segment_);
    EXPECT_EQ(without_flags(output_), without_flags(sim.output));
}

}  // namespace
}  // namespace rmkit::dostest
