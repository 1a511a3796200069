/*
 * Fills a save dialog with the picture folder, name and filters, and turns the four arrow keys
 * into one-step moves of a horizontal and a vertical scroll bar.
 */
#include "common/forms/PictureWindows.h"

#include "common/Common.h"
#include "common/Helpers.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StdControls.h"

void SetUpPictureSaveDialog(platform::FileDialogOptions& dialog)
{
    dialog.initialDir = JoinPath(DataDir, "bmp");
    dialog.defaultExt = "bmp";
    dialog.fileName = "Noname1";
    dialog.filter = kPictureFileFilter;
    // Filter indexes count from 1 in the filter string, so the bitmap entry is the one
    // preselected.
    dialog.filterIndex = kSaveAsBitmap;
}

namespace {

// A disabled bar keeps its position; an enabled one moves by `by` from where it stands.
void step(platform::ScrollBar& bar, int by)
{
    if (bar.enabled())
        bar.setPosition(bar.position() + by);
}

} // namespace

void ScrollByArrowKey(int key, platform::ScrollBar& horz, platform::ScrollBar& vert)
{
    switch (key) {
    case platform::vk::Left:
        step(horz, -1);
        break;
    case platform::vk::Right:
        step(horz, 1);
        break;
    case platform::vk::Up:
        step(vert, -1);
        break;
    case platform::vk::Down:
        step(vert, 1);
        break;
    default:
        break;
    }
}
