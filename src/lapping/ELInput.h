#pragma once
// The rules of the EL input window: the check of its Data field, the term it
// appends to the memo of the layer page shown, and its one step of undo.

#include <optional>
#include <string>

// The Data field holds unit codes separated by single spaces: each group that
// a space ends is two digits ('10') or two numbers joined by one comma
// ('12,3'). Other characters, a comma first, after a space or before one, and
// malformed groups are refused; the group after the last space is not tested,
// and an empty field passes.
bool CheckData(const std::string& data);

// The memo's text with the term '(data) * repeat' appended, joined by " + "
// to what is there. The count is not examined: what the designer typed is
// kept in the memo, where a count the notation cannot read ('x') leaves a
// unit that is shown but not counted, and can be mended there.
std::string AppendELTerm(const std::string& memoText, const std::string& data, const std::string& repeat);

// The undo and redo texts of one memo. The window keeps one pair per layer
// page, so an Undo never writes one layer's text into another.
class ELUndoPair {
public:
    // Edit replaced `oldText`.
    void Record(const std::string& oldText) { UndoText = oldText; }
    // The text the memo is to show, or none when it shows it already.
    std::optional<std::string> Undo(const std::string& current);
    std::optional<std::string> Redo(const std::string& current);

    std::string UndoText;
    std::string RedoText;
};
