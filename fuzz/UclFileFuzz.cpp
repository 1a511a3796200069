#include "UclFileFuzz.h"

#include "colour/PageLayoutLibrary.h"
#include "colour/PageLayoutView.h"
#include "colour/UserColorLibrary.h"
#include "platform/sys/MemoryStream.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

void RunUclFileInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::uint8_t> bytes(data, data + size);
    platform::MemoryStream in(bytes);
    TUserColorLibrary lib;
    if (!lib.ReadLibrary(in)) {
        if (!lib.Entries.empty())
            std::abort();
        return;
    }
    // What was read writes and reads back the same (names cut to fit).
    platform::MemoryStream out;
    if (!lib.WriteLibrary(out))
        std::abort();
    out.seek(0);
    TUserColorLibrary again;
    if (!again.ReadLibrary(out) || again.Entries.size() != lib.Entries.size())
        std::abort();
    lib.StartNearestSearch("x");
    lib.UpdateNearest(0x123456, "x");
    TUserColorEntry e;
    lib.GetCurrentEntry(e);
    lib.NameExists("a");
}

void RunPclFileInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::uint8_t> bytes(data, data + size);
    platform::MemoryStream in(bytes);
    TPclBook book;
    if (!ReadPclBook(in, book))
        return;
    if (book.Count >= 0 && book.Records.size() > static_cast<std::size_t>(book.Count))
        std::abort();
    std::string label;
    if (!book.Records.empty()) {
        const auto tags = PclTagList(book.Records.front(), label);
        std::vector<TUCLTagNum> map;
        for (const auto& t : tags)
            map.push_back(t.Tag);
        FindPclText(book, "1", map, 0, true, true);
        // The window shows one listed tag of each record; a tag listed twice
        // shows the same text.
        std::vector<TUCLTagNum> shown = map;
        std::sort(shown.begin(), shown.end());
        shown.erase(std::unique(shown.begin(), shown.end()), shown.end());
        for (const auto& r : book.Records)
            for (const TUCLTagNum t : shown)
                PclTagText(r, t);
    }
    FindPclNearest(book, 1, 2, 3);
    // A book that was read writes and reads back with the same records.
    platform::MemoryStream out;
    if (!WritePclBook(out, book))
        std::abort();
    out.seek(0);
    TPclBook again;
    if (!ReadPclBook(out, again) || again.Records.size() != book.Records.size())
        std::abort();
}
