/*
 * Checks typed EL code text, adds one bracketed term with its repeat to the EL expression, and
 * keeps the undo and redo texts as a pair that swap with the current text.
 */
#include "lapping/ELInput.h"

#include <algorithm>

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool GroupIsCode(const std::string& group)
{
    const auto commas = std::count(group.begin(), group.end(), ',');
    if (group.size() == 1 || commas > 1)
        return false;
    // An empty group, from two spaces in a row, has no commas and passes as size 0.
    return commas == 1 || group.size() <= 2;
}

} // namespace

bool CheckData(const std::string& data)
{
    std::string group;
    char previous = '\0';
    for (std::size_t i = 0; i < data.size(); ++i) {
        const char c = data[i];
        if (c == ',') {
            if (i == 0 || previous == ' ')
                return false;
            group += c;
        } else if (c == ' ') {
            if (previous == ',' || !GroupIsCode(group))
                return false;
            group.clear();
        } else if (IsDigit(c)) {
            group += c;
        } else {
            return false;
        }
        previous = c;
    }
    return true;
}

std::string AppendELTerm(const std::string& memoText, const std::string& data, const std::string& repeat)
{
    // An empty memo with '10 23' and '4' gives '(10 23) * 4'; a second term appends ' + (12,3) *
    // 2'.
    return memoText + (memoText.empty() ? "(" : " + (") + data + ") * " + repeat;
}

std::optional<std::string> ELUndoPair::Undo(const std::string& current)
{
    // nullopt means the text already equals the undo text, and RedoText is then left unchanged.
    if (current == UndoText)
        return std::nullopt;
    RedoText = current;
    return UndoText;
}

std::optional<std::string> ELUndoPair::Redo(const std::string& current)
{
    if (current == RedoText)
        return std::nullopt;
    UndoText = current;
    return RedoText;
}
