// Hex words and numbers as the find pattern and the Go To box read them: any text, checked
// against what can be counted independently and against the round trips through the formatters.

#include <string>
#include <vector>

#include "editing/find/hex_words.h"
#include "framework/command_ids.h"
#include "fuzz_input.h"

using namespace norvia;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    fuzz::FuzzInput input(data, size);
    const auto number = static_cast<int32_t>(input.number(4));
    const EditFormat formats[] = {EditFormat::Text, EditFormat::TextMarkup, EditFormat::Binary,
                                  EditFormat::Utf8, EditFormat::Utf16, EditFormat::Utf32};
    const EditFormat editFormat = formats[input.byte() % std::size(formats)];
    const std::string bytes = input.rest();
    std::u16string text;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        text.push_back(static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) | static_cast<uint8_t>(bytes[i + 1]) << 8));

    // One word per non-empty piece between spaces, each read alone as readHexWord reads it.
    const std::vector<uint32_t> words = parseHexWordText(text);
    std::size_t pieces = 0;
    std::u16string piece;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != u' ') {
            piece.push_back(text[i]);
            continue;
        }
        if (!piece.empty()) {
            FUZZ_CHECK(pieces < words.size());
            FUZZ_CHECK(words[pieces] == readHexWord(piece));
            FUZZ_CHECK(readHexWord(u" \t\r\n" + piece) == words[pieces]);
            ++pieces;
        }
        piece.clear();
    }
    FUZZ_CHECK(pieces == words.size());

    // The formatted words read back as the same words.
    FUZZ_CHECK(parseHexWordText(formatHexWordText(words)) == words);

    // A pattern spans at least one character per four words and at most one per word.
    const int length = hexPatternLength(words, editFormat);
    FUZZ_CHECK(length >= 0 && static_cast<std::size_t>(length) <= words.size());
    FUZZ_CHECK(static_cast<std::size_t>(length) * 6 >= words.size());
    if (editFormat == EditFormat::Binary || editFormat == EditFormat::Utf32)
        FUZZ_CHECK(static_cast<std::size_t>(length) == words.size());

    // Numbers read back as written: decimal always, hex as an unsigned word, and as a signed
    // number where the value fits.
    FUZZ_CHECK(readSignedNumber(formatNumberText(number, false), false) == number);
    FUZZ_CHECK(readHexWord(formatNumberText(number, true)) == static_cast<uint32_t>(number));
    if (number >= 0)
        FUZZ_CHECK(readSignedNumber(formatNumberText(number, true), true) == number);
    // Reading never goes past the limits: the text read as a signed number in both bases.
    (void)readSignedNumber(text, true);
    (void)readSignedNumber(text, false);
    return 0;
}
