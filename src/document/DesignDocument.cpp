#include "document/DesignDocument.h"

#include "document/DesignSize.h"
#include "document/SimulationPicture.h"

#include <utility>

namespace {

void ExchangePictures(TDravinaBitmap& a, TDravinaBitmap& b)
{
    TDravinaBitmap held;
    if (HasSimulationPicture(a))
        held.Assign(&a);
    a.Free();
    if (HasSimulationPicture(b))
        a.Assign(&b);
    b.Free();
    if (HasSimulationPicture(held))
        b.Assign(&held);
}

} // namespace

void DesignDocument::Reset()
{
    header.Reset();
    layer = KivLayer();
    SetDesignBarCount(header, layer, header.Bar);
    ResetMetaData(metaData);
    treatment.Reset();
    guideBar.Reset();
    ResetSimulationData(simulation);
    picture.Free();
    ResetCostData(cost);
}

void DesignDocument::Swap(DesignDocument& other)
{
    using std::swap;
    swap(header, other.header);
    SwapMetaData(metaData, other.metaData);
    swap(layer, other.layer);
    swap(treatment, other.treatment);
    swap(guideBar, other.guideBar);
    swap(simulation, other.simulation);
    ExchangePictures(picture, other.picture);
    swap(cost, other.cost);
    swap(chart, other.chart);
}
