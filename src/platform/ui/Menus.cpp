/*
 * Builds menus on the toolkit's actions. Each item wraps one QAction, and a child's action sits in
 * its parent's lazily made QMenu (or, for a main menu, in the bar) at the child's place in
 * children_. Children made by add() or insert() are owned through owned_. Removed ones move to
 * retired_ and are freed by a zero-delay timer once no click handler of theirs is running.
 * Handlers run under RunGuarded with the owning form's name.
 */
#include "platform/ui/Menus.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/HandlerGuard.h"
#include "platform/ui/QtBridge.h"

#include <QAction>
#include <QCoreApplication>
#include <QCursor>
#include <QTimer>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>

namespace platform {

namespace {
// An item with no owning form, such as a detached one, reports as "Menu".
std::string windowName(const Form* f) { return f ? f->name : std::string("Menu"); }
} // namespace

MenuItem::MenuItem() = default;

MenuItem::MenuItem(MenuItem* parent, const std::string& caption, bool literal)
{
    action_ = new QAction();
    QObject::connect(action_, &QAction::triggered, [this] {
        // The mark is the program's to set, not the click's: the toolkit has
        // flipped it already, so put it back before the handler looks at it.
        if (action_->isCheckable() && action_->isChecked() != checked_)
            action_->setChecked(checked_);
        click();
    });
    setCaption(caption, literal);
    if (parent)
        parent->adoptChild(this, parent->count());
}

// Retired items go first; deleting the timer object drops its pending call, so no callback reaches
// a freed item.
MenuItem::~MenuItem()
{
    delete retireTimer_;
    retired_.clear();
    // Children are detached first so that the owned ones destroyed by owned_.clear() do not erase
    // themselves from children_, and member children keep no dangling parent.
    for (MenuItem* c : children_)
        c->parent_ = nullptr;
    owned_.clear();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    delete menu_;
    delete action_;
}

Form* MenuItem::ownerForm() const { return parent_ ? parent_->ownerForm() : nullptr; }

// An out-of-range index is clamped: insert(99, ...) with three children puts the new one at 3, the
// end.
void MenuItem::adoptChild(MenuItem* child, int index)
{
    index = std::clamp(index, 0, count());
    child->parent_ = this;
    children_.insert(children_.begin() + index, child);
    placeChild(child, index);
}

// Root items have no action, so their menu is never attached to one. aboutToShow runs the item's
// own click handler just before the menu drops down.
QMenu* MenuItem::submenu()
{
    if (!menu_) {
        menu_ = new QMenu();
        QObject::connect(menu_, &QMenu::aboutToShow, [this] { dropDown(); });
        if (action_)
            action_->setMenu(menu_);
    }
    return menu_;
}

void MenuItem::placeChild(MenuItem* child, int index)
{
    QMenu* m = submenu();
    // The child is already in children_ at index, so the action to insert before is the one at
    // index + 1. With A, X, B, C after inserting X at 1, it is B's; with none, the action is
    // appended.
    QAction* before = index + 1 < count() ? children_[static_cast<std::size_t>(index) + 1]->action_ : nullptr;
    m->insertAction(before, child->action_);
}

void MenuItem::setCaption(const std::string& caption, bool literal)
{
    caption_ = caption;
    if (!action_)
        return;
    // The caption string stays "-" while the action becomes a separator.
    if (caption == "-")
        action_->setSeparator(true);
    else
        action_->setText(qt::captionToQ(caption, literal));
}

void MenuItem::setChecked(bool checked)
{
    if (!action_)
        return;
    checked_ = checked;
    // An item becomes checkable only on its first setChecked call.
    action_->setCheckable(true);
    action_->setChecked(checked);
}

bool MenuItem::checked() const { return checked_; }
void MenuItem::setEnabled(bool enabled) { if (action_) action_->setEnabled(enabled); }
bool MenuItem::enabled() const { return action_ && action_->isEnabled(); }
void MenuItem::setVisible(bool visible) { if (action_) action_->setVisible(visible); }
bool MenuItem::visible() const { return action_ && action_->isVisible(); }
void MenuItem::setHint(const std::string& hint) { if (action_) action_->setStatusTip(qt::toQ(hint)); }

void MenuItem::setShortcut(const std::string& keys)
{
    if (action_)
        action_->setShortcut(QKeySequence::fromString(qt::toQ(keys)));
}

MenuItem* MenuItem::add(const std::string& caption, bool literal)
{
    return insert(count(), caption, literal);
}

MenuItem* MenuItem::insert(int index, const std::string& caption, bool literal)
{
    // The item is made without a parent so that adoptChild can place it at the index asked for.
    auto item = std::make_unique<MenuItem>(nullptr, caption, literal);
    MenuItem* raw = item.get();
    owned_.push_back(std::move(item));
    adoptChild(raw, index);
    return raw;
}

MenuItem* MenuItem::addSeparator() { return add("-"); }

void MenuItem::remove(MenuItem* child)
{
    // Only owned children are retired. A member child is only detached, and its declarer still
    // frees it.
    auto it = std::find_if(owned_.begin(), owned_.end(), [child](const auto& p) { return p.get() == child; });
    if (it != owned_.end()) {
        // The item may be the one whose click handler is running (a Reopen
        // item that reorders the list): take it out now, free it once the
        // event has finished, and with this menu when no event loop follows.
        MenuItem* raw = it->get();
        retired_.push_back(std::move(*it));
        owned_.erase(it);
        children_.erase(std::remove(children_.begin(), children_.end(), raw), children_.end());
        raw->parent_ = nullptr;
        if (menu_ && raw->action_)
            menu_->removeAction(raw->action_);
        scheduleFreeRetired();
        return;
    }
    children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
    child->parent_ = nullptr;
    if (menu_ && child->action_)
        menu_->removeAction(child->action_);
}

bool MenuItem::freeRetired()
{
    // Retired items whose clicking_ is above zero are still running a handler and are kept.
    retired_.erase(std::remove_if(retired_.begin(), retired_.end(), [](const auto& r) { return r->clicking_ == 0; }),
                   retired_.end());
    return retired_.empty();
}

void MenuItem::scheduleFreeRetired()
{
    if (!retireTimer_)
        retireTimer_ = new QObject();
    // retireTimer_ is the call's context, so the call dies with this item if the item goes first.
    QTimer::singleShot(0, retireTimer_, [this] {
        // A handler that runs its own event loop (a message box) is still on
        // the stack: its item waits for the next round.
        if (!freeRetired())
            scheduleFreeRetired();
    });
}

void MenuItem::clear()
{
    // Each remove() call shrinks children_, so the loop ends.
    while (!children_.empty())
        remove(children_.back());
}

int MenuItem::indexOf(const MenuItem* child) const
{
    auto it = std::find(children_.begin(), children_.end(), child);
    return it == children_.end() ? -1 : static_cast<int>(it - children_.begin());
}

void MenuItem::click()
{
    if (!onClick)
        return;
    // The count lets remove() from inside the handler defer freeing this item until the handler
    // returns.
    ++clicking_;
    RunGuarded(windowName(ownerForm()), onClick);
    --clicking_;
}

void MenuItem::userClick()
{
    // Going through trigger() runs the triggered lambda, including its restoring of the check
    // mark.
    if (action_)
        action_->trigger();
}

void MenuItem::dropDown()
{
    click();
}

MainMenu::MainMenu(Form* owner) : owner_(owner), bar_(new QMenuBar())
{
    // The bar belongs to the form's window once set; forget it when that goes.
    QObject::connect(bar_, &QObject::destroyed, [this] { bar_ = nullptr; });
}

MainMenu::~MainMenu()
{
    if (!bar_)
        return;
    QMenuBar* bar = bar_;
    bar_ = nullptr;
    // Without this disconnect, a later deletion of the bar would run the lambda on this freed
    // object.
    QObject::disconnect(bar, &QObject::destroyed, nullptr, nullptr);
    for (MenuItem* c : children_)
        if (c->action())
            bar->removeAction(c->action());
    // A bar already given to a window stays alive and loses only these actions; a bar never set is
    // deleted here.
    if (!bar->parent())
        delete bar;
}

void MainMenu::placeChild(MenuItem* child, int index)
{
    QAction* before = index + 1 < count() ? children_[static_cast<std::size_t>(index) + 1]->action() : nullptr;
    if (bar_)
        bar_->insertAction(before, child->action());
}

PopupMenu::PopupMenu(Form* owner) : owner_(owner) {}

PopupMenu::~PopupMenu() = default;

void PopupMenu::popup(int screenX, int screenY)
{
    // onPopup runs first, so it can adjust the items before they show; exec() then blocks until
    // the menu closes.
    if (onPopup)
        RunGuarded(windowName(owner_), onPopup);
    if (Dialogs::StrictHeadless())
        return;
    submenu()->exec(QPoint(screenX, screenY));
}

void PopupMenu::popupAtMouse()
{
    const QPoint p = QCursor::pos();
    popup(p.x(), p.y());
}

} // namespace platform
