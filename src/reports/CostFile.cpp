/*
 * Reads or writes one cost record as a whole file, returning 0 on success or a status code.
 */
#include "reports/CostFile.h"

#include "platform/sys/BinaryFile.h"
#include "platform/sys/SafeSave.h"

StatusCode LoadCostFile(const std::string& path, CostData& data)
{
    platform::BinaryFile file;
    if (!file.open(path, platform::BinaryFile::Mode::Read))
        return kStatusCannotOpen;
    // Reading into a local and copying only after success leaves `data` untouched when the read
    // fails.
    CostData read;
    if (!ReadCostData(read, file))
        return kStatusReadError;
    data = read;
    return 0;
}

StatusCode SaveCostFile(const std::string& path, const CostData& data)
{
    platform::SafeSave save(path);
    if (!save.isOpen())
        return SaveErrorStatus(save.error());
    // The short-circuit means commit runs only after a complete write.
    if (!WriteCostData(data, save.file()) || !save.commit())
        return kStatusWriteError;
    return 0;
}
