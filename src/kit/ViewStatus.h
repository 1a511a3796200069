#pragma once
// ViewStatus: where the document sheet control looks at its sheet. Document
// coordinates are the sheet's pixels, screen coordinates the control's;
// ZoomIn screen pixels show ZoomOut document pixels, and (PosX, PosY) is the
// document point at the control's top-left corner. The conversions truncate
// toward zero; the products are taken in 64 bits so that they do not wrap.

#include <cstdint>

struct ViewStatus {
    std::int32_t PosX = 0;
    std::int32_t PosY = 0;
    std::int32_t ZoomIn = 1;
    std::int32_t ZoomOut = 1;

    std::int32_t DocFromScreenX(std::int32_t x) const { return std::int32_t(std::int64_t(x) * ZoomOut / ZoomIn + PosX); }
    std::int32_t DocFromScreenY(std::int32_t y) const { return std::int32_t(std::int64_t(y) * ZoomOut / ZoomIn + PosY); }
    std::int32_t ScreenFromDocX(std::int32_t x) const { return std::int32_t((std::int64_t(x) - PosX) * ZoomIn / ZoomOut); }
    std::int32_t ScreenFromDocY(std::int32_t y) const { return std::int32_t((std::int64_t(y) - PosY) * ZoomIn / ZoomOut); }

    bool operator==(const ViewStatus&) const = default;
};
