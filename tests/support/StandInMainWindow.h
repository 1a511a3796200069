#pragma once
// A stand-in for the main window, so that a test of one subsystem's windows
// links none of the others: it registers itself as the program's main window
// while it lives, owns an open design, reports a fixed client area, counts
// the requests and keeps every change notice its design raised (and counts
// them by what the main window would let follow).

#include "common/forms/MainWindow.h"
#include "document/DesignDocument.h"

#include <functional>
#include <vector>

class StandInMainWindow : public IMainWindow {
public:
    StandInMainWindow()
    {
        SetMainWindow(this);
        design.notices.Listen([this](const DesignNotice& n) { note(n); });
    }
    ~StandInMainWindow() override
    {
        if (MainWindow() == this)
            SetMainWindow(nullptr);
    }
    StandInMainWindow(const StandInMainWindow&) = delete;
    StandInMainWindow& operator=(const StandInMainWindow&) = delete;

    int clientWidth() const override { return width; }
    int clientHeight() const override { return height; }
    std::int32_t currentBar() const override { return bar; }
    std::int32_t layerMode() const override { return mode; }
    DesignDocument& document() override { return design; }
    undodata* undoStore() override { return undo; }
    void selectBarButton(int k) override { selectedButtons.push_back(k); }
    void updateAllForms() override { ++formUpdates; }
    bool updateProductionData() override
    {
        ++productionUpdates;
        return !productionDataRefused;
    }
    void toggleYarnList() override { ++yarnListToggles; }
    void setYarnMakerChecked(bool checked) override { yarnMakerChecked = checked; }
    void runYarnMaker() override
    {
        ++yarnMakerRuns;
        if (onYarnMaker)
            onYarnMaker(yarnMakerChecked);
    }

    DesignDocument design;
    std::vector<DesignNotice> notices;
    std::vector<int> selectedButtons;
    int width = 1000;
    int height = 700;
    std::int32_t bar = 0;
    std::int32_t mode = 0;
    int barChanges = 0;
    int formUpdates = 0;
    int productionUpdates = 0;
    bool productionDataRefused = false; // as when the production window holds a field that is no number
    undodata* undo = nullptr; // not owned
    int lappingChanges = 0;
    int yarnCompositionRepaints = 0;
    int yarnListToggles = 0;
    bool yarnMakerChecked = false;
    int yarnMakerRuns = 0;
    std::function<void(bool checked)> onYarnMaker; // what the Yarn Maker command does here

private:
    void note(const DesignNotice& n)
    {
        notices.push_back(n);
        using C = DesignChange;
        const C c = n.change;
        // The bar buttons follow a redrawn chart and a change of the bars.
        if (c == C::ChartDrawn || c == C::BarsShown || c == C::BarCount)
            ++barChanges;
        // The capture window's stitch grid follows the lapping and threading.
        if (c == C::Lapping || c == C::Threading)
            ++lappingChanges;
        // The yarn composition follows everything that its figures count.
        if (c == C::ChartDrawn || c == C::BarCount || c == C::CourseCount || c == C::Measures || c == C::Threading
            || c == C::CourseValues || c == C::RunIn || c == C::SimulationSettings)
            ++yarnCompositionRepaints;
    }
};
