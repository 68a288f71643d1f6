/*
 * Runs scripted terminal input through the key decoder and compares the BIOS key codes that come
 * out. A table row gives the input as a list of reads; decode feeds them byte by byte to a fresh
 * decoder, calling expire for an empty read and once more at the end, so timeouts happen without
 * any clock. The decoder keeps an unfinished sequence from one call to the next, which is what the
 * rows with split sequences rest on. The last test follows pending through one sequence, which the
 * table cannot show.
 */
#include "platform/host/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/case_name.h"

namespace rmkit::host {
namespace {

using rmkit::testing::PrintTo;

// An empty read stands for the Esc timeout running out with nothing sent.
const std::string timeout;

// One input and the full list of keys it must give. An empty `keys` means the input is swallowed
// without a key, as for Ctrl-Up, "\x1b[1;5A".
struct Case {
    const char* name;
    // An empty string in the list is a timeout, not a read of nothing.
    std::vector<std::string> reads;
    std::vector<uint16_t> keys;   // the BIOS key codes, in order
};

// The keys a run of reads gives; the timeout also runs out after the last.
std::vector<uint16_t> decode(const std::vector<std::string>& reads) {
    // A new decoder for each call, so no row can inherit an open sequence from the one before.
    KeyDecoder decoder;
    std::vector<uint16_t> keys;
    // feed and expire both give at most one key and often none, so their results pass through the
    // same filter and land in the order they were given.
    auto keep = [&](std::optional<KeyCode> key) {
        if (key) keys.push_back(key->value);
    };
    // The decoder is not told where one read ends and the next begins; only an empty read makes a
    // difference. Thus "\x1b", "[", "1;5", "C" reaches it as the same six bytes as one read would
    // and gives the single key 7400h.
    for (const std::string& read : reads) {
        if (read.empty()) keep(decoder.expire());
        // Does nothing for an empty read. The cast gives bytes above 7Fh their unsigned value, so
        // "\x9b" arrives as 9Bh even where char is signed. In mixed_read six bytes give four keys,
        // as the Esc and the bracket yield nothing by themselves.
        for (const char byte : read) keep(decoder.feed(static_cast<uint8_t>(byte)));
    }
    // Settles what is still open when the input ends: a lone Esc becomes 011Bh and Esc P becomes
    // Alt-P, 1900h, while Esc [ gives nothing. Without this call those keys would never come out.
    keep(decoder.expire());
    return keys;
}

// A code has the scan code in its high byte and the character in its low byte: 1E61h is scan 1Eh
// with 'a', and Up is 4800h with no character. A modifier parameter is 1 plus Shift 1, Alt 2 and
// Ctrl 4, so 5 is Ctrl and 7 is Ctrl with Alt. Rows on dropped input mostly end in a plain x or a,
// whose key shows that the sequence ended at the right byte. Literals such as "\x1b" "a" are split
// because a hex escape would take the a as another digit.
const Case cases[] = {
    // Character keys, unshifted and shifted.
    {"lower_a", {"a"}, {0x1E61}},
    {"upper_a", {"A"}, {0x1E41}},
    {"lower_z", {"z"}, {0x2C7A}},
    {"upper_q", {"Q"}, {0x1051}},
    {"digit_1", {"1"}, {0x0231}},
    {"digit_0", {"0"}, {0x0B30}},
    {"shifted_digits", {"!@#$%^&*()"},
     {0x0221, 0x0340, 0x0423, 0x0524, 0x0625, 0x075E, 0x0826, 0x092A, 0x0A28, 0x0B29}},
    {"minus_equals", {"-_=+"}, {0x0C2D, 0x0C5F, 0x0D3D, 0x0D2B}},
    {"brackets_backslash", {"[{]}\\|"}, {0x1A5B, 0x1A7B, 0x1B5D, 0x1B7D, 0x2B5C, 0x2B7C}},
    {"semicolon_quote_grave", {";:'\"`~"}, {0x273B, 0x273A, 0x2827, 0x2822, 0x2960, 0x297E}},
    {"comma_period_slash", {",<.>/?"}, {0x332C, 0x333C, 0x342E, 0x343E, 0x352F, 0x353F}},
    {"space", {" "}, {0x3920}},
    // Keys of their own.
    {"enter", {"\r"}, {0x1C0D}},
    {"backspace_del", {"\x7f"}, {0x0E08}},
    {"backspace_bs", {"\b"}, {0x0E08}},
    {"tab", {"\t"}, {0x0F09}},
    {"shift_tab", {"\x1b[Z"}, {0x0F00}},
    // Ctrl combinations.
    {"ctrl_a", {"\x01"}, {0x1E01}},
    {"ctrl_c", {"\x03"}, {0x2E03}},
    {"ctrl_z", {"\x1a"}, {0x2C1A}},
    {"ctrl_j", {"\n"}, {0x240A}},
    {"ctrl_2", {std::string(1, '\0')}, {0x0300}},
    {"ctrl_punctuation", {"\x1c\x1d\x1e\x1f"}, {0x2B1C, 0x1B1D, 0x071E, 0x0C1F}},
    // Alt combinations: Esc and the key in one read.
    {"alt_a", {"\x1b" "a"}, {0x1E00}},
    {"alt_shift_a", {"\x1b" "A"}, {0x1E00}},
    {"alt_1_and_0", {"\x1b" "1", "\x1b" "0"}, {0x7800, 0x8100}},
    {"alt_minus_equals", {"\x1b-", "\x1b="}, {0x8200, 0x8300}},
    {"alt_space", {"\x1b "}, {0x3920}},
    {"alt_semicolon_enhanced_only", {"\x1b;"}, {}},
    {"alt_enter_enhanced_only", {"\x1b\r"}, {}},
    // Function keys on xterm, VT220/tmux, older xterm and the Linux console.
    {"f1_to_f4_ss3", {"\x1bOP\x1bOQ\x1bOR\x1bOS"}, {0x3B00, 0x3C00, 0x3D00, 0x3E00}},
    {"f5_to_f10_csi", {"\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~"},
     {0x3F00, 0x4000, 0x4100, 0x4200, 0x4300, 0x4400}},
    {"f1_old_xterm", {"\x1b[11~"}, {0x3B00}},
    {"f1_to_f5_linux", {"\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E"},
     {0x3B00, 0x3C00, 0x3D00, 0x3E00, 0x3F00}},
    {"f11_f12_enhanced_only", {"\x1b[23~\x1b[24~\x1b[23;2~"}, {}},
    {"shift_f1", {"\x1b[1;2P"}, {0x5400}},
    {"ctrl_f1", {"\x1b[1;5P"}, {0x5E00}},
    {"alt_f1", {"\x1b[1;3P"}, {0x6800}},
    {"ctrl_alt_f1_alt_wins", {"\x1b[1;7P"}, {0x6800}},
    {"shift_f5", {"\x1b[15;2~"}, {0x5800}},
    {"ctrl_f10", {"\x1b[21;5~"}, {0x6700}},
    {"alt_f10", {"\x1b[21;3~"}, {0x7100}},
    // Cursor and editing keys.
    {"arrows_csi", {"\x1b[A\x1b[B\x1b[C\x1b[D"}, {0x4800, 0x5000, 0x4D00, 0x4B00}},
    {"arrows_application", {"\x1bOA\x1bOD"}, {0x4800, 0x4B00}},
    {"shift_up", {"\x1b[1;2A"}, {0x4800}},
    {"ctrl_left_right", {"\x1b[1;5D\x1b[1;5C"}, {0x7300, 0x7400}},
    {"ctrl_up_enhanced_only", {"\x1b[1;5A"}, {}},
    {"alt_up_enhanced_only", {"\x1b[1;3A"}, {}},
    {"home_end_xterm", {"\x1b[H\x1b[F\x1bOH\x1bOF"}, {0x4700, 0x4F00, 0x4700, 0x4F00}},
    {"home_end_vt220", {"\x1b[1~\x1b[4~"}, {0x4700, 0x4F00}},
    {"home_end_rxvt", {"\x1b[7~\x1b[8~"}, {0x4700, 0x4F00}},
    {"ctrl_home_end", {"\x1b[1;5H\x1b[1;5F"}, {0x7700, 0x7500}},
    {"ins_del_pgup_pgdn", {"\x1b[2~\x1b[3~\x1b[5~\x1b[6~"}, {0x5200, 0x5300, 0x4900, 0x5100}},
    {"ctrl_pgup_pgdn", {"\x1b[5;5~\x1b[6;5~"}, {0x8400, 0x7600}},
    {"ctrl_del_enhanced_only", {"\x1b[3;5~"}, {}},
    // Several keys in one read.
    {"mixed_read", {"ab\x1b[Ac"}, {0x1E61, 0x3062, 0x4800, 0x2E63}},
    // Unknown or malformed sequences go whole, and what follows is intact.
    {"unknown_tilde", {"\x1b[99~x"}, {0x2D78}},
    {"device_attributes_reply", {"\x1b[?1;2cx"}, {0x2D78}},
    {"sgr_mouse_report", {"\x1b[<0;10;20Mx"}, {0x2D78}},
    {"three_parameters", {"\x1b[1;2;3Ax"}, {0x2D78}},
    {"intermediate_byte", {"\x1b[ Ax"}, {0x2D78}},
    {"keypad_begin", {"\x1b[Ex"}, {0x2D78}},
    {"unknown_ss3", {"\x1bOxa"}, {0x1E61}},
    {"overlong_parameters", {"\x1b[123456789012345~a"}, {0x1E61}},
    {"interrupted_by_next_sequence", {"\x1b[1\x1b[A"}, {0x4800}},
    {"interrupted_by_enter", {"\x1b[1;\ra"}, {0x1C0D, 0x1E61}},
    {"utf8_dropped", {"\xc3\xa9x"}, {0x2D78}},
    // Control strings are dropped whole, up to their end, and what follows is intact.
    {"osc_title_ended_by_bel", {"\x1b]0;title\x07x"}, {0x2D78}},
    {"osc_ended_by_st", {"\x1b]11;rgb:0000/0000/0000\x1b\\x"}, {0x2D78}},
    {"dcs_reply", {"\x1bP1$r0m\x1b\\x"}, {0x2D78}},
    {"dcs_not_ended_by_bel", {"\x1bPq\x07more\x1b\\x"}, {0x2D78}},
    {"sos_pm_apc", {"\x1bXsos\x1b\\\x1b^pm\x1b\\\x1b_apc\x1b\\x"}, {0x2D78}},
    {"osc_split_over_reads", {"\x1b]0;ti", "tle", "\x07x"}, {0x2D78}},
    {"osc_utf8_title", {"\x1b]0;\xc3\x9c\x07x"}, {0x2D78}},   // U+00DC holds byte 9Ch
    {"osc_cut_short_by_a_sequence", {"\x1b]0;t\x1b[A"}, {0x4800}},
    {"osc_unfinished_dropped_at_timeout", {"\x1b]0;ti", timeout, "x"}, {0x2D78}},
    {"long_osc_ended_by_bel", {"\x1b]" + std::string(1024, 'a') + "\x07x"}, {0x2D78}},
    {"long_osc_ended_by_st", {"\x1b]" + std::string(1024, 'a') + "\x1b\\x"}, {0x2D78}},
    {"very_long_dcs_ended_by_st", {"\x1bP" + std::string(5000, 'q') + "\x1b\\x"}, {0x2D78}},
    {"runaway_string_ends_at_a_pause", {"\x1b]" + std::string(5000, 'a'), timeout, "x"}, {0x2D78}},
    // Esc and a letter that could begin a string, alone: Alt with the letter.
    {"alt_shift_p_alone", {"\x1bP"}, {0x1900}},
    {"alt_shift_x_alone", {"\x1bX"}, {0x2D00}},
    {"esc_bracket_right_alone", {"\x1b]"}, {}},
    // The X10 mouse report's three raw bytes, of any value.
    {"x10_mouse_report", {"\x1b[M !!x"}, {0x2D78}},
    {"x10_mouse_high_bytes", {"\x1b[M\x20\xa0\xffx"}, {0x2D78}},
    {"x10_mouse_split", {"\x1b[M", " a", "bx"}, {0x2D78}},
    {"utf8_mouse_report", {"\x1b[M\x20\xc2\x90\x21x"}, {0x2D78}},
    {"utf8_mouse_all_two_byte", {"\x1b[M\xc2\x80\xdf\xbf\xc3\xa0x"}, {0x2D78}},
    {"utf8_mouse_split", {"\x1b[M ", "\xc2", "\x90!", "x"}, {0x2D78}},
    {"x10_mouse_lead_valued_last_byte", {"\x1b[M !\xc2x"}, {0x2D78}},
    {"sgr_mouse_long_coordinates", {"\x1b[<35;187;104Mx\x1b[<0;187;104mx"}, {0x2D78, 0x2D78}},
    {"urxvt_mouse_report", {"\x1b[32;120;40Mx"}, {0x2D78}},
    // C1 controls, as single bytes or as UTF-8 characters.
    {"c1_csi_up", {"\x9b" "A"}, {0x4800}},
    {"c1_csi_f5", {"\x9b" "15~"}, {0x3F00}},
    {"c1_ss3_f1", {"\x8f" "P"}, {0x3B00}},
    {"c1_ss3_alone_no_key", {"\x8f"}, {}},
    {"c1_csi_as_utf8", {"\xc2\x9b" "A"}, {0x4800}},
    {"c1_osc_and_c1_st", {"\x9d" "0;t" "\x9c" "x"}, {0x2D78}},
    {"c1_dcs_and_st_as_utf8", {"\x90" "q" "\xc2\x9c" "x"}, {0x2D78}},
    {"c1_apc_alone_not_alt", {"\x9f"}, {}},
    {"c1_x10_mouse_report", {"\x9bM abx"}, {0x2D78}},
    {"other_c1_dropped", {"\x85x"}, {0x2D78}},
    {"stray_st_dropped", {"\x9cx"}, {0x2D78}},
    {"utf8_with_c1_valued_byte", {"\xc4\x9b" "A"}, {0x1E41}},   // U+011B, then A
    {"utf8_cut_short_then_c1", {"\xe2\x80" "a\x9b" "B"}, {0x1E61, 0x5000}},
    // A lone Esc and the timeout.
    {"lone_esc", {"\x1b"}, {0x011B}},
    {"esc_esc", {"\x1b\x1b"}, {0x011B, 0x011B}},
    {"esc_timeout_esc", {"\x1b", timeout, "\x1b"}, {0x011B, 0x011B}},
    {"esc_then_bracket_after_timeout", {"\x1b", timeout, "[A"}, {0x011B, 0x1A5B, 0x1E41}},
    {"esc_o_alone_is_alt_o", {"\x1bO"}, {0x1800}},
    {"esc_bracket_alone_dropped", {"\x1b["}, {}},
    {"unfinished_dropped_at_timeout", {"\x1b[1;5", timeout, "a"}, {0x1E61}},
    // A sequence split over reads, with no timeout between them, is one key.
    {"split_csi", {"\x1b", "[", "1;5", "C"}, {0x7400}},
    {"split_ss3", {"\x1bO", "P"}, {0x3B00}},
    {"split_linux_f5", {"\x1b[", "[", "E"}, {0x3F00}},
};

class KeyDecoderTable : public ::testing::TestWithParam<Case> {};

TEST_P(KeyDecoderTable, GivesBiosKeyCodes) {
    // The whole lists are compared, so an extra, missing or misplaced key fails the row.
    EXPECT_EQ(decode(GetParam().reads), GetParam().keys);
}

INSTANTIATE_TEST_SUITE_P(Sequences, KeyDecoderTable, ::testing::ValuesIn(cases),
                         rmkit::testing::case_name);

// A caller can use pending to tell whether a timeout is needed, so it has to be true from the
// first Esc until the key is out, and false otherwise.
TEST(KeyDecoder, HoldsBytesOnlyWhileASequenceIsOpen) {
    KeyDecoder decoder;
    EXPECT_FALSE(decoder.pending());
    for (const char byte : std::string("\x1b[1;5")) {
        // None of these five bytes may give a key, not even the Esc, which could still turn out to
        // be a key of its own.
        EXPECT_FALSE(decoder.feed(static_cast<uint8_t>(byte)));
        EXPECT_TRUE(decoder.pending());
    }
    // The final byte completes the sequence: D is Left and parameter 5 is Ctrl, which makes 7300h.
    // It comes from feed at once, without waiting for a timeout.
    EXPECT_EQ(decoder.feed('D'), KeyCode{0x7300});
    EXPECT_FALSE(decoder.pending());
    // A timeout with nothing open gives no key, which is why decode can end with expire even after
    // a complete sequence.
    EXPECT_FALSE(decoder.expire());
}

}  // namespace
}  // namespace rmkit::host
