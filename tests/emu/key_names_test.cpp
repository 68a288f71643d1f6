// Key scripts by name, as rmkit-run and rmkit_add_com_test take them.
#include <gtest/gtest.h>

#include <stdexcept>

#include <rmkit/platform/emu/key_names.h>

namespace rmkit::emu {
namespace {

// Checks that a line of blank-separated words becomes the codes of its keys in order, scan code in
// the high byte and character in the low one, and that an unknown word is refused.
TEST(KeyNames, CharactersAndNamedKeysGiveTheirBiosCodes) {
    // Case matters for a single character, so Q gives 51h, but names come in either case.
    EXPECT_EQ(keys_named("a Q 1 ? esc Enter F1 F10 Up pgdn Space"),
              (std::vector<KeyCode>{KeyCode{0x1E61}, KeyCode{0x1051}, KeyCode{0x0231},
                                    KeyCode{0x353F}, KeyCode{0x011B}, KeyCode{0x1C0D},
                                    KeyCode{0x3B00}, KeyCode{0x4400}, KeyCode{0x4800},
                                    KeyCode{0x5100}, KeyCode{0x3920}}));
    EXPECT_TRUE(keys_named("  ").empty());
}

TEST(KeyNames, AWordThatIsNoKeyIsNamedInTheError) {
    // The valid key before the unknown one does not save the call.
    EXPECT_THROW(keys_named("a F11"), std::invalid_argument);
    try {
        keys_named("a Escape");
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "no key is named 'Escape'");
    }
}

}  // namespace
}  // namespace rmkit::emu
