/*
 * Holds the one process-wide stitch model factory; installing replaces it.
 */
#include "lapping/StitchModel.h"

#include <utility>

namespace {
StitchModelFactory g_factory;
}

const StitchModelFactory& InstalledStitchModelFactory()
{
    return g_factory;
}

void InstallStitchModelFactory(StitchModelFactory factory)
{
    g_factory = std::move(factory);
}
