/*
 * Lays out the fixed colour information dialog. A top panel takes tag rows, a middle panel holds a
 * rectangle TVShape chip and the C/M/Y and R/G/B labels, and a bottom panel holds OK. Callers fill
 * it through AddRow, ShowRGB and SetChipColor. OK ends the modal run with Ok. The owner argument
 * is not used.
 */
#include "colour/forms/ColorInfoViewForm.h"

#include "common/forms/GraphicControlHost.h"

#include <string>

TColorInfoViewForm::TColorInfoViewForm(platform::Form*) : platform::Form(platform::FormKind::Dialog)
{
    name = "ColorInfoViewForm";
    setCaption("Color Info");
    setClientSize(300, 283);
    setLeft(452);
    setTop(114);
    platform::Font f = font();
    f.name = "MS Sans Serif";
    f.size = 8;
    setFont(f);

    ColorNamePanel.name = "ColorNamePanel";
    ColorNamePanel.setBounds(0, 0, 300, 170);
    ColorChipPanel.name = "ColorChipPanel";
    ColorChipPanel.setBounds(0, 170, 300, 70);
    OKPanel.name = "OKPanel";
    OKPanel.setBounds(0, 240, 300, 43);

    ColorValuePanel.name = "ColorValuePanel";
    // The value panel sits flush right in the 300-pixel chip panel. The chip's host fills the 114
    // pixels left of it, less a 4-pixel margin on each side.
    ColorValuePanel.setBounds(300 - 186, 0, 186, 70);
    ChipHost.name = "ShapeLibrarySearch";
    ChipHost.setBounds(4, 4, 300 - 186 - 8, 62);
    ShapeLibrarySearch.SetShape(tvstRectangle);
    HostGraphicControl(ShapeLibrarySearch, ChipHost);

    // Three columns: C, M and Y on the line at 13, R, G and B on the line at 43, and each value 20
    // pixels right of its letter.
    const int columns[3] = {7, 74, 136};
    platform::Label* top[3] = {&CLabel, &MLabel, &YLabel};
    platform::Label* bottom[3] = {&RLabel, &GLabel, &BLabel};
    platform::Label* topValues[3] = {&CValue, &MValue, &YValue};
    platform::Label* bottomValues[3] = {&RValue, &GValue, &BValue};
    for (int i = 0; i < 3; ++i) {
        top[i]->setBounds(columns[i], 13, 18, 13);
        bottom[i]->setBounds(columns[i], 43, 18, 13);
        topValues[i]->setBounds(columns[i] + 20, 13, 30, 13);
        bottomValues[i]->setBounds(columns[i] + 20, 43, 30, 13);
    }
    CValue.name = "CValue";
    MValue.name = "MValue";
    YValue.name = "YValue";
    RValue.name = "RValue";
    GValue.name = "GValue";
    BValue.name = "BValue";

    sbOK.name = "sbOK";
    sbOK.setBounds(97, 5, 104, 32);
    sbOK.onClick = [this] { sbOKClick(); };
}

TColorInfoViewForm::~TColorInfoViewForm() = default;

void TColorInfoViewForm::AddRow(const std::string& name, const std::string& value)
{
    // The top comes from the count before it rises: the third row (RowCount 2) sits at 20 + 20 * 2
    // = 60. The count rises even for rows that are not shown.
    const int top = RowTop + RowPitch * RowCount;
    ++RowCount;
    // The panel does not scroll: a row that starts below its foot is never
    // seen, and a book may list hundreds of thousands of tags.
    if (top >= ColorNamePanel.height())
        return;
    auto nameLabel = std::make_unique<platform::Label>(&ColorNamePanel, name);
    nameLabel->setLeft(RowLeft);
    nameLabel->setTop(top);
    auto valueLabel = std::make_unique<platform::Label>(&ColorNamePanel, value);
    // Values start at half the window width, whatever the name's length.
    valueLabel->setLeft(width() / 2);
    valueLabel->setTop(top);
    RowLabels.push_back(std::move(nameLabel));
    RowLabels.push_back(std::move(valueLabel));
}

void TColorInfoViewForm::ShowRGB(int red, int green, int blue)
{
    RValue.setCaption(std::to_string(red));
    GValue.setCaption(std::to_string(green));
    BValue.setCaption(std::to_string(blue));
    // Each derived value is 255 minus its channel; red 200 shows C as 55.
    CValue.setCaption(std::to_string(255 - red));
    MValue.setCaption(std::to_string(255 - green));
    YValue.setCaption(std::to_string(255 - blue));
}

void TColorInfoViewForm::SetChipColor(TColor color)
{
    // The shape's own brush is copied so that only its colour changes.
    TBrush brush = ShapeLibrarySearch.Brush();
    brush.Color = color;
    ShapeLibrarySearch.SetBrush(brush);
}

void TColorInfoViewForm::sbOKClick() { setModalResult(platform::ModalResult::Ok); }
