#pragma once

#include <string>
#include <string_view>

// Persian text reaches the file typed on different keyboards: a Persian one
// writes ی and ک, an Arabic one (and much older text, this program's own
// among it) writes ي, ى and ك for the same letters. A name compared with
// these forms made one is found however it was typed.
namespace pentarix::letter_forms {

// Writes the UTF-8 text into out (replacing what it held) with each letter
// in one form: ي and ى as ی, ك as ک, ۀ as ه with the hamza above, the
// Arabic-Indic digits as the Persian ones, Latin capitals as small letters;
// the tatweel, which only stretches a joint, is left out. Everything else
// stays as it is: a blank, the zero-width non-joiner (it changes how the
// name is written, not how it is spelt in one form or another), ة against ه,
// hamza forms. Bytes that are not such a letter are copied unchanged.
void foldInto(std::string_view utf8, std::string& out);

std::string folded(std::string_view utf8);

} // namespace pentarix::letter_forms
