#pragma once
// TPrinterColor: the printer colour system, a computed colour book of 26,172
// colours on 73 hue pages of the hue-lightness-saturation space. A colour is
// named H-S:L (hue page, saturation step, lightness number, all from 1):
//
//   hue pages 1..36   15 saturation steps, 36 lightness numbers, book pages 1..540
//   hue page 37       the grey page: 7 steps, 36 numbers, book pages 541..547
//   hue pages 38..73  15 steps, 12 light numbers, book pages 548..1087
//
// A book page is one hue page at one saturation step. The object holds one
// current colour (its code, 0-based, and the hue, lightness and saturation
// computed from it); every user sets the code it needs and reads the result
// at once.

#include <cstdint>
#include <string>

class TPrinterColor {
public:
    static constexpr int kHuePages = 73;
    static constexpr int kGreyPage = 36;
    static constexpr std::uint16_t kBookPages = 1087;

    TPrinterColor() { SetCode(0, 0, 0); }

    std::uint16_t HuePage = 0;        // 0..72
    std::uint16_t Number = 0;         // lightness number, 0-based
    std::uint16_t SaturationStep = 0; // 0-based
    double Hue = 0;                   // degrees; 999.0 for the colour without hue
    double Lightness = 0;             // 0..1
    double Saturation = 0;            // 0..1

    // The steps and lightness numbers of a hue page (0 outside the book).
    static int StepCount(int huePage);
    static int NumberCount(int huePage);

    void SetCode(std::uint16_t huePage, std::uint16_t number, std::uint16_t step);
    // Hue page and step from a book page 1..1087; another page changes nothing.
    void SetPage(std::uint16_t page);
    void SetNumber(std::uint8_t number);
    std::uint16_t GetPage() const;
    std::uint8_t GetNumber() const { return static_cast<std::uint8_t>(Number & 0xFF); }
    void ConvertHS();
    void ConvertL();

    // "H-S:L" of a book page and 0-based lightness number, the current colour
    // untouched; empty for a page outside 1..1087.
    void PN2Code(std::uint16_t page, std::uint8_t number, std::string& text) const;
    // The nearest code (0-based results); on return the current colour is
    // the last code visited. Always finds one.
    bool SearchRGB(std::uint8_t red, std::uint8_t green, std::uint8_t blue, int& huePage, int& number, int& step);
    // Whether the text is a code of the book in the eight-character form
    // HH-SS:LL; the results are 1-based.
    static bool SearchPrinterColor(const std::string& text, int& H, int& L, int& S);
};
