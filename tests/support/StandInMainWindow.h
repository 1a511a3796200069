#pragma once
// A stand-in for the main window, so that a test of one subsystem's windows
// links none of the others: it registers itself as the program's main window
// while it lives, reports a fixed client area and counts the requests.

#include "common/forms/MainWindow.h"
#include "document/KivLayer.h"
#include "document/MainData.h"
#include "lapping/GuideBarData.h"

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
    KivLayer* currentLayer() override { return &layer; }
    const MainData& design() const override { return header; }
    const GuideBarData& guideBarData() const override { return guideBar; }
    void updateAllForms() override { ++formUpdates; }
    void updateProductionData() override { ++productionUpdates; }

    KivLayer layer;
    MainData header;
    GuideBarData guideBar;
    int width = 1000;
    int height = 700;
    std::int32_t bar = 0;
    std::int32_t mode = 0;
    int barChanges = 0;
    int formUpdates = 0;
    int productionUpdates = 0;
};
