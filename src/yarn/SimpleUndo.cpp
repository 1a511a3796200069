/*
 * Takes rectangle copies of the attached picture, with its 256-entry palette and, when a work area
 * is attached, its region, and keeps them in Snapshots. UndoSnapshot stores the current state,
 * restores the older copy and drops it, leaving one snapshot, the state just left.
 */
#include "yarn/SimpleUndo.h"

#include "pictures/Imaging.h"

#include <array>
#include <new>

std::unique_ptr<TSimpleUndoData> TSimpleUndo::snapshot(const TRect& rect) const
{
    // No picture or image handle means no snapshot, reported to callers as false.
    if (picture_ == nullptr || picture_->GetHandle() == nullptr)
        return nullptr;
    try {
        auto data = std::make_unique<TSimpleUndoData>();
        data->Left = rect.Left;
        data->Top = rect.Top;
        data->Right = rect.Right;
        data->Bottom = rect.Bottom;
        // A failed create, blit or allocation returns null and frees the partial copy.
        if (!data->Copy->Create(rect.Right - rect.Left, rect.Bottom - rect.Top, picture_->BitsPerPixel))
            return nullptr;
        std::array<RGBQUAD, 256> palette{};
        picture_->GetColors(0, 256, palette.data());
        data->Copy->PutColors(0, 256, palette.data());
        if (!data->Copy->BlitFrom(picture_, rect.Left, rect.Top, SRCCOPY))
            return nullptr;
        if (workArea_ != nullptr && imaging::hasRegion(*picture_->GetHandle()))
            data->SavedRegion = imaging::getRegion(*picture_->GetHandle(), RegionTransform::identity());
        return data;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

bool TSimpleUndo::PushSnapshot(const TRect& rect)
{
    auto data = snapshot(rect);
    if (!data)
        return false;
    Snapshots.push_back(std::move(data));
    return true;
}

bool TSimpleUndo::ResetSnapshot(const TRect& rect)
{
    auto data = snapshot(rect);
    if (!data)
        return false;
    // Clearing only after the new snapshot exists keeps the old one when taking it fails.
    ClearSnapshots();
    Snapshots.push_back(std::move(data));
    return true;
}

bool TSimpleUndo::UndoSnapshot(const TRect& rect)
{
    if (!PushSnapshot(rect))
        return false;
    // With no earlier snapshot, or more than one, this only stores.
    if (Snapshots.size() != 2)
        return true;
    TSimpleUndoData& old = *Snapshots.front();
    std::array<RGBQUAD, 256> palette{};
    old.Copy->GetColors(0, 256, palette.data());
    picture_->PutColors(0, 256, palette.data());
    // The copy lands where it was taken, cut to the picture as it is now.
    picture_->BlitTo(old.Left, old.Top, old.Copy.get(), SRCCOPY);
    if (workArea_ != nullptr) {
        if (old.SavedRegion) {
            ImageRecord& record = *picture_->GetHandle();
            imaging::setRegion(record, RegionTransform::identity(), *old.SavedRegion, RegionCombine::Set);
            // The region is read back after setting and handed to the work area; when none comes
            // back, or none was saved, the work area is reset.
            const std::unique_ptr<Region> kept = imaging::getRegion(record, RegionTransform::identity());
            if (kept)
                workArea_->SetRegion(kept.get());
            else
                workArea_->Reset(false);
        } else {
            workArea_->Reset(false);
        }
    }
    // Dropping the older copy leaves the state just left, so the next press swaps back.
    Snapshots.erase(Snapshots.begin());
    return true;
}
