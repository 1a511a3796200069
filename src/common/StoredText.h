#pragma once
// Texts kept as bytes in binary files (colour names, book names), made
// readable: bytes that are valid UTF-8 are taken as they are; other bytes were
// written on the original system and are decoded from the Windows code page of
// the chosen language (949 Korean, 936 Chinese, 1252 English). Every place
// that shows, exports or compares such a text goes through here.

#include <cstddef>
#include <string>
#include <string_view>

bool IsValidUtf8(std::string_view bytes);
// The length of the longest start of `text` of at most `most` bytes that does
// not end inside a UTF-8 character: what fits a fixed text field.
std::size_t Utf8FitLength(std::string_view text, std::size_t most);
// The code page of a language name ("Korean", "Chinese", anything else 1252).
int CodePageOfLanguage(std::string_view language);
// `bytes` as UTF-8; undecodable bytes become U+FFFD.
std::string StoredTextToUtf8(std::string_view bytes, int codePage);
// The same with the code page of the chosen language (LanguageName).
std::string StoredTextToUtf8(std::string_view bytes);
