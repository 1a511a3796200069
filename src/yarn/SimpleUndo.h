#pragma once
// One-step undo of an edited picture with its selection. Before every edit
// the window stores the whole picture (ResetSnapshot); the Undo button swaps
// the picture with the stored copy (UndoSnapshot), so pressing it again
// brings the edit back. Between calls the list holds at most one snapshot.
//
// A snapshot that cannot be taken leaves the stored one in place and reports
// false, so that the window can say it ran out of memory.

#include "pictures/DravinaBitmap.h"
#include "pictures/Region.h"
#include "yarn/VWorkArea.h"

#include <memory>
#include <vector>

class TSimpleUndoData {
public:
    std::int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
    std::unique_ptr<TDravinaBitmap> Copy = std::make_unique<TDravinaBitmap>();
    std::unique_ptr<Region> SavedRegion;  // the picture's region then; null when none
};

class TSimpleUndo {
public:
    // The picture and the work area stay the caller's.
    void Attach(TDravinaBitmap* picture, TVWorkArea* workArea)
    {
        picture_ = picture;
        workArea_ = workArea;
    }
    bool PushSnapshot(const TRect& rect);
    void ClearSnapshots() { Snapshots.clear(); }
    // Replaces any stored snapshot by one of the rectangle; false (the old
    // snapshot kept) when it cannot be taken.
    bool ResetSnapshot(const TRect& rect);
    // Stores the current state and restores the one stored before, with its
    // selection; with nothing stored before, only stores. False when the
    // current state could not be stored (nothing changes then).
    bool UndoSnapshot(const TRect& rect);
    TSimpleUndoData* LastSnapshot() const { return Snapshots.empty() ? nullptr : Snapshots.back().get(); }

    std::vector<std::unique_ptr<TSimpleUndoData>> Snapshots;  // oldest first

private:
    std::unique_ptr<TSimpleUndoData> snapshot(const TRect& rect) const;

    TDravinaBitmap* picture_ = nullptr;
    TVWorkArea* workArea_ = nullptr;
};
