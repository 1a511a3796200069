/*
 * Reads one book file with the book type picked by the first byte. A refused book must hold no
 * pages. A book that was read must write, read back and write again to the same bytes, then take
 * searches and lookups without crashing.
 */
#include "ColourBookFuzz.h"

#include "colour/ColourBooks.h"
#include "platform/sys/MemoryStream.h"

#include <cstdlib>
#include <vector>

namespace {

template <class Book>
void Run(const std::vector<std::uint8_t>& bytes)
{
    Book book;
    platform::MemoryStream in(bytes);
    if (!book.ReadFrom(in)) {
        // A damaged book keeps no pages.
        if (book.PageCount() != 0)
            std::abort();
        return;
    }
    // Whatever was read writes in the current layout and reads back the same.
    platform::MemoryStream out;
    if (!book.WriteTo(out))
        std::abort();
    out.seek(0);
    Book again;
    platform::MemoryStream rewrite;
    // Comparing the second write with the first catches a field lost or changed in the round trip,
    // which a successful read-back alone would not show.
    if (!again.ReadFrom(out) || out.remaining() != 0 || !again.WriteTo(rewrite) || rewrite.bytes() != out.bytes())
        std::abort();
    // The searches stay inside the book.
    int page = 0, entry = 0;
    if (book.SearchRGB(12, 34, 56, page, entry) && book.ToRGB(page, entry) < 0)
        std::abort();
    std::string text;
    book.PN2Code(book.PageNumberAt(0), 0, text);
    book.SearchCode(text, page, entry);
    // A page one past the last probes ToRGB out of range; only its return is required, not its
    // value.
    book.ToRGB(book.PageCount(), 0);
}

} // namespace

void RunColourBookInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return;
    const std::vector<std::uint8_t> bytes(data + 1, data + size);
    switch (data[0] % 4) {
    case 0: Run<TStandardColor>(bytes); break;
    case 1: Run<TTextileColor>(bytes); break;
    case 2: Run<TPantone1000>(bytes); break;
    default: Run<TPantoneTextile>(bytes); break;
    }
}
