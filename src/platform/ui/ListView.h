#pragma once
// A list of items with pictures, shown as large icons, small icons, a list or
// a report with columns.
//
// The items live here; the toolkit's views are rebuilt from them, so sorting
// and refilling work the same in every view. Batch changes between
// beginUpdate and endUpdate rebuild once.

#include "platform/ui/Control.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class ImageList;

enum class ViewStyle { Icon, SmallIcon, List, Report };

struct ListColumn {
    std::string caption;
    int width = 80;
};

struct ListItem {
    std::string caption;
    std::vector<std::string> subItems;
    int imageIndex = -1;
    std::intptr_t data = 0;
};

class ListView : public Control {
public:
    explicit ListView(Control* parent);
    ~ListView() override;

    void setViewStyle(ViewStyle style);
    ViewStyle viewStyle() const { return style_; }
    void setColumns(const std::vector<ListColumn>& columns);
    const std::vector<ListColumn>& columns() const { return columns_; }
    void setLargeImages(ImageList* images);
    void setSmallImages(ImageList* images);
    // In-place editing of captions (off when read-only, the default).
    void setReadOnly(bool readOnly);

    void beginUpdate();
    void endUpdate();
    int addItem(ListItem item);
    void setItem(int index, ListItem item);
    void deleteItem(int index);
    void clear();
    int count() const { return static_cast<int>(items_.size()); }
    const ListItem& item(int index) const { return items_.at(static_cast<std::size_t>(index)); }

    int selectedIndex() const { return selected_; }
    void setSelectedIndex(int index);
    // Orders the items by a comparison (negative, 0, positive), stably.
    void sort(const std::function<int(const ListItem&, const ListItem&)>& compare);
    // The item under a point of the control, or -1, and the middle of an
    // item as shown (for clicks in tests).
    int itemAt(int x, int y) const;
    Point itemCenter(int index) const;
    // Starts editing an item's caption in place.
    void editCaption(int index);

    std::function<void(int column)> onColumnClick;
    // The new caption of an edited item; the handler may change it, and an
    // empty text leaves the caption as it was.
    std::function<void(int index, std::string& caption)> onEdited;
    std::function<void()> onSelectItem;

    // As the user does it (tests).
    void userClickColumn(int column);
    void userEdit(int index, const std::string& caption);

    QWidget* eventWidget() const override;

private:
    void rebuild();
    void applyEdit(int index, const std::string& text);
    std::vector<ListItem> items_;
    std::vector<ListColumn> columns_;
    ViewStyle style_ = ViewStyle::Icon;
    int selected_ = -1;
    int updating_ = 0;
    bool readOnly_ = true;
    ImageList* large_ = nullptr;
    ImageList* small_ = nullptr;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace platform
