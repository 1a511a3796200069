#pragma once
// The colour information window: the tags of a colour that may not be edited,
// as rows of name and value, its chip, and its red, green and blue with the
// cyan, magenta and yellow derived from them. The page-layout colour library
// window makes one per right click, fills it, shows it modally and frees it.
// Its texts are fixed English ones.

#include "colour/VShape.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Form.h"
#include "platform/ui/StdControls.h"

#include <memory>
#include <vector>

class TColorInfoViewForm : public platform::Form {
public:
    explicit TColorInfoViewForm(platform::Form* owner = nullptr);
    ~TColorInfoViewForm() override;

    static constexpr int RowLeft = 20;
    static constexpr int RowTop = 20;
    static constexpr int RowPitch = 20;
    int RowCount = 0;
    // Two labels a row, name then value, owned by the window.
    std::vector<std::unique_ptr<platform::Label>> RowLabels;

    platform::Panel ColorNamePanel{this};
    platform::Panel ColorChipPanel{this};
    platform::Panel OKPanel{this};
    platform::Panel ChipHost{&ColorChipPanel};
    TVShape ShapeLibrarySearch;
    platform::Panel ColorValuePanel{&ColorChipPanel};
    platform::Label CLabel{&ColorValuePanel, "C:"}, MLabel{&ColorValuePanel, "M:"}, YLabel{&ColorValuePanel, "Y:"};
    platform::Label RLabel{&ColorValuePanel, "R:"}, GLabel{&ColorValuePanel, "G:"}, BLabel{&ColorValuePanel, "B:"};
    platform::Label CValue{&ColorValuePanel}, MValue{&ColorValuePanel}, YValue{&ColorValuePanel};
    platform::Label RValue{&ColorValuePanel}, GValue{&ColorValuePanel}, BValue{&ColorValuePanel};
    platform::Button sbOK{&OKPanel, "OK"};

    void AddRow(const std::string& name, const std::string& value);
    void ShowRGB(int red, int green, int blue);
    void SetChipColor(TColor color);
    void sbOKClick();
};
