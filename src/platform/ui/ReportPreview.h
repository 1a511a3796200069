#pragma once
// The preview window of the report sheets: a modal window that shows one page
// at a time, drawn into a picture at the chosen zoom, with page turning, zoom,
// Print and Close. It keeps its own copy of the pages, so the job's objects
// may go as soon as it returns.

#include "platform/ui/Buttons.h"
#include "platform/ui/Form.h"
#include "platform/ui/ImageControl.h"
#include "platform/ui/ScrollBox.h"
#include "platform/ui/StdControls.h"
#include "reports/ReportPage.h"

#include <functional>
#include <string>
#include <vector>

namespace platform {

struct ReportPreviewTexts {
    std::string print = "Print";
    std::string close = "Close";
    std::string page = "Page";   // "Page 2 / 5"
};

class ReportPreview : public Form {
public:
    ReportPreview(std::vector<report::Page> pages, const std::string& title, ReportPreviewTexts texts = {});

    // Runs when Print is pressed, with the pages shown; the window stays open.
    std::function<void(const std::vector<report::Page>&)> onPrint;

    int pageCount() const { return static_cast<int>(pages_.size()); }
    int pageIndex() const { return page_; }
    int zoomPercent() const { return zoom_; }
    // Turns to page `index` (kept within the pages) and draws it.
    void showPage(int index);
    // Zoom in percent of the page's real size at 96 per inch, 25 to 400.
    void setZoom(int percent);
    std::string pageCaption() const { return lbPage.caption(); }

    Panel pnTools;
    Button btFirst, btPrior, btNext, btLast, btZoomOut, btZoomIn, btPrint, btClose;
    Label lbPage;
    ScrollBox sbPage;
    Image imPage;

private:
    void draw();
    std::vector<report::Page> pages_;
    ReportPreviewTexts texts_;
    int page_ = 0;
    int zoom_ = 100;
};

// Shows the pages modally and returns when the window is closed; Print in
// the window runs `print` with the pages.
void PreviewReport(const std::vector<report::Page>& pages, const std::string& title,
                   const std::function<void(const std::vector<report::Page>&)>& print, ReportPreviewTexts texts = {});

} // namespace platform
