#include "lapping/forms/TreatmentForm.h"

#include "common/Common.h"
#include "common/forms/WindowTexts.h"
#include "app/MainForm.h"
#include "document/KivLayer.h"
#include "platform/ui/Dialogs.h"

TTreatment_F* Treatment_F = nullptr;

TTreatment_F::TTreatment_F() : platform::Form(platform::FormKind::ToolWindow)
{
    name = "Treatment_F";
    onCreate = [this] { FormCreate(); };
}

TTreatment_F::~TTreatment_F()
{
    if (Treatment_F == this)
        Treatment_F = nullptr;
}

void TTreatment_F::FormCreate()
{
    LoadWindowTexts(*this, Strings, "Treatment", "Treatment Setting");
}

void TTreatment_F::Reset() { Data.Reset(); }
void TTreatment_F::SetCourseCount(std::int32_t count) { Data.SetCourseCount(count); }

namespace {
std::int32_t currentCourseCount()
{
    const KivLayer* layer = Main ? Main->CurrentLayer : nullptr;
    return layer ? layer->GetCourseCount() : 0;
}
} // namespace

bool TTreatment_F::WriteSection(platform::BinaryStream& file)
{
    Data.SetCourseCount(currentCourseCount());
    if (Data.WriteSection(file))
        return true;
    platform::Dialogs::Message(platform::MessageKind::Error, StringTableText(MessageStrings, 69));
    return false;
}

bool TTreatment_F::ReadSection(platform::BinaryStream& file, std::int32_t fileVersion)
{
    const bool ok = Data.ReadSection(file, fileVersion);
    Data.SetCourseCount(currentCourseCount());
    if (!ok)
        platform::Dialogs::Message(platform::MessageKind::Error, StringTableText(MessageStrings, 71));
    return ok;
}
