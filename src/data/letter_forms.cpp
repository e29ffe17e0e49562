#include "data/letter_forms.h"

namespace pentarix::letter_forms {

void foldInto(std::string_view utf8, std::string& out) {
    out.clear();
    out.reserve(utf8.size());
    const std::size_t size = utf8.size();
    for (std::size_t i = 0; i < size; ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if (byte >= 'A' && byte <= 'Z') {
            out += static_cast<char>(byte + ('a' - 'A'));
            continue;
        }
        // Every letter folded is two bytes, led by 0xD9 or 0xDB: a lead byte
        // is never a continuation byte, so a match here is a whole character.
        if (i + 1 < size && (byte == 0xD9 || byte == 0xDB)) {
            const auto next = static_cast<unsigned char>(utf8[i + 1]);
            if (byte == 0xD9) {
                if (next == 0x8A || next == 0x89) { // U+064A ي, U+0649 ى
                    out += "\xDB\x8C";              // U+06CC ی
                    ++i;
                    continue;
                }
                if (next == 0x83) {    // U+0643 ك
                    out += "\xDA\xA9"; // U+06A9 ک
                    ++i;
                    continue;
                }
                if (next == 0x80) { // U+0640 tatweel
                    ++i;
                    continue;
                }
                if (next >= 0xA0 && next <= 0xA9) { // U+0660 .. U+0669
                    out += '\xDB';
                    out += static_cast<char>(next - 0xA0 + 0xB0); // U+06F0 .. U+06F9
                    ++i;
                    continue;
                }
            } else if (next == 0x80) {     // U+06C0 ۀ
                out += "\xD9\x87\xD9\x94"; // U+0647 ه, U+0654 hamza above
                ++i;
                continue;
            }
        }
        out += static_cast<char>(byte);
    }
}

std::string folded(std::string_view utf8) {
    std::string out;
    foldInto(utf8, out);
    return out;
}

} // namespace pentarix::letter_forms
