#include "platform/ui/Trash.h"

#include "platform/ui/QtBridge.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace platform {

bool MoveToTrash(const std::string& path)
{
    if (path.empty() || !QFile::exists(qt::toQ(path)))
        return false;
    // The toolkit makes the trash inside the user's data folder but not the
    // data folder itself, which a fresh account may lack.
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    return QFile::moveToTrash(qt::toQ(path));
}

} // namespace platform
