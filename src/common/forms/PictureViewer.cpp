/*
 * Holds the one registered picture viewer, which is null until SetPictureViewer is given one.
 */
#include "common/forms/PictureViewer.h"

namespace {
IPictureViewer* viewer = nullptr;
}

IPictureViewer* PictureViewer() { return viewer; }
void SetPictureViewer(IPictureViewer* v) { viewer = v; }
