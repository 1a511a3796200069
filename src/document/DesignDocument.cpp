#include "document/DesignDocument.h"

#include "document/DesignSize.h"
#include "document/SimulationPicture.h"

#include <utility>

namespace {

// The two designs trade their simulation pictures; a picture that is no
// simulation picture is not carried over. The pixels move, so opening a
// design never holds its picture twice; only while a picture is being drawn
// into (never the case when a design is opened or made) is it copied.
void ExchangePictures(TDravinaBitmap& a, TDravinaBitmap& b)
{
    if (!a.Exchange(b)) {
        TDravinaBitmap held;
        if (HasSimulationPicture(a))
            held.Assign(&a);
        a.Free();
        if (HasSimulationPicture(b))
            a.Assign(&b);
        b.Free();
        if (HasSimulationPicture(held))
            b.Assign(&held);
        return;
    }
    if (!HasSimulationPicture(a))
        a.Free();
    if (!HasSimulationPicture(b))
        b.Free();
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
