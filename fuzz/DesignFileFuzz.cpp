#include "DesignFileFuzz.h"

#include "designfile/DesignFile.h"
#include "platform/sys/MemoryStream.h"

#include <cstdlib>
#include <vector>

namespace {

struct Scratch {
    MainData header;
    MetaData metaData;
    KivLayer layer;
    TreatmentData treatment;
    GuideBarData guideBar;
    SimulationData simulation;
    TDravinaBitmap picture;
    CostData cost;

    DesignRecords records()
    {
        return {header, metaData, layer, treatment, guideBar, simulation, picture, cost,
                {[](platform::BinaryStream& f) { return f.writeI32(0); },
                 [](platform::BinaryStream& f) {
                     std::int32_t version = 0;
                     return f.readI32(version);
                 }}};
    }
};

} // namespace

void RunDesignFileInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::uint8_t> bytes(data, data + size);
    {
        platform::MemoryStream in(bytes);
        Scratch scratch;
        DesignRecords records = scratch.records();
        if (ReadDesignFile(in, records).result == DesignReadResult::Ok) {
            // Whatever was accepted must write and read back.
            platform::MemoryStream out;
            if (!WriteDesignFile(records, out, 2))
                std::abort();
            out.seek(0);
            Scratch again;
            DesignRecords againRecords = again.records();
            if (ReadDesignFile(out, againRecords).result != DesignReadResult::Ok)
                std::abort();
        }
    }
    {
        platform::MemoryStream in(bytes);
        TDravinaBitmap thumbnail;
        MainData header;
        ReadDesignPreview(in, &thumbnail, header);
    }
    {
        platform::MemoryStream in(bytes);
        MainData header;
        ReadDesignPreview(in, nullptr, header);
    }
}
