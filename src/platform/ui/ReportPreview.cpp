/*
 * Shows report pages one at a time, each drawn into a picture at the current zoom and placed in a
 * scroll box. The constructor lays out the toolbar and wires each button to showPage or setZoom,
 * which change the page or the zoom and then redraw. draw is the one place that refreshes the
 * caption, the button states and the picture. PreviewReport creates the window, attaches the print
 * callback, runs it modally and frees it afterwards.
 */
#include "platform/ui/ReportPreview.h"

#include "platform/ui/Application.h"
#include "platform/ui/ReportRenderer.h"

#include <algorithm>

namespace platform {

namespace {
// Zoom-in and zoom-out search these steps in order, so they must stay ascending.
constexpr int kZoomSteps[] = {25, 50, 75, 100, 150, 200, 300, 400};
} // namespace

ReportPreview::ReportPreview(std::vector<report::Page> pages, const std::string& title, ReportPreviewTexts texts)
    : Form(FormKind::Normal), pnTools(this), btFirst(&pnTools, "|<"), btPrior(&pnTools, "<"), btNext(&pnTools, ">"),
      btLast(&pnTools, ">|"), btZoomOut(&pnTools, "-"), btZoomIn(&pnTools, "+"), btPrint(&pnTools, texts.print),
      btClose(&pnTools, texts.close), lbPage(&pnTools), sbPage(this), imPage(&sbPage), pages_(std::move(pages)),
      texts_(std::move(texts))
{
    name = "ReportPreview";
    setCaption(title);
    setBounds(0, 0, 900, 760);
    pnTools.setBounds(0, 0, 900, 36);
    pnTools.setAlign(Align::Top);
    int x = 6;
    // The six navigation and zoom buttons are 32 wide and placed 36 apart. Print, Close and the
    // page label follow after them.
    for (Button* b : {&btFirst, &btPrior, &btNext, &btLast, &btZoomOut, &btZoomIn}) {
        b->setBounds(x, 5, 32, 25);
        x += 36;
    }
    btPrint.setBounds(x + 12, 5, 80, 25);
    btClose.setBounds(x + 98, 5, 80, 25);
    lbPage.setBounds(x + 196, 10, 160, 17);
    sbPage.setAlign(Align::Client);
    imPage.setBounds(0, 0, 10, 10);

    btFirst.onClick = [this] { showPage(0); };
    btPrior.onClick = [this] { showPage(page_ - 1); };
    btNext.onClick = [this] { showPage(page_ + 1); };
    btLast.onClick = [this] { showPage(pageCount() - 1); };
    btZoomOut.onClick = [this] {
        // Zooming out picks the largest step below the current zoom. For example, a zoom of 120
        // goes to 100, and at 25 nothing happens.
        auto it = std::find_if(std::rbegin(kZoomSteps), std::rend(kZoomSteps), [this](int z) { return z < zoom_; });
        if (it != std::rend(kZoomSteps))
            setZoom(*it);
    };
    btZoomIn.onClick = [this] {
        // Zooming in picks the smallest step above the current zoom. For example, 120 goes to 150.
        auto it = std::find_if(std::begin(kZoomSteps), std::end(kZoomSteps), [this](int z) { return z > zoom_; });
        if (it != std::end(kZoomSteps))
            setZoom(*it);
    };
    btPrint.onClick = [this] {
        if (onPrint)
            onPrint(pages_);
    };
    btClose.setCancel(true);
    btClose.setModalResult(ModalResult::Cancel);
    // Drawing again on show refreshes the page once the window is shown.
    onShow = [this] { draw(); };
    draw();
}

void ReportPreview::showPage(int index)
{
    if (pages_.empty())
        return;
    const int clamped = std::clamp(index, 0, pageCount() - 1);
    // Showing the same page is skipped only once a picture exists, so the first call still draws.
    if (clamped == page_ && imPage.pictureWidth() > 0)
        return;
    page_ = clamped;
    draw();
}

void ReportPreview::setZoom(int percent)
{
    // setZoom accepts values between the steps, such as 120, but keeps them within the steps'
    // range.
    zoom_ = std::clamp(percent, 25, 400);
    draw();
}

void ReportPreview::draw()
{
    const int count = pageCount();
    // With no pages the label reads "Page 0 / 0".
    lbPage.setCaption(texts_.page + " " + std::to_string(count ? page_ + 1 : 0) + " / " + std::to_string(count));
    btFirst.setEnabled(page_ > 0);
    btPrior.setEnabled(page_ > 0);
    btNext.setEnabled(page_ + 1 < count);
    btLast.setEnabled(page_ + 1 < count);
    btZoomOut.setEnabled(zoom_ > kZoomSteps[0]);
    btZoomIn.setEnabled(zoom_ < std::end(kZoomSteps)[-1]);
    if (!count) {
        imPage.clearPicture();
        return;
    }
    // At a zoom of 150 the page renders at 144 dpi, which is 1.5 device pixels for each page unit
    // of a 96th of an inch.
    const report::Picture pic = RenderReportPicture(pages_[static_cast<std::size_t>(page_)], 96.0 * zoom_ / 100.0);
    PictureView view;
    view.width = pic.width;
    view.height = pic.height;
    view.bitsPerPixel = 24;
    // The rows are packed with no padding, 3 bytes per pixel, matching the buffer that
    // RenderReportPicture draws into.
    view.bytesPerRow = pic.width * 3;
    view.rows = pic.bgr.data();
    imPage.setBounds(0, 0, pic.width, pic.height);
    imPage.setPicture(view);
}

void PreviewReport(const std::vector<report::Page>& pages, const std::string& title,
                   const std::function<void(const std::vector<report::Page>&)>& print, ReportPreviewTexts texts)
{
    auto* preview = CreateForm<ReportPreview>(pages, title, std::move(texts));
    preview->onPrint = print;
    preview->showModal();
    // The form is freed only after showModal returns, when the window has closed.
    Form::Free(preview);
}

} // namespace platform
