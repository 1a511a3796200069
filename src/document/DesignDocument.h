#pragma once
// The open design: every record a design file holds, owned together.
//
// The program's main window owns one DesignDocument for its whole life and
// every window reaches it through the main window (IMainWindow::document());
// the windows keep their records' names (`Data`, `Picture`) as references
// into it. The object itself is never replaced, so those references stay
// good: New resets the records in place, and opening a file reads it into a
// second, fresh document that is swapped in whole only once all of it was
// read (OpenDesign in DesignFile.h), so a failed read changes nothing.
//
// The same type serves as the scratch design of a reader, a preview or a test.
//
// Its notice channel (`notices`) belongs to the object, not to the design in
// it: New and Open keep the listeners.

#include "document/DesignChange.h"
#include "document/KivLayer.h"
#include "document/MainData.h"
#include "document/DesignChartData.h"
#include "document/GuideBarData.h"
#include "document/TreatmentData.h"
#include "pictures/DravinaBitmap.h"
#include "document/CostData.h"
#include "document/MetaData.h"
#include "document/SimulationData.h"

class DesignDocument {
public:
    DesignDocument() = default;
    DesignDocument(const DesignDocument&) = delete;
    DesignDocument& operator=(const DesignDocument&) = delete;

    MainData header;          // the main window's `Design`
    MetaData metaData;        // the production window's `Data`
    KivLayer layer;           // the main window's `CurrentLayer`
    TreatmentData treatment;  // the treatment window's `Data`
    GuideBarData guideBar;    // the guide-bar window's `Data`
    SimulationData simulation; // the simulation window's `Data`
    TDravinaBitmap picture;   // the simulation window's `Picture`; empty until rendered
    CostData cost;            // the cost window's `Data`
    DesignChartData chart;    // the design chart window's `Data`
    DesignNotices notices;    // who follows a change of the records above

    // The number of bars of the design (the header's, 1 to 6) and the bar of
    // an index, null outside the layer's list.
    std::int32_t BarCount() const { return header.Bar; }
    Kiv* BarAt(std::int32_t index) const { return layer.BarAt(index); }

    // A new design: the header takes the defaults of the settings
    // (MainData::Reset), the layer is made anew with the header's bars and
    // courses, and every other record goes back to its defaults, the
    // simulation picture included. The chart's settings stay: the chart keeps
    // them across New.
    void Reset();

    // Exchanges every record with `other`. The simulation pictures (a 24-bit
    // picture or none) trade their pixels; only while a drawing context of
    // one is out are they copied instead, so the context stays with its
    // picture object.
    void Swap(DesignDocument& other);
};
