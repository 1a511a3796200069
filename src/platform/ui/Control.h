#pragma once
// The base of every control and form: a thin handle over one toolkit widget.
//
// Every control has mouse, key, wheel, enter/leave and drag events and a
// paint hook, onDraw. The windowless controls of
// the kit (src/kit) are domain code: they draw through a DrawContext and
// take plain events, so a host control forwards its events to them and lets
// them paint in its onDraw; the same control draws into a picture for a
// print or a test.
//
// A control is created with its parent container and owned by the C++ object
// that declares it (usually a member of its form); destroying the handle
// destroys the widget. Positions are in pixels relative to the parent's
// client area, the numbers the window code lays its controls out in. Handlers are plain
// std::function members; the layer calls them through the handler guard, so
// an exception in a handler never crosses into the toolkit.

#include "platform/sys/Font.h"
#include "platform/ui/Types.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class DrawContext;
class QWidget;

namespace platform {

class Form;
class PopupMenu;

class Control {
public:
    using MouseHandler = std::function<void(MouseButton, ShiftState, int x, int y)>;
    using MoveHandler = std::function<void(ShiftState, int x, int y)>;
    using KeyHandler = std::function<void(int& key, ShiftState)>;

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
    // Shows the hint at the pointer now, without the toolkit's delay; with
    // hints off (or no hint) takes any shown hint away.
    void showHintNow();
    // The hint the program last put up at the pointer, empty once it was taken away.
    static std::string ShownHint();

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
    // The wheel turned over the control: 120 per notch, positive away from
    // the user; a control with a handler keeps the wheel to itself.
    std::function<void(ShiftState, int delta, int x, int y)> onMouseWheel;
    // The mouse came over the control or left it.
    std::function<void()> onMouseEnter;
    std::function<void()> onMouseLeave;

    // Keys reach the control that has the focus (see setFocusable). Key down
    // gets the virtual key (setting it to 0 swallows the key), key press the
    // typed character (Enter is 13; 0 swallows it), key up the virtual key.
    KeyHandler onKeyDown;
    std::function<void(char& key)> onKeyPress;
    KeyHandler onKeyUp;
    // Whether clicking or tabbing gives the control the focus; edits and
    // buttons have it from the start.
    void setFocusable(bool focusable);

    // Dragging between the program's controls. beginDrag, usually called
    // from a mouse-down handler, starts a drag from this control that lasts
    // until the button is released. Meanwhile the control under the mouse
    // hears onDragOver and says whether it takes the source (a control with
    // the handler takes it unless the handler says no, one without never
    // does); at the release the control under the mouse hears onDragDrop when
    // it takes the source, and the source hears onEndDrag with that target,
    // or null. The source hears no mouse moves or release of its own meanwhile.
    void beginDrag();
    bool dragging() const;
    std::function<void()> onStartDrag;
    std::function<void(Control* source, int x, int y, bool& accept)> onDragOver;
    std::function<void(Control* source, int x, int y)> onDragDrop;
    std::function<void(Control* target, int x, int y)> onEndDrag;

    // The paint hook: when set, the control paints itself by drawing through
    // `dc` into a 24-bit picture of its size, cleared to its colour, which is
    // then shown.
    std::function<void(DrawContext& dc, int width, int height)> onDraw;

    // Runs a handler the way an event does: through the guard of this
    // control's form; false when it failed. Tests use it to fire handlers as
    // the toolkit would.
    bool fire(const std::function<void()>& handler) const;
    // Sends a mouse press and release at a point, as a click does (tests).
    void simulateClick(int x, int y, MouseButton button = MouseButton::Left);
    // Sends the events of a left double click at a point (tests).
    void simulateDoubleClick(int x, int y);
    // A left click and a left double click as the window system delivers
    // them: to the window at the control's point, through the toolkit's
    // input handling, so that a window a modal window blocks does not get
    // them (tests).
    void simulateSystemClick(int x, int y);
    void simulateSystemDoubleClick(int x, int y);
    // As the user does it (tests): a key pressed and released (typing
    // `typed`), a wheel turn, the mouse coming over or leaving, a drag with
    // the left button from a point of this control to a point of `target`.
    void simulateKey(int virtualKey, char typed = 0, ShiftState shift = {});
    void simulateWheel(int delta, int x, int y, ShiftState shift = {});
    void simulateHover(bool entering);
    void simulateDrag(int x, int y, Control& target, int targetX, int targetY);
    // The control as it paints now: 24-bit rows from the top, width x 3
    // bytes each (tests).
    std::vector<std::uint8_t> grabBgr() const;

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
    // Edits, combo boxes and forms run their key-press handlers themselves.
    virtual bool routesOwnKeys() const { return false; }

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
