// con_split_words over any text, with the text and the words array each in
// an allocation of exactly its size, so AddressSanitizer reports any write
// past either. The first byte is the word count the array has room for, the
// rest the text (up to its first NUL). The words stored, the count and the
// text afterwards must be those of splitting at every run of blanks and tabs.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <rmkit/console/command_line.h>
#include "fuzz_check.h"

namespace {

using rmkit::fuzz::require;

bool separates(char c) { return c == ' ' || c == '\t'; }

struct Word {
    size_t at;
    size_t length;
};

std::vector<Word> words_of(const std::string& text) {
    std::vector<Word> words;
    for (size_t i = 0; i < text.size();) {
        if (separates(text[i])) {
            ++i;
            continue;
        }
        const size_t start = i;
        while (i < text.size() && !separates(text[i])) ++i;
        words.push_back(Word{start, i - start});
    }
    return words;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const uint16_t max_words = data[0];
    const std::string original(reinterpret_cast<const char*>(data + 1),
                               strnlen(reinterpret_cast<const char*>(data + 1), size - 1));
    const std::vector<Word> expected = words_of(original);

    auto* text = static_cast<char*>(std::malloc(original.size() + 1));
    std::memcpy(text, original.c_str(), original.size() + 1);
    auto* words = static_cast<const char**>(std::malloc(max_words * sizeof(const char*)));
    const uint16_t count = rmkit::con_split_words(text, words, max_words);

    require(count == expected.size(), "the count is not the number of words in the text");
    std::string after = original;
    for (size_t i = 0; i < expected.size() && i < max_words; ++i) {
        const Word& word = expected[i];
        require(words[i] == text + word.at, "a word pointer is not at its word");
        if (word.at + word.length < after.size()) after[word.at + word.length] = '\0';
    }
    require(std::memcmp(text, after.c_str(), after.size() + 1) == 0,
            "the text is not cut at exactly the stored words' ends");
    std::free(words);
    std::free(text);
    return 0;
}
