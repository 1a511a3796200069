#pragma once
// The undo and redo store: whole KivLayer snapshots in two scratch files of
// the data folder, one stack to undo to (temp.und) and one to redo to
// (temp.rnd).
//
// A snapshot is one layer section exactly as the design file stores it. A
// stack's file holds its snapshots back to back; the store keeps the offset
// where each one starts and where the top one ends. Every push empties the
// redo stack; Undo moves the current layer onto the redo stack and the top
// undo snapshot into the layer, Redo the reverse.
//
// Every write is flushed and checked: a snapshot that could not be written
// whole (a full disk) is cut off again and never recorded, and an undo or redo
// whose snapshot cannot be read whole, or whose current layer cannot be saved
// onto the other stack, leaves the layer and both stacks as they were.
//
// The scratch files are locked while the store lives. A second instance of the
// program that finds them locked uses its own pair (temp2.und and temp2.rnd,
// then temp3, ...), so it never empties the first one's history. The lock is
// held by a descriptor of the store's own, so that reopening a file after a
// failed write never lets it go.

#include "document/KivLayer.h"
#include "platform/sys/BinaryFile.h"

#include <cstdint>
#include <string>
#include <vector>

class undodata {
public:
    // Creates (or empties) the scratch files in `dataFolder`.
    explicit undodata(std::string dataFolder);
    // Closes and deletes the scratch files.
    ~undodata();
    undodata(const undodata&) = delete;
    undodata& operator=(const undodata&) = delete;

    // Empties both stacks and both files; reopens them when the store could
    // not open them before. False when the store has no usable files.
    bool Reset();
    bool CanUndo() const { return !undo_.offsets.empty(); }
    bool CanRedo() const { return !redo_.offsets.empty(); }

    // Records the layer before an edit and ends the redo history. False when
    // the snapshot could not be written (nothing is recorded then).
    bool PushState(const KivLayer& layer);
    // Replace the layer's stored contents (yarns, yarn uses, bars, needle
    // repeat, repeat mode) with the top undo (redo) snapshot. False, with the
    // layer and both stacks unchanged, when the stack is empty or the step
    // could not be done whole.
    bool Undo(KivLayer& layer);
    bool Redo(KivLayer& layer);

    bool IsOpen() const { return undo_.lockFd >= 0 && redo_.lockFd >= 0; }
    const std::string& UndoPath() const { return undo_.path; }
    const std::string& RedoPath() const { return redo_.path; }

private:
    struct Stack {
        platform::BinaryFile file;
        std::vector<std::int64_t> offsets; // start of every snapshot, oldest first
        std::int64_t end = 0;              // end of the top snapshot
        int lockFd = -1;                   // the locked descriptor; the file uses a duplicate
        std::string path;
    };

    bool Open();
    void Close();
    bool Move(Stack& from, Stack& to, KivLayer& layer);

    static bool OpenLocked(Stack& stack, const std::string& path);
    static void CloseStack(Stack& stack);
    static bool Reopen(Stack& stack);
    static bool Append(Stack& stack, const std::vector<std::uint8_t>& snapshot);
    static bool ReadTop(Stack& stack, KivLayer& into, std::vector<std::uint8_t>& buffer);
    static bool CutAt(Stack& stack, std::int64_t position);

    std::string folder_;
    Stack undo_;
    Stack redo_;
    std::vector<std::uint8_t> buffer_; // snapshot bytes on their way to or from a file
};
