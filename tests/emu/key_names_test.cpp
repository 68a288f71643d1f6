// Key scripts by name, as rmkit-run and rmkit_add_com_test take them.
#include <gtest/gtest.h>

#include <stdexcept>

#include <rmkit/platform/emu/key_names.h>

namespace rmkit::emu {
namespace {

// A code holds the scan code in its high byte and the character in its low one: 'a' is 1E61h, and
// F1, which has no character, is 3B00h. Single characters keep their case, so 'Q' gives 51h.
TEST(KeyNames, CharactersAndNamedKeysGiveTheirBiosCodes) {
    EXPECT_EQ(keys_named("a Q 1 ? esc Enter F1 F10 Up pgdn Space"),
              (std::vector<KeyCode>{KeyCode{0x1E61}, KeyCode{0x1051}, KeyCode{0x0231},
                                    KeyCode{0x353F}, KeyCode{0x011B}, KeyCode{0x1C0D},
                                    KeyCode{0x3B00}, KeyCode{0x4400}, KeyCode{0x4800},
                                    KeyCode{0x5100}, KeyCode{0x3920}}));
    EXPECT_TRUE(keys_named("  ").empty());
}

TEST(KeyNames, AWordThatIsNoKeyIsNamedInTheError) {
    // One unknown word refuses the whole script, though 'a' before it is a key.
    EXPECT_THROW(keys_named("a F11"), std::invalid_argument);
    try {
        keys_named("a Escape");
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "no key is named 'Escape'");
    }
}

TEST(KeyScripts, TimesMakeTheKeysAfterThemTimed) {
    // A time holds until the next one: @250ms covers both Esc and Enter. The last word, a bare @,
    // is the key 0340h and no time.
    const std::vector<ScriptedKey> keys = key_script_named("a b\n@2s q\t@250ms Esc Enter @0s @");
    ASSERT_EQ(keys.size(), 6u);
    // Left empty for keys before any time, which differs from the 0 that @0s gives.
    const std::optional<uint64_t> waited;
    const uint64_t two_s = 2'000'000'000;
    const uint64_t quarter_s = 250'000'000;
    const std::pair<KeyCode, std::optional<uint64_t>> wanted[] = {
        {KeyCode{0x1E61}, waited},    {KeyCode{0x3062}, waited},      {KeyCode{0x1071}, two_s},
        {KeyCode{0x011B}, quarter_s}, {KeyCode{0x1C0D}, quarter_s},   {KeyCode{0x0340}, 0},
    };
    for (size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(keys[i].key, wanted[i].first) << i;
        EXPECT_EQ(keys[i].after_ns, wanted[i].second) << i;
    }
}

TEST(KeyScripts, AWordThatIsNeitherKeyNorTimeIsNamed) {
    // In turn: no unit, no digits, an unknown unit, a sign, a fraction, a number past 64 bits, and
    // a word with neither digits nor unit.
    for (const char* script : {"a @2", "@s", "@2h", "@-1s", "@1.5s", "@99999999999999999999s", "@x q"}) {
        try {
            key_script_named(script);
            ADD_FAILURE() << script;
        } catch (const std::invalid_argument& error) {
            EXPECT_NE(std::string(error.what()).find("is no time"), std::string::npos) << script;
        }
    }
}

}  // namespace
}  // namespace rmkit::emu
