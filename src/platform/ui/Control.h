#pragma once
// The base of every control and form: a thin handle over one toolkit widget.
//
// A control is created with its parent container and owned by the C++ object
// that declares it (usually a member of its form); destroying the handle
// destroys the widget. Positions are in pixels relative to the parent's
// client area, as the class library placed them. Handlers are plain
// std::function members; the layer calls them through the handler guard, so
// an exception in a handler never crosses into the toolkit.

#include "platform/sys/Font.h"
#include "platform/ui/Types.h"

#include <functional>
#include <memory>
#include <string>

class QWidget;

namespace platform {

class Form;
class PopupMenu;

class Control {
public:
    using MouseHandler = std::function<void(MouseButton, ShiftState, int x, int y)>;
    using MoveHandler = std::function<void(ShiftState, int x, int y)>;

    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    // The name shown in error messages and used to find controls.
    std::string name;

    virtual void setBounds(int left, int top, int width, int height);
    virtual Rect bounds() const;
    int left() const { return bounds().left; }
    int top() const { return bounds().top; }
    int width() const { return bounds().width; }
    int height() const { return bounds().height; }
    void setLeft(int v);
    void setTop(int v);
    void setWidth(int v);
    void setHeight(int v);
    int clientWidth() const;
    int clientHeight() const;

    void setAlign(Align align);
    Align align() const { return align_; }

    void setVisible(bool visible);
    bool visible() const;
    void show() { setVisible(true); }
    void hide() { setVisible(false); }
    void setEnabled(bool enabled);
    bool enabled() const;

    void setHint(const std::string& hint);
    std::string hint() const { return hint_; }
    void setShowHint(bool show);

    void setFont(const Font& font);
    const Font& font() const { return font_; }
    void setColor(Color color);
    Color color() const { return color_; }
    // The colour the control's text is drawn in now: the font's colour, or the
    // toolkit's grey while the control is disabled.
    Color textColor() const;
    void setCursor(Cursor cursor);
    void setPopupMenu(PopupMenu* menu) { popupMenu_ = menu; }
    PopupMenu* popupMenu() const { return popupMenu_; }

    void bringToFront();
    void sendToBack();
    void setFocus();
    bool focused() const;
    // Paints at once (also while the program is busy), or later.
    void repaint();
    void invalidate();

    Control* parent() const { return parent_; }
    Form* form() const;
    // Screen position of a point of this control.
    Point clientToScreen(Point p) const;

    MouseHandler onMouseDown;
    MouseHandler onMouseUp;
    MoveHandler onMouseMove;
    std::function<void()> onClick;
    std::function<void()> onDblClick;

    // Runs a handler the way an event does: through the guard of this
    // control's form. Tests use it to fire handlers as the toolkit would.
    void fire(const std::function<void()>& handler) const;
    // Sends a mouse press and release at a point, as a click does (tests).
    void simulateClick(int x, int y, MouseButton button = MouseButton::Left);
    // Sends the events of a left double click at a point (tests).
    void simulateDoubleClick(int x, int y);

    // The toolkit widget, for the layer's own code.
    QWidget* widget() const { return widget_; }
    // Where children go (the client area of a form, a panel's inside).
    virtual QWidget* childHost() const { return widget_; }
    // Where mouse events are watched.
    virtual QWidget* eventWidget() const { return widget_; }

protected:
    explicit Control(Control* parent);
    // Takes over the widget and puts it into the parent's client area.
    void attach(QWidget* widget);
    // Also turns the mouse events of another part of the widget into the
    // control's handlers (a control with several views).
    void watchMouse(QWidget* part);
    virtual void applyFont();
    virtual void applyColor();
    // Labels, panels and images report a click when the left button is
    // released over them; buttons have their own click.
    virtual bool clicksOnRelease() const { return false; }

    Control* parent_ = nullptr;
    QWidget* widget_ = nullptr;
    Align align_ = Align::None;
    Font font_;
    Color color_ = colors::BtnFace;
    std::string hint_;
    PopupMenu* popupMenu_ = nullptr;

private:
    friend class ControlEventFilter;
    std::unique_ptr<class ControlEventFilter> filter_;
    bool ownsWidget_ = true;
};

// Lays out the aligned children of a container widget inside `area`.
void LayoutAlignedChildren(QWidget* host);

} // namespace platform
