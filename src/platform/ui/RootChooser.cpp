#include "platform/ui/RootChooser.h"

#include "platform/ui/FolderList.h"
#include "platform/ui/QtBridge.h"

#include <QComboBox>
#include <QDir>
#include <QStorageInfo>

#include <algorithm>

namespace platform {

std::vector<std::string> UserRoots()
{
    std::vector<std::string> roots{"/", qt::fromQ(QDir::cleanPath(QDir::homePath()))};
    // Removable and network volumes are mounted below these folders; the
    // system's own mounts (/proc, /run, /boot ...) are no place for designs.
    static const QString userMounts[] = {"/media/", "/mnt/", "/run/media/"};
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid() || !volume.isReady())
            continue;
        const QString rootPath = volume.rootPath();
        const bool userMount = std::any_of(std::begin(userMounts), std::end(userMounts),
                                           [&](const QString& m) { return rootPath.startsWith(m); });
        const std::string path = qt::fromQ(rootPath);
        if (userMount && std::find(roots.begin(), roots.end(), path) == roots.end())
            roots.push_back(path);
    }
    return roots;
}

std::string RootOfPath(const std::vector<std::string>& roots, const std::string& path)
{
    std::string best = "/";
    for (const std::string& r : roots) {
        const bool holds = r == "/" || path == r || (path.size() > r.size() && path.compare(0, r.size(), r) == 0 &&
                                                     path[r.size()] == '/');
        if (holds && r.size() > best.size())
            best = r;
    }
    return best;
}

RootChooser::RootChooser(Control* parent) : ComboBox(parent, Style::DropDownList)
{
    setRoots(UserRoots());
    onSelect = [this] {
        if (folderList_ && !root().empty())
            folderList_->setDirectory(root());
    };
}

void RootChooser::setRoots(const std::vector<std::string>& roots)
{
    const std::string current = root();
    roots_ = roots;
    setItems(roots_);
    followPath(current.empty() && folderList_ ? folderList_->directory() : current);
}

std::string RootChooser::root() const
{
    const int i = itemIndex();
    return i >= 0 && i < static_cast<int>(roots_.size()) ? roots_[static_cast<std::size_t>(i)] : std::string();
}

void RootChooser::followPath(const std::string& path)
{
    if (path.empty())
        return;
    const std::string r = RootOfPath(roots_, path);
    const auto it = std::find(roots_.begin(), roots_.end(), r);
    setItemIndex(it == roots_.end() ? -1 : static_cast<int>(it - roots_.begin()));
}

void RootChooser::setFolderList(FolderList* list)
{
    folderList_ = list;
    if (!list)
        return;
    list->onDirectoryFollow = [this](const std::string& path) { followPath(path); };
    followPath(list->directory());
}

} // namespace platform
