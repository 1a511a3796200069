/*
 * Builds a fixed-size dialog that holds a drop-down list of the given entries above OK and Cancel
 * buttons, with the first entry selected. Ask shows it modally and returns the index selected.
 */
#include "capture/forms/CaptureChoiceForm.h"

#include "common/Common.h"
#include "common/StringTable.h"

TCaptureChoiceForm::TCaptureChoiceForm(const std::string& caption, const std::vector<std::string>& items)
    : platform::Form(platform::FormKind::Dialog), cbChoice(this, platform::ComboBox::Style::DropDownList),
      btOk(this, StringTableText(CommonStrings, 7, "OK")), btCancel(this, StringTableText(CommonStrings, 8, "Cancel"))
{
    name = "CaptureChoiceForm";
    setCaption(caption);
    setClientSize(260, 76);
    cbChoice.name = "cbChoice";
    cbChoice.setBounds(8, 8, 244, 21);
    cbChoice.setItems(items);
    // An empty list leaves nothing selected, so Ask returns nothing even after OK.
    cbChoice.setItemIndex(items.empty() ? -1 : 0);
    btOk.name = "btOk";
    btOk.setBounds(96, 42, 75, 25);
    btOk.setDefault(true);
    btOk.setModalResult(platform::ModalResult::Ok);
    btCancel.name = "btCancel";
    btCancel.setBounds(177, 42, 75, 25);
    btCancel.setCancel(true);
    btCancel.setModalResult(platform::ModalResult::Cancel);
}

std::optional<int> TCaptureChoiceForm::Ask()
{
    if (showModal() != platform::ModalResult::Ok || cbChoice.itemIndex() < 0)
        return std::nullopt;
    return cbChoice.itemIndex();
}
