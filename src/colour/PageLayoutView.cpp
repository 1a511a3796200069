/*
 * Turns a client size into the positions of five page columns of seven chips and bounds the scroll
 * bar by the size of the book. It also builds the tag list and the book label from a book's first
 * record and runs the text and nearest-colour searches over the records. Each function takes what
 * it needs as arguments and keeps no state between calls.
 */
#include "colour/PageLayoutView.h"

#include "common/StoredText.h"
#include "platform/sys/AsciiText.h"

#include <algorithm>

TPclLayout ComputePclLayout(int clientWidth, int pagesHeight, int scrollHeight, int buttonBarHeight, int labelHeight)
{
    TPclLayout l;
    l.ButtonWidth = (clientWidth - 10) / 6;
    l.ScrollTop = pagesHeight - scrollHeight - buttonBarHeight;
    // There are 16 pixels before each column and after the last: a client width of 800 gives (800
    // - 96) / 5 = 140, with columns at 16, 172, 328, 484 and 640.
    l.ColumnWidth = (clientWidth - kPclPagesShown * 16 - 16) / kPclPagesShown;
    for (int i = 0; i < kPclPagesShown; ++i)
        l.ColumnLeft[static_cast<std::size_t>(i)] = 16 + i * (l.ColumnWidth + 16);
    l.PanelTop = labelHeight + 24;
    l.PanelHeight = pagesHeight - scrollHeight - buttonBarHeight - 52;
    // Each chip has 28 pixels below it for its label and the gap, and the first has 8 above it: a
    // panel 400 high gives (400 - 196 - 8) / 7 = 28.
    l.ChipHeight = (l.PanelHeight - kPclChipsPerPage * 28 - 8) / kPclChipsPerPage;
    l.ChipWidth = l.ColumnWidth - 16;
    for (int j = 0; j < kPclChipsPerPage; ++j) {
        l.ChipTop[static_cast<std::size_t>(j)] = 8 + j * (l.ChipHeight + 28);
        l.LabelTop[static_cast<std::size_t>(j)] = l.ChipTop[static_cast<std::size_t>(j)] + l.ChipHeight + 8;
    }
    return l;
}

int PclScrollMax(int count)
{
    // A negative count is taken as 0; 40 records make 6 pages and a maximum of 1, while 35 records
    // give a maximum of 0.
    const int pages = (std::max(count, 0) + kPclChipsPerPage - 1) / kPclChipsPerPage;
    return std::max(0, pages - kPclPagesShown);
}

std::string PclBookLabel(const std::string& tagBytes)
{
    // A tag of nine bytes or fewer leaves only the fixed prefix.
    return "PANTONE\xC2\xAE" + StoredTextToUtf8(tagBytes.size() > 9 ? tagBytes.substr(9) : std::string());
}

std::vector<TPclTagEntry> PclTagList(const TPclRecord& first, std::string& bookLabel)
{
    std::vector<TPclTagEntry> list;
    bookLabel.clear();
    for (const TAdditionalColorData::Tag& t : first.Tags.Tags()) {
        std::string name = PclTagName(t.Number);
        if (!name.empty())
            list.push_back({std::move(name), t.Number});
    }
    // Every book name tag shows the first one's text: it is made once.
    if (first.Tags.GetData(TAG_BOOK_NAME))
        bookLabel = PclBookLabel(TagBytes(first.Tags, TAG_BOOK_NAME));
    // Default Name is added only when the record has no tags at all; a record whose tags are all
    // unnamed gives an empty list.
    if (first.Tags.Empty())
        list.push_back({PclTagName(TAG_DEFAULT), TAG_DEFAULT});
    return list;
}

int FindPclText(const TPclBook& book, const std::string& text, const std::vector<TUCLTagNum>& tags, int selected,
                bool fromSelection, bool previous)
{
    const int count = static_cast<int>(book.Records.size());
    int from = 0;
    int to = count;
    // Without a selection (-1) the whole book is searched; a selection at or past the end leaves
    // nothing after it to search.
    if (fromSelection && selected >= 0) {
        if (previous)
            to = std::min(selected, count);
        else
            from = selected + 1;
    }
    const std::string wanted = platform::AsciiLowerCase(text);
    // A tag listed twice shows the same text twice: each is compared once.
    std::vector<TUCLTagNum> distinct = tags;
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    int hit = -1;
    for (int i = from; i < to; ++i) {
        bool contains = false;
        bool exact = false;
        for (const TUCLTagNum tag : distinct) {
            const std::string shown =
                platform::AsciiLowerCase(PclTagText(book.Records[static_cast<std::size_t>(i)], tag));
            if (shown.find(wanted) != std::string::npos) {
                contains = true;
                exact = exact || shown == wanted;
            }
        }
        // With previous the scan still runs forward: if records 2, 4 and 5 contain the text and 4
        // matches it exactly, previous returns 4 and the forward search returns 2.
        if (contains) {
            hit = i;
            if (exact || !previous)
                break;
        }
    }
    return hit;
}

int FindPclNearest(const TPclBook& book, std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    // The start is above the largest squared distance, 3 x 255 x 255 = 195075, so the first record
    // always replaces it. The strict < keeps the earliest of equal distances.
    double best = 2147483648.0;
    int hit = -1;
    for (std::size_t i = 0; i < book.Records.size(); ++i) {
        const RGBQUAD& c = book.Records[i].Color.Rgb;
        const double dr = c.rgbRed - red, dg = c.rgbGreen - green, db = c.rgbBlue - blue;
        // The squared distance orders records as the distance does.
        const double d = dr * dr + dg * dg + db * db;
        if (d < best) {
            best = d;
            hit = static_cast<int>(i);
        }
    }
    return hit;
}
