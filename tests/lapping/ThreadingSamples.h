#pragma once
// Threading runs written as text for the tests of the run list and of the
// guide-bar window: "<needles><yarn letter>", "-" after it for an Out run and
// "*" for a set mark, runs separated by blanks: "1A 2B- 3A*".

#include "document/Kiv.h"
#include "document/WaleState.h"

#include <sstream>
#include <string>
#include <vector>

namespace threadingsamples {

inline std::vector<WaleState> RunsOf(const std::string& text)
{
    std::vector<WaleState> runs;
    std::istringstream in(text);
    std::string word;
    while (in >> word) {
        WaleState run;
        std::size_t letter = 0;
        run.Needles = std::stoi(word, &letter);
        run.YarnIndex = word[letter] - 'A';
        run.Threaded = word.find('-') == std::string::npos ? 1 : 0;
        run.Mark = word.find('*') == std::string::npos ? 0 : 1;
        runs.push_back(run);
    }
    return runs;
}

// The bar's runs written the same way.
inline std::string Describe(const Kiv& bar)
{
    std::string text;
    for (const WaleState& run : bar.Threading) {
        if (!text.empty())
            text += ' ';
        text += std::to_string(run.Needles) + static_cast<char>('A' + run.YarnIndex);
        if (!run.Threaded)
            text += '-';
        if (run.Mark)
            text += '*';
    }
    return text;
}

} // namespace threadingsamples
