#pragma once
// A scroll box: a container whose children lie on a plane as large as they
// need, scrolled in its client area. Children are placed in the plane's
// coordinates (scrolling does not change them); the scroll range follows the
// children's extent.

#include "platform/ui/Control.h"

namespace platform {

class ScrollBox : public Control {
public:
    explicit ScrollBox(Control* parent);
    ~ScrollBox() override;

    // Hides or shows both scroll bars (the plane stays where it is).
    void setScrollBarsVisible(bool visible);
    bool scrollBarsVisible() const { return barsVisible_; }
    void setHorzPosition(int position);
    int horzPosition() const;
    void setVertPosition(int position);
    int vertPosition() const;
    // The extent of the plane: the children's right and bottom edges.
    Point range() const;

    QWidget* childHost() const override;
    QWidget* eventWidget() const override;

private:
    friend class ScrollBoxPlane;
    void updateRange();
    class ScrollBoxPlane* plane_ = nullptr;
    bool barsVisible_ = true;
};

} // namespace platform
