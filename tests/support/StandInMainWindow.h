#pragma once
// A stand-in for the main window, so that a test of one subsystem's windows
// links none of the others: it registers itself as the program's main window
// while it lives, owns an open design, reports a fixed client area and counts
// the requests.

#include "common/forms/MainWindow.h"
#include "designfile/DesignDocument.h"

#include <vector>

class StandInMainWindow : public IMainWindow {
public:
    StandInMainWindow() { SetMainWindow(this); }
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
    void barsChanged() override { ++barChanges; }
    DesignDocument& document() override { return design; }
    undodata* undoStore() override { return undo; }
    void selectBarButton(int k) override { selectedButtons.push_back(k); }
    void updateAllForms() override { ++formUpdates; }
    void updateProductionData() override { ++productionUpdates; }
    void lappingChanged() override { ++lappingChanges; }
    void repaintYarnComposition() override { ++yarnCompositionRepaints; }
    void toggleYarnList() override { ++yarnListToggles; }

    DesignDocument design;
    std::vector<int> selectedButtons;
    int width = 1000;
    int height = 700;
    std::int32_t bar = 0;
    std::int32_t mode = 0;
    int barChanges = 0;
    int formUpdates = 0;
    int productionUpdates = 0;
    undodata* undo = nullptr; // not owned
    int lappingChanges = 0;
    int yarnCompositionRepaints = 0;
    int yarnListToggles = 0;
};
