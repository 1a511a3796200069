/*
 * Converts printer colour codes between three forms: a book page with a lightness number, a
 * 0-based hue page, step and number, and the text "H-S:L". SetCode, SetPage and SetNumber store
 * parts of the code in the object's fields, then ConvertHS and ConvertL recompute Hue, Saturation
 * and Lightness from those fields. A caller therefore reads the results straight after a setter.
 * SearchRGB runs SetCode and HLS2RGB over every code and lets TSearchColor keep the nearest one.
 * SearchPrinterColor only checks the text form against each page's counts.
 */
#include "colour/PrinterColor.h"

#include "colour/ColorConvert.h"
#include "colour/SearchColor.h"

#include <cstdio>

namespace {

// Hue page index and saturation step of a book page; false outside the book.
bool PageToCode(std::uint16_t page, int& index, int& step)
{
    if (page < 1 || page > TPrinterColor::kBookPages)
        return false;
    const int b = page - 1;
    // Book pages fall into three runs: 36 hue pages of 15 steps, the grey page's 7 steps, then 36
    // more pages of 15. For example, page 20 gives b = 19, hue page 1 and step 4. Page 541 gives
    // the grey page at step 0, and page 548 gives hue page 37 at step 0.
    if (b < 540) {
        index = b / 15;
        step = b % 15;
    } else if (b < 547) {
        index = TPrinterColor::kGreyPage;
        step = b - 540;
    } else {
        index = (b - 547) / 15 + 37;
        step = (b - 547) % 15;
    }
    return true;
}

} // namespace

int TPrinterColor::StepCount(int huePage)
{
    // An index outside 0..72 counts 0, so loops over such a page run no times.
    return huePage < 0 || huePage >= kHuePages ? 0 : huePage == kGreyPage ? 7 : 15;
}

int TPrinterColor::NumberCount(int huePage)
{
    // The grey page and every page before it have 36 lightness numbers. The light pages from 37
    // have 12.
    return huePage < 0 || huePage >= kHuePages ? 0 : huePage <= kGreyPage ? 36 : 12;
}

void TPrinterColor::SetCode(std::uint16_t huePage, std::uint16_t number, std::uint16_t step)
{
    HuePage = huePage;
    Number = number;
    SaturationStep = step;
    // Both conversions are needed: hue and saturation depend on the page and step, and lightness
    // depends on the page and number.
    ConvertHS();
    ConvertL();
}

void TPrinterColor::SetPage(std::uint16_t page)
{
    int index = 0, step = 0;
    if (!PageToCode(page, index, step))
        return;
    HuePage = static_cast<std::uint16_t>(index);
    SaturationStep = static_cast<std::uint16_t>(step);
    // Only hue and saturation are recomputed here. Lightness stays as it was computed for the
    // earlier hue page until SetNumber or SetCode runs.
    ConvertHS();
}

void TPrinterColor::SetNumber(std::uint8_t number)
{
    Number = number;
    ConvertL();
}

std::uint16_t TPrinterColor::GetPage() const
{
    // This inverts PageToCode. Hue page 2 at step 3 gives 2*15+3+1 = 34. The grey page at step 6
    // gives 547, and hue page 37 at step 0 gives 548.
    if (HuePage < kGreyPage)
        return static_cast<std::uint16_t>(HuePage * 15 + SaturationStep + 1);
    if (HuePage == kGreyPage)
        return static_cast<std::uint16_t>(SaturationStep + 541);
    return static_cast<std::uint16_t>((HuePage - 37) * 15 + SaturationStep + 548);
}

void TPrinterColor::ConvertHS()
{
    if (HuePage == kGreyPage) {
        if (SaturationStep == 0) {
            // Step 0 of the grey page is the colour without hue. Steps 1 to 6 are faint tints at
            // hues 0, 60 and so on up to 300, each with saturation 0.05.
            Hue = 999.0;
            Saturation = 0;
        } else {
            Hue = (SaturationStep - 1) * 60.0;
            Saturation = 0.05;
        }
        return;
    }
    // Pages from 37 repeat the hues and saturations of the first 36.
    const int index = HuePage < kGreyPage ? HuePage : HuePage - 37;
    // k runs from 0 to 539 over the 36 hue pages, so each step adds 2/3 of a degree and each page
    // covers 10 degrees. Saturation falls in equal steps from 1.0 at step 0 to 0.15 at step 14.
    // For example, index 1 at step 14 gives k = 29, hue about 19.3 and saturation 0.15.
    const int k = index * 15 + SaturationStep;
    Hue = k / 540.0 * 360.0;
    Saturation = 1.0 - (k % 15) * 0.85 / 14.0;
}

void TPrinterColor::ConvertL()
{
    if (HuePage < kGreyPage)
        Lightness = Number / 35.0;
    else if (HuePage == kGreyPage)
        Lightness = Number * 0.85 / 35.0 + 0.025;
    else
        Lightness = Number * 0.3 / 12.0 + 0.7;
}

void TPrinterColor::PN2Code(std::uint16_t page, std::uint8_t number, std::string& text) const
{
    int index = 0, step = 0;
    if (!PageToCode(page, index, step)) {
        text.clear();
        return;
    }
    char code[32];
    // The parts are written 1-based and without padding, so page 20 with number 0 gives "2-5:1".
    std::snprintf(code, sizeof code, "%d-%d:%d", index + 1, step + 1, number + 1);
    text = code;
}

bool TPrinterColor::SearchRGB(std::uint8_t red, std::uint8_t green, std::uint8_t blue, int& huePage, int& number,
                              int& step)
{
    // Codes are visited in the order hue page, then step, then number. Each visit overwrites the
    // object's own code, so it ends on the last code visited, not the one found.
    TSearchColor search(red, green, blue);
    huePage = -1;
    for (int h = 0; h < kHuePages; ++h)
        for (int s = 0; s < StepCount(h); ++s)
            for (int n = 0; n < NumberCount(h); ++n) {
                SetCode(static_cast<std::uint16_t>(h), static_cast<std::uint16_t>(n), static_cast<std::uint16_t>(s));
                std::uint8_t r = 0, g = 0, b = 0;
                HLS2RGB(Hue, Lightness, Saturation, r, g, b);
                const int found = search.Search(r, g, b);
                if (found != 0) {
                    huePage = h;
                    number = n;
                    step = s;
                }
                if (found == 2)
                    return true;
            }
    // The first candidate is always accepted, so huePage is set and the result is true.
    return huePage != -1;
}

bool TPrinterColor::SearchPrinterColor(const std::string& text, int& H, int& L, int& S)
{
    // The texts HH-SS:LL of every code, read back: two digits a part.
    if (text.size() != 8 || text[2] != '-' || text[5] != ':')
        return false;
    int parts[3] = {};
    for (int p = 0; p < 3; ++p) {
        // The two digits of each part sit at offsets 0, 3 and 6.
        const char hi = text[static_cast<std::size_t>(p * 3)], lo = text[static_cast<std::size_t>(p * 3 + 1)];
        if (hi < '0' || hi > '9' || lo < '0' || lo > '9')
            return false;
        parts[p] = (hi - '0') * 10 + (lo - '0');
    }
    const int h = parts[0], s = parts[1], l = parts[2];
    // Each part is checked against the counts of its own page. "37-08:01" fails because the grey
    // page has 7 steps, and "38-01:13" fails because light pages have 12 numbers.
    if (h < 1 || h > kHuePages || s < 1 || s > StepCount(h - 1) || l < 1 || l > NumberCount(h - 1))
        return false;
    H = h;
    L = l;
    S = s;
    return true;
}
