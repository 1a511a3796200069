#pragma once
// One input for the EL notation: the bytes read as an EL text (the memo of a
// layer page, or the one a design file's chart section carries), expanded,
// written back and searched for repeats, and read as a flat code text in raw
// mode. Whatever the text, nothing may grow past the course limit: a text is
// either refused (too long, too many courses, a number beyond 32 bits) or its
// results stay within the limit and agree with each other. Shared by the
// fuzzer and by the test that replays its corpus and every crash it found.

#include <cstddef>
#include <cstdint>

void RunELTextInput(const std::uint8_t* data, std::size_t size);
