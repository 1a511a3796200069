/*
 * Holds the program-wide clipboard pointer, null until SetPictureClipboard installs one.
 */
#include "pictures/PictureClipboard.h"

namespace {
IPictureClipboard* g_clipboard = nullptr;
}

IPictureClipboard* PictureClipboard()
{
    return g_clipboard;
}

void SetPictureClipboard(IPictureClipboard* clipboard)
{
    g_clipboard = clipboard;
}
