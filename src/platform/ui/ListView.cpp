/*
 * Shows a list of items in one of four styles, keeping the items, the selection and the captions
 * in this control and refilling the toolkit views from them. The views are a flowing list for the
 * icon and list styles and a tree for the report style, stacked so that only the one for the
 * current style is shown. Every change to the items, images, style or read-only state ends in
 * rebuild, which clears the shown view and creates its rows again in item order. Toolkit signals
 * for selection, edits and header clicks are turned into the control's handlers. A flag raised
 * during refilling keeps the signals that the refill itself causes from reaching those handlers.
 */
#include "platform/ui/ListView.h"

#include "platform/ui/ImageListImpl.h"
#include "platform/ui/QtBridge.h"

#include <QHeaderView>
#include <QListWidget>
#include <QPixmap>
#include <QStackedWidget>
#include <QTreeWidget>

#include <algorithm>

namespace platform {

namespace {
// Each toolkit row stores its position in items_ under this role, so signals and hit tests report
// item indexes and not toolkit objects.
constexpr int kIndexRole = Qt::UserRole + 1;
}

// Only the view matching style_ is filled; the other keeps whatever rows it had from its last
// rebuild.
struct ListView::Impl {
    QStackedWidget* stack = nullptr;
    QListWidget* list = nullptr;
    QTreeWidget* tree = nullptr;
    // True while rebuild creates rows; the selection and edit signals raised by clear, setText and
    // setCurrentRow are then ignored.
    bool filling = false;
};

// The stack owns both views, so they are freed along with the stack widget.
ListView::ListView(Control* parent) : Control(parent), impl_(std::make_unique<Impl>())
{
    auto* stack = new QStackedWidget();
    impl_->stack = stack;
    impl_->list = new QListWidget(stack);
    impl_->tree = new QTreeWidget(stack);
    impl_->tree->setRootIsDecorated(false);
    impl_->tree->setSortingEnabled(false);
    impl_->tree->header()->setSectionsClickable(true);
    // A double click opens an item; editing starts with a click on the
    // selected item or F2, as in the file browsers users know.
    for (QAbstractItemView* v : {static_cast<QAbstractItemView*>(impl_->list), static_cast<QAbstractItemView*>(impl_->tree)})
        v->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    stack->addWidget(impl_->list);
    stack->addWidget(impl_->tree);
    attach(stack);
    // attach() watches the view shown first; the report view has its own.
    watchMouse(impl_->tree->viewport());

    // Maps a new current row of either view to its stored index, or -1 when no row is current, and
    // fires onSelectItem only when that index differs from selected_.
    auto selection = [this](QListWidgetItem* li, QTreeWidgetItem* ti) {
        if (impl_->filling)
            return;
        const int index = li ? li->data(kIndexRole).toInt() : ti ? ti->data(0, kIndexRole).toInt() : -1;
        if (index == selected_)
            return;
        selected_ = index;
        if (onSelectItem)
            fire(onSelectItem);
    };
    QObject::connect(impl_->list, &QListWidget::currentItemChanged,
                     [selection](QListWidgetItem* cur, QListWidgetItem*) { selection(cur, nullptr); });
    QObject::connect(impl_->tree, &QTreeWidget::currentItemChanged,
                     [selection](QTreeWidgetItem* cur, QTreeWidgetItem*) { selection(nullptr, cur); });
    // A caption typed in the list's own editor passes through applyEdit, so the onEdited handler
    // can change it or reject it.
    QObject::connect(impl_->list, &QListWidget::itemChanged, [this](QListWidgetItem* li) {
        if (!impl_->filling)
            applyEdit(li->data(kIndexRole).toInt(), qt::fromQ(li->text()));
    });
    // Only column 0 holds the editable caption; changes to sub-item columns are ignored.
    QObject::connect(impl_->tree, &QTreeWidget::itemChanged, [this](QTreeWidgetItem* ti, int column) {
        if (!impl_->filling && column == 0)
            applyEdit(ti->data(0, kIndexRole).toInt(), qt::fromQ(ti->text(0)));
    });
    QObject::connect(impl_->tree->header(), &QHeaderView::sectionClicked, [this](int column) {
        if (onColumnClick)
            fire([&] { onColumnClick(column); });
    });
    // Double clicks reach the double-click handler through the mouse events
    // of the control, as on every control; the views' own item signal would
    // run it a second time.
    setViewStyle(ViewStyle::Icon);
}

ListView::~ListView() = default;

// Returns widget_ until impl_ and its list exist, then the viewport of whichever view is shown,
// because that viewport is what receives mouse events.
QWidget* ListView::eventWidget() const
{
    if (!impl_ || !impl_->list)
        return widget_;
    return style_ == ViewStyle::Report ? impl_->tree->viewport() : impl_->list->viewport();
}

// SmallIcon and List set no movement mode, so they keep whatever mode an earlier Icon style set.
// Report leaves the list untouched.
void ListView::setViewStyle(ViewStyle style)
{
    style_ = style;
    QListWidget* l = impl_->list;
    switch (style) {
    case ViewStyle::Icon:
        l->setViewMode(QListView::IconMode);
        l->setFlow(QListView::LeftToRight);
        l->setWrapping(true);
        l->setResizeMode(QListView::Adjust);
        l->setMovement(QListView::Static);
        break;
    case ViewStyle::SmallIcon:
        l->setViewMode(QListView::ListMode);
        l->setFlow(QListView::LeftToRight);
        l->setWrapping(true);
        l->setResizeMode(QListView::Adjust);
        break;
    case ViewStyle::List:
        l->setViewMode(QListView::ListMode);
        l->setFlow(QListView::TopToBottom);
        l->setWrapping(true);
        l->setResizeMode(QListView::Adjust);
        break;
    case ViewStyle::Report:
        break;
    }
    impl_->stack->setCurrentWidget(style == ViewStyle::Report ? static_cast<QWidget*>(impl_->tree)
                                                              : static_cast<QWidget*>(impl_->list));
    rebuild();
}

// The tree always keeps at least one column so that captions have a column to appear in, even when
// the column set is empty.
void ListView::setColumns(const std::vector<ListColumn>& columns)
{
    columns_ = columns;
    QStringList headers;
    for (const auto& c : columns)
        headers << qt::toQ(c.caption);
    impl_->tree->setColumnCount(std::max<int>(1, static_cast<int>(columns.size())));
    impl_->tree->setHeaderLabels(headers);
    for (std::size_t i = 0; i < columns.size(); ++i)
        impl_->tree->setColumnWidth(static_cast<int>(i), columns[i].width);
}

void ListView::setLargeImages(ImageList* images)
{
    large_ = images;
    rebuild();
}

void ListView::setSmallImages(ImageList* images)
{
    small_ = images;
    rebuild();
}

void ListView::setReadOnly(bool readOnly)
{
    readOnly_ = readOnly;
    rebuild();
}

// Calls nest: with two beginUpdate calls, only the second endUpdate rebuilds.
void ListView::beginUpdate() { ++updating_; }

void ListView::endUpdate()
{
    // An endUpdate that has no matching beginUpdate is ignored and does not push the counter below
    // zero.
    if (updating_ > 0 && --updating_ == 0)
        rebuild();
}

int ListView::addItem(ListItem item)
{
    items_.push_back(std::move(item));
    rebuild();
    // Returns the new item's index; with three items already present it returns 3.
    return count() - 1;
}

void ListView::setItem(int index, ListItem item)
{
    if (index < 0 || index >= count())
        return;
    items_[static_cast<std::size_t>(index)] = std::move(item);
    rebuild();
}

void ListView::deleteItem(int index)
{
    if (index < 0 || index >= count())
        return;
    // The selection follows its item. With selected_ at 4, deleting item 2 leaves it at 3, and
    // deleting the selected item clears it to -1.
    items_.erase(items_.begin() + index);
    if (selected_ == index)
        selected_ = -1;
    else if (selected_ > index)
        --selected_;
    rebuild();
}

void ListView::clear()
{
    items_.clear();
    selected_ = -1;
    rebuild();
}

void ListView::setSelectedIndex(int index)
{
    // An index outside the items clears the selection to -1 and does not leave it on the previous
    // item.
    selected_ = index >= 0 && index < count() ? index : -1;
    rebuild();
}

void ListView::sort(const std::function<int(const ListItem&, const ListItem&)>& compare)
{
    const ListItem* chosen = selected_ >= 0 ? &items_[static_cast<std::size_t>(selected_)] : nullptr;
    const std::string chosenCaption = chosen ? chosen->caption : std::string();
    // A list of positions is sorted instead of the items themselves, so the selected item's old
    // position can be matched to its new one. With captions b, a, c and b selected, the order
    // becomes 1, 0, 2 and the selection moves to 1.
    std::vector<std::size_t> order(items_.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return compare(items_[a], items_[b]) < 0; });
    std::vector<ListItem> sorted;
    sorted.reserve(items_.size());
    int newSelected = -1;
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (static_cast<int>(order[i]) == selected_)
            newSelected = static_cast<int>(i);
        sorted.push_back(std::move(items_[order[i]]));
    }
    items_ = std::move(sorted);
    selected_ = newSelected;
    rebuild();
}

// Reads the index stored on the row under the point, or returns -1 over empty space, using the
// view for the current style.
int ListView::itemAt(int x, int y) const
{
    if (style_ == ViewStyle::Report) {
        const QTreeWidgetItem* ti = impl_->tree->itemAt(QPoint(x, y));
        return ti ? ti->data(0, kIndexRole).toInt() : -1;
    }
    const QListWidgetItem* li = impl_->list->itemAt(QPoint(x, y));
    return li ? li->data(kIndexRole).toInt() : -1;
}

Point ListView::itemCenter(int index) const
{
    if (index < 0 || index >= count())
        return {-1, -1};
    // The row number equals the item index because rebuild adds rows in item order. An empty
    // rectangle is possible if the view has not been refilled, for example during a batch update.
    const QRect r = style_ == ViewStyle::Report ? impl_->tree->visualItemRect(impl_->tree->topLevelItem(index))
                                                : impl_->list->visualItemRect(impl_->list->item(index));
    return {r.center().x(), r.center().y()};
}

void ListView::editCaption(int index)
{
    // Read-only rows are also created without the editable flag, so editing is refused at both
    // levels.
    if (readOnly_ || index < 0 || index >= count())
        return;
    if (style_ == ViewStyle::Report)
        impl_->tree->editItem(impl_->tree->topLevelItem(index), 0);
    else
        impl_->list->editItem(impl_->list->item(index));
}

void ListView::userClickColumn(int column)
{
    // Emits the header's own signal so that a test goes through the same connection as a real
    // click.
    emit impl_->tree->header()->sectionClicked(column);
}

void ListView::userEdit(int index, const std::string& caption)
{
    if (!readOnly_)
        applyEdit(index, caption);
}

void ListView::applyEdit(int index, const std::string& text)
{
    if (index < 0 || index >= count())
        return;
    // The handler receives a copy it may change. If it leaves the text empty, the old caption
    // stays, and the rebuild then shows the stored caption again instead of the typed one.
    std::string caption = text;
    if (onEdited)
        fire([&] { onEdited(index, caption); });
    if (!caption.empty())
        items_[static_cast<std::size_t>(index)].caption = caption;
    rebuild();
}

void ListView::rebuild()
{
    // Skipped while a batch update is open or before impl_ is set up; endUpdate and the
    // constructor's setViewStyle do the refill later.
    if (updating_ > 0 || !impl_ || !impl_->list)
        return;
    impl_->filling = true;
    const Qt::ItemFlags flags =
        Qt::ItemIsSelectable | Qt::ItemIsEnabled | (readOnly_ ? Qt::NoItemFlags : Qt::ItemIsEditable);
    if (style_ == ViewStyle::Report) {
        QTreeWidget* t = impl_->tree;
        t->clear();
        // The report style uses the small images; the icon style uses the large ones.
        if (small_)
            t->setIconSize(QSize(small_->width(), small_->height()));
        for (std::size_t i = 0; i < items_.size(); ++i) {
            const ListItem& it = items_[i];
            auto* ti = new QTreeWidgetItem(t);
            ti->setText(0, qt::toQ(it.caption));
            for (std::size_t s = 0; s < it.subItems.size(); ++s)
                ti->setText(static_cast<int>(s) + 1, qt::toQ(it.subItems[s]));
            ti->setData(0, kIndexRole, static_cast<int>(i));
            ti->setFlags(flags);
            // An imageIndex of -1, or any value past the image count, leaves the row without an
            // icon.
            if (small_ && it.imageIndex >= 0 && it.imageIndex < small_->count())
                ti->setIcon(0, QPixmap::fromImage(small_->impl().images[static_cast<std::size_t>(it.imageIndex)]));
        }
        // Restores the selection on the new rows. Because filling is still true, this does not
        // fire onSelectItem again.
        if (selected_ >= 0)
            t->setCurrentItem(t->topLevelItem(selected_));
    } else {
        QListWidget* l = impl_->list;
        l->clear();
        ImageList* images = style_ == ViewStyle::Icon ? large_ : small_;
        if (images)
            l->setIconSize(QSize(images->width(), images->height()));
        for (std::size_t i = 0; i < items_.size(); ++i) {
            const ListItem& it = items_[i];
            auto* li = new QListWidgetItem(qt::toQ(it.caption), l);
            li->setData(kIndexRole, static_cast<int>(i));
            li->setFlags(flags);
            if (images && it.imageIndex >= 0 && it.imageIndex < images->count())
                li->setIcon(QPixmap::fromImage(images->impl().images[static_cast<std::size_t>(it.imageIndex)]));
        }
        if (selected_ >= 0)
            l->setCurrentRow(selected_);
    }
    // Lowered only after the whole refill, so the signals raised while refilling are all ignored.
    impl_->filling = false;
}

} // namespace platform
