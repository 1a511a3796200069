#pragma once
// A page control with tab sheets. Each sheet is a container of its own; the
// control shows one at a time.
//
// The change handler runs when the user picks another tab, not when the
// program sets the active page. A sheet's show handler runs whenever the
// sheet comes into view, whoever made it the active one.

#include "platform/ui/Control.h"

#include <string>
#include <vector>

namespace platform {

class TabSheet;

class PageControl : public Control {
public:
    explicit PageControl(Control* parent);
    ~PageControl() override;

    int pageCount() const { return static_cast<int>(pages_.size()); }
    TabSheet* page(int index) const;
    TabSheet* activePage() const;
    void setActivePage(TabSheet* page);
    // The active page's position among the pages, -1 with none.
    int activePageIndex() const;
    void setActivePageIndex(int index);

    std::function<void()> onChange;

    // Picks a tab as the user does (tests).
    void userSelect(int index);

private:
    friend class TabSheet;
    void addPage(TabSheet* page);
    void removePage(TabSheet* page);
    int tabOf(const TabSheet* page) const;

    std::vector<TabSheet*> pages_;
    int settingByProgram_ = 0;
    // While a sheet is taken out (it is being destroyed) the others come and
    // go without their handlers: the window may be going down.
    int removing_ = 0;
};

class TabSheet : public Control {
public:
    TabSheet(PageControl* owner, const std::string& caption = {});
    ~TabSheet() override;

    void setCaption(const std::string& caption);
    std::string caption() const { return caption_; }
    // A hidden tab leaves its page out of the control; a disabled one cannot
    // be picked.
    void setTabVisible(bool visible);
    bool tabVisible() const { return tabVisible_; }
    void setTabEnabled(bool enabled);
    int pageIndex() const;
    PageControl* pageControl() const { return owner_; }

    std::function<void()> onShow;
    std::function<void()> onHide;

private:
    bool quiet() const { return !owner_ || owner_->removing_ > 0; }
    friend class PageControl;
    friend class TabSheetWidget;
    PageControl* owner_;
    std::string caption_;
    bool tabVisible_ = true;
};

} // namespace platform
