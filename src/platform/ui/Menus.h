#pragma once
// Main menus, popup menus and their items.
//
// An item declared as a member (MenuItem m{&parent, "&File"}) belongs to its
// declarer; items made with add() or insert() belong to their parent. A
// parent item's click handler runs just before its submenu drops down, which
// the Window menu uses to refresh its check marks. Captions of items marked
// literal show "&" as it is: a file path is not an accelerator.

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QObject;

namespace platform {

class Form;

class MenuItem {
public:
    explicit MenuItem(MenuItem* parent, const std::string& caption = {}, bool literal = false);
    virtual ~MenuItem();
    MenuItem(const MenuItem&) = delete;
    MenuItem& operator=(const MenuItem&) = delete;

    void setCaption(const std::string& caption, bool literal = false);
    const std::string& caption() const { return caption_; }
    void setChecked(bool checked);
    bool checked() const;
    void setEnabled(bool enabled);
    bool enabled() const;
    void setVisible(bool visible);
    bool visible() const;
    void setHint(const std::string& hint);
    void setShortcut(const std::string& keys); // "Ctrl+Z"
    int tag = 0;

    std::function<void()> onClick;

    MenuItem* add(const std::string& caption, bool literal = false);
    MenuItem* insert(int index, const std::string& caption, bool literal = false);
    MenuItem* addSeparator();
    // Deletes a child made with add() or insert(); a member child is only detached.
    void remove(MenuItem* child);
    void clear();
    int count() const { return static_cast<int>(children_.size()); }
    MenuItem* item(int index) const { return children_.at(static_cast<std::size_t>(index)); }
    int indexOf(const MenuItem* child) const;
    MenuItem* parent() const { return parent_; }

    // Runs the click handler (as the program calls it).
    void click();
    // Clicks the item through the toolkit, as the user does (tests).
    void userClick();
    // Runs the drop-down of a parent item (its click handler).
    void dropDown();

    QAction* action() const { return action_; }
    QMenu* submenu();

protected:
    MenuItem(); // a root without an action
    virtual Form* ownerForm() const;
    virtual void placeChild(MenuItem* child, int index);
    std::vector<MenuItem*> children_;

private:
    void adoptChild(MenuItem* child, int index);
    // Frees the removed items whose click is over; true when none is left.
    bool freeRetired();
    void scheduleFreeRetired();
    std::string caption_;
    bool checked_ = false;
    MenuItem* parent_ = nullptr;
    QAction* action_ = nullptr;
    QMenu* menu_ = nullptr;
    std::vector<std::unique_ptr<MenuItem>> owned_;
    // Items taken out of the menu, freed once the event that removed them is
    // over, or with this item at the latest.
    std::vector<std::unique_ptr<MenuItem>> retired_;
    QObject* retireTimer_ = nullptr; // owned; its pending call dies with it
    int clicking_ = 0;               // depth of running click handlers
};

// The menu bar of a form; its children are the top-level items.
class MainMenu : public MenuItem {
public:
    explicit MainMenu(Form* owner);
    ~MainMenu() override;
    QMenuBar* menuBar() const { return bar_; }

protected:
    Form* ownerForm() const override { return owner_; }
    void placeChild(MenuItem* child, int index) override;

private:
    Form* owner_;
    QMenuBar* bar_;
};

// A context menu shown at a screen position.
class PopupMenu : public MenuItem {
public:
    explicit PopupMenu(Form* owner);
    ~PopupMenu() override;
    std::function<void()> onPopup;
    // Runs onPopup, then shows the menu (headless: onPopup only).
    void popup(int screenX, int screenY);
    // The same at the mouse pointer.
    void popupAtMouse();

protected:
    Form* ownerForm() const override { return owner_; }

private:
    Form* owner_;
};

} // namespace platform
