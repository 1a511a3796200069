#pragma once
// The standard controls: containers, labels, edits, check boxes, combo boxes,
// radio groups, scroll bars, progress and status bars, splitters.
//
// When change handlers run: a check box's click handler and a
// radio group's click handler run on every change of state, also when the
// program makes it, and never for a state it already has; a radio button's
// when it becomes checked; an edit's change handler on every change of its text;
// a combo box's change handler only for the user's typing and choosing.

#include "platform/ui/Control.h"

#include <string>
#include <vector>

class QLabel;

namespace platform {

class Panel : public Control {
public:
    explicit Panel(Control* parent);
    void setCaption(const std::string& caption);
    void setBevel(Bevel outer, Bevel inner = Bevel::None);

protected:
    bool clicksOnRelease() const override { return true; }
};

class GroupBox : public Control {
public:
    explicit GroupBox(Control* parent, const std::string& caption = {});
    void setCaption(const std::string& caption);
    std::string caption() const;
};

class Label : public Control {
public:
    explicit Label(Control* parent, const std::string& caption = {});
    void setCaption(const std::string& caption);
    std::string caption() const;
    // With auto-size (the default) the label takes the size of its caption.
    void setAutoSize(bool autoSize);
    void setAlignment(TextAlign align);
    void setWordWrap(bool wrap);
    void setTransparent(bool transparent);
    // A frame around the text: sunken (Lowered) or raised; None by default.
    void setBevel(Bevel bevel);
    Bevel bevel() const { return bevel_; }

protected:
    bool clicksOnRelease() const override { return true; }
    void applyFont() override;

private:
    bool autoSize_ = true;
    Bevel bevel_ = Bevel::None;
};

class Edit : public Control {
public:
    explicit Edit(Control* parent);
    void setText(const std::string& text);
    std::string text() const;
    void selectAll();
    void setReadOnly(bool readOnly);
    void setMaxLength(int length);
    // The most UTF-8 bytes the text holds (0: no limit), for a text kept in
    // a field of a file that gives back no more; a paste or key past it
    // keeps what fits, as the length limit does.
    void setMaxBytes(int bytes);

    // The key handlers are the control's (onKeyDown, onKeyPress, onKeyUp).
    std::function<void()> onChange;
    std::function<void()> onExit;

    // Delivers a key as typing it does (tests).
    void typeKey(char key);

protected:
    bool routesOwnKeys() const override { return true; }
};

class CheckBox : public Control {
public:
    explicit CheckBox(Control* parent, const std::string& caption = {});
    void setCaption(const std::string& caption);
    std::string caption() const;
    // The click handler runs whenever the state changes, as when clicked.
    void setChecked(bool checked);
    bool checked() const;
};

// Radio buttons of one parent exclude each other. The click handler runs when
// the button becomes checked, by a click or by the program, not when it is
// cleared.
class RadioButton : public Control {
public:
    explicit RadioButton(Control* parent, const std::string& caption = {});
    void setCaption(const std::string& caption);
    std::string caption() const;
    void setChecked(bool checked);
    bool checked() const;
};

class ComboBox : public Control {
public:
    enum class Style { DropDown, DropDownList };
    explicit ComboBox(Control* parent, Style style = Style::DropDown);
    void setItems(const std::vector<std::string>& items);
    std::vector<std::string> items() const;
    void addItem(const std::string& item);
    void clear();
    void setItemIndex(int index);
    int itemIndex() const;
    void setText(const std::string& text);
    std::string text() const;

    // The user typed or chose an item.
    std::function<void()> onChange;
    // The user chose an item from the list.
    std::function<void()> onSelect;

    // As the user does it (tests): typing a whole text, choosing an item, a key.
    void userType(const std::string& text);
    void userSelect(int index);
    void typeKey(char key);

protected:
    bool routesOwnKeys() const override { return true; }
};

class RadioGroup : public Control {
public:
    explicit RadioGroup(Control* parent, const std::string& caption = {});
    void setCaption(const std::string& caption);
    void setItems(const std::vector<std::string>& items);
    int count() const;
    void setColumns(int columns);
    // Fires the click handler when the index changes, as a click does.
    void setItemIndex(int index);
    int itemIndex() const { return itemIndex_; }

private:
    void relayout();
    int itemIndex_ = -1;
    int columns_ = 1;
    bool updating_ = false;
    class RadioGroupImpl* impl_ = nullptr;
    friend class RadioGroupImpl;
    friend class RadioGroupWidget;
};

class ScrollBar : public Control {
public:
    enum class Kind { Horizontal, Vertical };
    explicit ScrollBar(Control* parent, Kind kind = Kind::Horizontal);
    void setRange(int min, int max);
    int min() const;
    int max() const;
    // Fires the change handler when the position changes.
    void setPosition(int position);
    int position() const;
    void setSmallChange(int step);
    void setLargeChange(int step);
    std::function<void()> onChange;
};

class ProgressBar : public Control {
public:
    explicit ProgressBar(Control* parent);
    void setRange(int min, int max);
    void setPosition(int position);
    int position() const;
};

class StatusBar : public Control {
public:
    explicit StatusBar(Control* parent);
    // Panels with their widths; the last one takes the rest.
    void setPanels(const std::vector<int>& widths);
    int panelCount() const { return static_cast<int>(panels_.size()); }
    void setPanelText(int index, const std::string& text);
    std::string panelText(int index) const;
    void setPanelAlignment(int index, TextAlign align);
    // Panels are sunken unless set otherwise.
    void setPanelBevel(int index, Bevel bevel);
    Bevel panelBevel(int index) const;

private:
    void relayout();
    std::vector<QLabel*> panels_;
    std::vector<Bevel> bevels_;
    std::vector<int> widths_;
    friend class StatusBarWidget;
};

// A bar between two aligned controls; dragging it resizes the target.
class Splitter : public Control {
public:
    Splitter(Control* parent, Control* target);
    std::function<void()> onMoved;

private:
    Control* target_;
    friend class SplitterWidget;
};

} // namespace platform
