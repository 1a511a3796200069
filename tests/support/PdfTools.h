#pragma once
// What a PDF file holds, read back with poppler's command-line tools
// (poppler-utils, which the scripts install): its text and its words' places,
// its fonts and its pages rendered to pictures.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace testenv {

// The standard output of a shell command; empty when it cannot run.
inline std::string CommandOutput(const std::string& command)
{
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, n);
        ::pclose(pipe);
    }
    return out;
}

inline bool PopplerInstalled() { return std::system("pdftotext -v >/dev/null 2>&1") == 0; }

// The text of page `page` (from 1), or of every page when it is 0.
inline std::string PdfText(const std::string& pdf, int page = 0)
{
    std::string range;
    if (page > 0)
        range = " -f " + std::to_string(page) + " -l " + std::to_string(page);
    return CommandOutput("pdftotext" + range + " '" + pdf + "' - 2>/dev/null");
}

// A word of a page's text and its box in points from the page's top left,
// as pdftotext -bbox reads them.
struct PdfWord {
    double left = 0, top = 0, right = 0, bottom = 0;
    std::string text;
};

inline std::vector<PdfWord> PdfWords(const std::string& pdf, int page)
{
    const std::string out = CommandOutput("pdftotext -bbox -f " + std::to_string(page) + " -l " +
                                          std::to_string(page) + " '" + pdf + "' - 2>/dev/null");
    std::vector<PdfWord> words;
    const std::string open = "<word xMin=\"";
    for (std::size_t at = out.find(open); at != std::string::npos; at = out.find(open, at + 1)) {
        PdfWord w;
        const char* p = out.c_str() + at + open.size();
        char* end = nullptr;
        w.left = std::strtod(p, &end);
        w.top = std::strtod(std::strchr(end, '=') + 2, &end);
        w.right = std::strtod(std::strchr(end, '=') + 2, &end);
        w.bottom = std::strtod(std::strchr(end, '=') + 2, &end);
        const std::size_t textStart = out.find('>', static_cast<std::size_t>(end - out.c_str())) + 1;
        const std::size_t textEnd = out.find("</word>", textStart);
        w.text = out.substr(textStart, textEnd - textStart);
        // the few entities pdftotext writes
        for (const auto& [entity, c] : {std::pair<const char*, const char*>{"&lt;", "<"}, {"&gt;", ">"},
                                        {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}})
            for (std::size_t e = w.text.find(entity); e != std::string::npos; e = w.text.find(entity, e + 1))
                w.text.replace(e, std::strlen(entity), c);
        words.push_back(std::move(w));
    }
    return words;
}

// pdffonts' table of the fonts the file uses.
inline std::string PdfFonts(const std::string& pdf) { return CommandOutput("pdffonts '" + pdf + "' 2>/dev/null"); }

// A page rendered at `dpi`, three bytes (red, green, blue) a pixel, rows from
// the top; empty when it cannot be rendered.
struct PdfRaster {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
    std::uint32_t at(int x, int y) const
    {
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
        return std::uint32_t(rgb[i]) << 16 | std::uint32_t(rgb[i + 1]) << 8 | rgb[i + 2];
    }
};

inline PdfRaster RenderPdfPage(const std::string& pdf, int page, int dpi)
{
    const std::string prefix = pdf + ".page";
    const std::string command = "pdftoppm -r " + std::to_string(dpi) + " -f " + std::to_string(page) + " -l " +
                                std::to_string(page) + " -singlefile '" + pdf + "' '" + prefix + "' 2>/dev/null";
    PdfRaster out;
    if (std::system(command.c_str()) != 0)
        return out;
    std::ifstream in(prefix + ".ppm", std::ios::binary);
    std::string magic;
    int maxValue = 0;
    in >> magic >> out.width >> out.height >> maxValue;
    in.get();
    if (magic != "P6" || maxValue != 255 || out.width <= 0 || out.height <= 0)
        return {};
    out.rgb.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 3);
    in.read(reinterpret_cast<char*>(out.rgb.data()), static_cast<std::streamsize>(out.rgb.size()));
    std::remove((prefix + ".ppm").c_str());
    if (!in)
        return {};
    return out;
}

// The number of pages pdfinfo counts; 0 when it cannot read the file.
inline int PdfPageCount(const std::string& pdf)
{
    std::istringstream info(CommandOutput("pdfinfo '" + pdf + "' 2>/dev/null"));
    std::string line;
    while (std::getline(info, line))
        if (line.rfind("Pages:", 0) == 0)
            return std::atoi(line.c_str() + 6);
    return 0;
}

} // namespace testenv
