/*
 * Wraps a QTabWidget as a page control whose sheets each own a page widget. A sheet adds itself to
 * its owner when built and takes itself out when destroyed, so the owner's list and the tab
 * widget's tabs stay in step. settingByProgram_ is raised around every change the program makes,
 * so the currentChanged handler fires onChange only for the user's picks. removing_ keeps the
 * sheets' show and hide handlers quiet while a sheet is taken out. Positions in pages_ and tab
 * indexes are kept apart: tabOf asks the tab widget, while pageIndex and activePageIndex search
 * pages_.
 */
#include "platform/ui/PageControl.h"

#include "platform/ui/QtBridge.h"

#include <QTabBar>
#include <QTabWidget>

#include <algorithm>

namespace platform {

// A sheet's page: lays out its aligned children and reports coming into view.
class TabSheetWidget : public qt::AlignHost {
public:
    explicit TabSheetWidget(TabSheet* owner) : owner_(owner) {}
    TabSheet* owner_;

protected:
    void showEvent(QShowEvent* e) override
    {
        qt::AlignHost::showEvent(e);
        // A sheet with no owner, or whose owner is taking a sheet out, stays silent. Otherwise
        // every showing fires onShow, whether the user or the program switched tabs.
        if (owner_ && !owner_->quiet() && owner_->onShow)
            owner_->fire(owner_->onShow);
    }
    void hideEvent(QHideEvent* e) override
    {
        qt::AlignHost::hideEvent(e);
        if (owner_ && !owner_->quiet() && owner_->onHide)
            owner_->fire(owner_->onHide);
    }
};

namespace {
QTabWidget* tabs(QWidget* w) { return static_cast<QTabWidget*>(w); }
} // namespace

PageControl::PageControl(Control* parent) : Control(parent)
{
    auto* t = new QTabWidget();
    attach(t);
    // A counter rather than a flag, so program changes may nest; only a change made while it is
    // zero is the user's.
    QObject::connect(t, &QTabWidget::currentChanged, [this] {
        if (settingByProgram_ == 0 && onChange)
            fire(onChange);
    });
}

PageControl::~PageControl()
{
    // A sheet destroyed after this point finds no owner and does not reach back into this control.
    for (TabSheet* p : pages_)
        p->owner_ = nullptr;
    // Taking the pages down as the widget goes changes the current tab: no
    // handler of this half-destroyed object may hear of it.
    if (widget_)
        widget_->blockSignals(true);
}

TabSheet* PageControl::page(int index) const
{
    // Indexes count pages_, not tabs. An index out of range gives null, which setActivePage then
    // ignores.
    return index >= 0 && index < pageCount() ? pages_[static_cast<std::size_t>(index)] : nullptr;
}

int PageControl::tabOf(const TabSheet* page) const
{
    return page && page->widget() ? tabs(widget_)->indexOf(page->widget()) : -1;
}

TabSheet* PageControl::activePage() const
{
    // A sheet whose tab is hidden is never reported as active, even when its widget is the current
    // one.
    QWidget* current = tabs(widget_)->currentWidget();
    for (TabSheet* p : pages_)
        if (p->widget() == current && p->tabVisible_)
            return p;
    return nullptr;
}

void PageControl::setActivePage(TabSheet* page)
{
    const int tab = tabOf(page);
    // A null, unknown or hidden sheet leaves the current tab as it is.
    if (tab < 0 || !page->tabVisible_)
        return;
    ++settingByProgram_;
    tabs(widget_)->setCurrentIndex(tab);
    --settingByProgram_;
}

int PageControl::activePageIndex() const
{
    const TabSheet* active = activePage();
    const auto it = std::find(pages_.begin(), pages_.end(), active);
    return active && it != pages_.end() ? static_cast<int>(it - pages_.begin()) : -1;
}

void PageControl::setActivePageIndex(int index) { setActivePage(page(index)); }

void PageControl::userSelect(int index)
{
    const int tab = tabOf(page(index));
    // Goes through the tab bar as a click would, so a disabled tab is refused. The change is not
    // counted as the program's, so onChange fires.
    if (tab >= 0 && tabs(widget_)->isTabEnabled(tab))
        tabs(widget_)->tabBar()->setCurrentIndex(tab);
}

void PageControl::addPage(TabSheet* page)
{
    pages_.push_back(page);
    ++settingByProgram_;
    // The first tab added becomes current and emits currentChanged; the counter keeps that from
    // reaching onChange.
    tabs(widget_)->addTab(page->widget(), qt::captionToQ(page->caption_, false));
    --settingByProgram_;
}

void PageControl::removePage(TabSheet* page)
{
    // The sheet leaves pages_ first. Its tab, if the widget still has it, is then removed with
    // onChange and the other sheets' handlers held back, since the current tab may move to another
    // sheet.
    pages_.erase(std::remove(pages_.begin(), pages_.end(), page), pages_.end());
    const int tab = tabOf(page);
    if (tab >= 0) {
        ++settingByProgram_;
        ++removing_;
        tabs(widget_)->removeTab(tab);
        --removing_;
        --settingByProgram_;
    }
}

TabSheet::TabSheet(PageControl* owner, const std::string& caption) : Control(owner), owner_(owner), caption_(caption)
{
    // The widget's back-pointer to this sheet is cleared in the destructor, so a late show or hide
    // event finds no sheet.
    attach(new TabSheetWidget(this));
    applyColor();
    if (owner_)
        owner_->addPage(this);
}

TabSheet::~TabSheet()
{
    if (widget_)
        static_cast<TabSheetWidget*>(widget_)->owner_ = nullptr;
    if (owner_)
        owner_->removePage(this);
}

void TabSheet::setCaption(const std::string& caption)
{
    caption_ = caption;
    // A sheet with no tab just keeps the caption; addPage uses caption_ when it adds the tab.
    if (owner_ && owner_->tabOf(this) >= 0)
        tabs(owner_->widget())->setTabText(owner_->tabOf(this), qt::captionToQ(caption, false));
}

void TabSheet::setTabVisible(bool visible)
{
    // Kept even without a tab, so activePage and setActivePage still see it.
    tabVisible_ = visible;
    if (owner_ && owner_->tabOf(this) >= 0) {
        ++owner_->settingByProgram_;
        // Hiding the current tab may make the tab widget pick another; the counter keeps that from
        // passing as a user pick.
        tabs(owner_->widget())->setTabVisible(owner_->tabOf(this), visible);
        --owner_->settingByProgram_;
    }
}

void TabSheet::setTabEnabled(bool enabled)
{
    // The sheet itself is disabled too, not only its tab.
    setEnabled(enabled);
    if (owner_ && owner_->tabOf(this) >= 0)
        tabs(owner_->widget())->setTabEnabled(owner_->tabOf(this), enabled);
}

int TabSheet::pageIndex() const
{
    if (!owner_)
        return -1;
    const auto& pages = owner_->pages_;
    const auto it = std::find(pages.begin(), pages.end(), this);
    return it == pages.end() ? -1 : static_cast<int>(it - pages.begin());
}

} // namespace platform
