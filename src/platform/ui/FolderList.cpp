#include "platform/ui/FolderList.h"

#include "platform/sys/FileSystem.h"
#include "platform/ui/QtBridge.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QStyle>

namespace platform {

namespace {
constexpr int kIndent = 2; // blanks per level

QString cleanAbsolute(const std::string& path)
{
    return QDir::cleanPath(QFileInfo(qt::toQ(path)).absoluteFilePath());
}

// How long a remembered folder is waited for: far beyond what a local or a
// working network folder takes, short enough not to be noticed.
constexpr std::chrono::milliseconds kRememberedFolderWait{500};

// The looks begun ahead, while they live.
RememberedFolderLooks* looksNow = nullptr;
} // namespace

FolderList::FolderList(Control* parent) : Control(parent)
{
    auto* w = new QListWidget();
    w->setSelectionMode(QAbstractItemView::SingleSelection);
    w->setIconSize(QSize(16, 16));
    attach(w);
    QObject::connect(w, &QListWidget::currentRowChanged, [this](int row) {
        if (!filling_)
            selected_ = row;
    });
    QObject::connect(w, &QListWidget::itemDoubleClicked,
                     [this, w](QListWidgetItem* item) { lineDoubleClicked(w->row(item)); });
}

FolderList::~FolderList() = default;

std::function<void(const std::string&, std::chrono::steady_clock::time_point)> FolderList::onRememberedWait;

RememberedFolderLooks::RememberedFolderLooks(const std::vector<std::string>& folders)
    : deadline_(std::chrono::steady_clock::now() + kRememberedFolderWait)
{
    for (const std::string& folder : folders)
        if (!folder.empty())
            looks_.emplace_back(qt::fromQ(cleanAbsolute(folder)), FolderLook(folder));
    looksNow = this;
}

RememberedFolderLooks::~RememberedFolderLooks()
{
    if (looksNow == this)
        looksNow = nullptr;
}

bool FolderList::setRememberedDirectory(const std::string& path)
{
    return showRememberedDirectory(path) == Remembered::Shown;
}

FolderList::Remembered FolderList::showRememberedDirectory(const std::string& path)
{
    if (path.empty())
        return Remembered::NotAFolder;
    // A look begun ahead, with the deadline it shares; otherwise one of its own.
    const std::string clean = qt::fromQ(cleanAbsolute(path));
    const FolderLook* ahead = nullptr;
    if (looksNow)
        for (const auto& [folder, look] : looksNow->looks_)
            if (folder == clean)
                ahead = &look;
    const auto until = ahead ? looksNow->deadline_ : std::chrono::steady_clock::now() + kRememberedFolderWait;
    if (onRememberedWait)
        onRememberedWait(path, until);
    const FolderLook look = ahead ? *ahead : FolderLook(path);
    const std::optional<bool> answer = look.answerBy(until);
    if (!answer)
        return Remembered::NoAnswer;
    if (!*answer)
        return Remembered::NotAFolder;
    // The look read the folder and its subfolders: they are shown as it
    // found them, as asking the folder again here would hold the windows
    // for as long as a slow share takes.
    const std::vector<FolderEntry> subfolders = look.subfolders();
    show(clean, &subfolders);
    return Remembered::Shown;
}

bool FolderList::setDirectory(const std::string& path)
{
    if (path.empty())
        return false;
    const QString clean = cleanAbsolute(path);
    // Only a folder that can be entered; the process's current folder is left
    // alone, as every path the program uses is absolute.
    const QFileInfo info(clean);
    if (!info.isDir() || !info.isExecutable())
        return false;
    show(qt::fromQ(clean), nullptr);
    return true;
}

void FolderList::show(const std::string& clean, const std::vector<FolderEntry>* subfolders)
{
    const bool changed = clean != directory_;
    directory_ = clean;
    rebuild(subfolders);
    if (changed) {
        if (onDirectoryFollow)
            onDirectoryFollow(directory_);
        if (onChange)
            fire(onChange);
    }
}

void FolderList::update()
{
    // The shown folder itself may be gone (renamed or removed behind the list):
    // then the nearest folder above it that still exists is shown.
    std::string path = directory_;
    while (!path.empty() && !FolderExists(path)) {
        const std::string up = path == "/" ? std::string() : FolderOf(path);
        path = up.empty() && path != "/" ? std::string("/") : up;
    }
    if (!path.empty() && path != directory_) {
        setDirectory(path);
        return;
    }
    rebuild();
}

std::string FolderList::line(int index) const
{
    return index >= 0 && index < count() ? lines_[static_cast<std::size_t>(index)].text : std::string();
}

std::string FolderList::itemPath(int index) const
{
    return index >= 0 && index < count() ? lines_[static_cast<std::size_t>(index)].path : std::string();
}

void FolderList::setItemIndex(int index)
{
    selected_ = index >= 0 && index < count() ? index : -1;
    filling_ = true;
    static_cast<QListWidget*>(widget_)->setCurrentRow(selected_);
    filling_ = false;
}

void FolderList::userSelect(int index) { static_cast<QListWidget*>(widget_)->setCurrentRow(index); }

void FolderList::userDoubleClick(int index)
{
    userSelect(index);
    lineDoubleClicked(index);
}

void FolderList::lineDoubleClicked(int index)
{
    if (index < 0 || index >= count())
        return;
    const std::string path = itemPath(index);
    const std::string before = directory_;
    if (onLineDblClick)
        fire([&] { onLineDblClick(index); });
    if (directory_ == before && FolderExists(path))
        setDirectory(path);
}

void FolderList::rebuild(const std::vector<FolderEntry>* subfolders)
{
    lines_.clear();
    if (!directory_.empty()) {
        // The root, then every level down to the shown folder.
        lines_.push_back({"/", "/", 0});
        std::string path;
        int depth = 0;
        const QStringList parts = qt::toQ(directory_).split('/', Qt::SkipEmptyParts);
        for (const QString& part : parts) {
            path.append(1, '/').append(qt::fromQ(part));
            lines_.push_back({qt::fromQ(part), path, ++depth});
        }
        directoryLine_ = static_cast<int>(lines_.size()) - 1;
        const std::vector<FolderEntry> listed = subfolders ? *subfolders : ListFolder(directory_);
        for (const FolderEntry& e : listed)
            if (e.isFolder)
                lines_.push_back({e.name, directory_ == "/" ? "/" + e.name : directory_ + "/" + e.name, depth + 1});
    } else {
        directoryLine_ = -1;
    }
    auto* w = static_cast<QListWidget*>(widget_);
    filling_ = true;
    w->clear();
    const QIcon closedIcon = QApplication::style()->standardIcon(QStyle::SP_DirIcon);
    const QIcon openIcon = QApplication::style()->standardIcon(QStyle::SP_DirOpenIcon);
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const Line& l = lines_[i];
        auto* item = new QListWidgetItem(QString(l.depth * kIndent, ' ') + qt::toQ(l.text), w);
        item->setIcon(static_cast<int>(i) <= directoryLine_ ? openIcon : closedIcon);
    }
    selected_ = directoryLine_;
    w->setCurrentRow(selected_);
    filling_ = false;
}

} // namespace platform
