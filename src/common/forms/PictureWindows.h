#pragma once
// What the windows that show a picture larger than themselves share: the
// save dialog of their picture and the arrow keys that scroll it.

namespace platform {
struct FileDialogOptions;
class ScrollBar;
} // namespace platform

// The picture save dialog: the data folder's `bmp` folder, the name
// "Noname1", bitmaps (filter 1) or JPEG files (filter 2), default "bmp".
inline constexpr const char* kPictureFileFilter = "Bitmaps (*.bmp)|*.bmp|JPEG Image File (*.jpg)|*.jpg";
inline constexpr int kSaveAsBitmap = 1;
inline constexpr int kSaveAsJpeg = 2;
void SetUpPictureSaveDialog(platform::FileDialogOptions& dialog);

// Left and Right move the horizontal bar by one, Up and Down the vertical
// one, each only while that bar is enabled; other keys do nothing.
void ScrollByArrowKey(int key, platform::ScrollBar& horz, platform::ScrollBar& vert);
