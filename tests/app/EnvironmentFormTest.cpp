/*
 * Checks the environment settings window from end to end. Each test builds a fresh window over a
 * scratch data folder in English. It then works the language box, the needle-number box, the
 * numbering choice and the font button as a user would. Finally it reads back what reached
 * Environment.ini, the registry and the program font. A DialogResponder is given the answers the
 * dialogs will get and records each dialog shown, so tests check both the stored value and the
 * exact message. nextStart reloads the stored language and builds a second window, standing for
 * the program's next start.
 */
#include "app/EnvironmentForm.h"

#include "app/LanguageDataFolder.h"
#include "platform/sys/IniFile.h"
#include "platform/sys/Registry.h"
#include "platform/ui/Dialogs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

using platform::DialogResponder;
using platform::IniFile;
using platform::ModalResult;

namespace {

// Exact message texts: any stored change shows the first, and a typed needle number outside the
// list shows the second.
const char* const kRestartNote = "The new setting takes full effect after the program is restarted.";
const char* const kNotListed = "Please choose one of the listed values.";

class EnvironmentWindow : public ::testing::Test {
protected:
    // The data member is built before this body runs, so the window is created against the scratch
    // folder in English. It has also saved the font state as it was before the program font is
    // made here, and puts that state back when the test ends.
    EnvironmentWindow()
    {
        GlobalFont = std::make_unique<platform::Font>();
        window = std::make_unique<TEnvironment>();
        window->runCreate();
    }

    // The font test writes the chosen face to the registry under Common/DefaultFontName. Emptying
    // it here keeps that face from reaching later tests, which share the same registry.
    ~EnvironmentWindow() override { platform::RegistryIni(RegistryKeyPath + "\\").writeString("Common", "DefaultFontName", ""); }

    // A new IniFile on each call, so every read sees what the window has written up to that point.
    IniFile settings() const { return IniFile(data.file("Environment.ini")); }
    std::string stored(const char* section, const char* key) const
    {
        return settings().readString(section, key, "<none>");
    }

    // Start-up again: the language read from the settings, a new window.
    std::unique_ptr<TEnvironment> nextStart()
    {
        // English is the fallback when no language was stored, as at a first start.
        LanguageName = settings().readString("Environment", "Language", "English");
        auto next = std::make_unique<TEnvironment>();
        next->runCreate();
        return next;
    }

    // Declared before window so it is destroyed after it. Members go in reverse order, so the
    // window is gone before the data folder and the program-wide state are put back.
    testenv::LanguageDataFolder data;
    std::unique_ptr<TEnvironment> window;
};

TEST_F(EnvironmentWindow, CreationSetsTextsPlaceAndTheCurrentLanguage)
{
    TEnvironment& w = *window;
    EXPECT_EQ(w.caption(), "Environment");
    EXPECT_EQ(w.lbLanguage.caption(), "Language");
    EXPECT_EQ(w.lbFont.caption(), "Font");
    EXPECT_EQ(w.sbFont.caption(), "Change Font...");
    EXPECT_EQ(w.lbMaxWidth.caption(), "Needle Number");
    EXPECT_EQ(w.left(), 100);
    EXPECT_EQ(w.top(), 100);
    EXPECT_EQ(w.clientWidth(), 196);
    EXPECT_EQ(w.clientHeight(), 287);
    EXPECT_EQ(w.LanguageComboBox.text(), "English");
    // The three list entries match the three language files the data folder copies.
    EXPECT_EQ(w.LanguageComboBox.items(), (std::vector<std::string>{"English", "Korean", "Chinese"}));
    EXPECT_EQ(w.cbMaxWidth.items(), (std::vector<std::string>{"150", "300", "600"}));
    // Two numbering choices: index 0, and index 1, which later tests treat as GB.
    EXPECT_EQ(w.LayerMode.count(), 2);
    // Nothing is written by merely creating and showing the window; with no
    // needle number stored it shows the one the next start takes, 150.
    w.showForm();
    EXPECT_EQ(w.cbMaxWidth.text(), "150");
    // The file itself must not exist, proving that neither creation nor showForm opened the
    // settings for writing.
    EXPECT_FALSE(std::filesystem::exists(data.file("Environment.ini")));
}

TEST_F(EnvironmentWindow, TheNeedleNumberShownIsTheStoredOne)
{
    // Two stored values in turn, ending on 300, prove the box is refilled on every show and not
    // only on the first.
    for (const char* stored : {"600", "300"}) {
        SCOPED_TRACE(stored);
        IniFile(data.file("Environment.ini")).writeString("Environment", "KivMaxWidth", stored);
        window->showForm();
        EXPECT_EQ(window->cbMaxWidth.text(), stored);
        window->hideForm();
    }
    EXPECT_EQ(stored("Environment", "KivMaxWidth"), "300"); // showing writes nothing
}

TEST_F(EnvironmentWindow, ChineseUsesItsFaceForTheNamedControls)
{
    // The language is set before this window is built, so its creation picks up the Chinese texts
    // and face; the fixture's window stays English.
    LanguageName = "Chinese";
    TEnvironment w;
    w.runCreate();
    // The Chinese face and its character set reach the named label, the button and the form
    // itself.
    EXPECT_EQ(w.lbFont.font().name, "SimSun");
    EXPECT_EQ(w.lbFont.font().charset, platform::Font::kGb2312Charset);
    EXPECT_EQ(w.sbFont.font().name, "SimSun");
    EXPECT_EQ(w.font().name, "SimSun");
    EXPECT_EQ(w.caption(), "\xE7\x8E\xAF\xE5\xA2\x83\xE8\xAE\xBE\xE7\xBD\xAE"); // 环境设置
    EXPECT_EQ(w.LanguageComboBox.text(), "Chinese");
}

TEST_F(EnvironmentWindow, ChoosingALanguageStoresItForTheNextStart)
{
    DialogResponder r;
    r.answerMessage(ModalResult::Ok);
    // Index 1 is Korean. The selection alone, without Enter, writes the setting and shows the
    // restart note once, answered by the queued Ok.
    window->LanguageComboBox.userSelect(1);
    ASSERT_EQ(r.shown().size(), 1u);
    EXPECT_EQ(r.shown()[0].text, kRestartNote);
    EXPECT_EQ(stored("Environment", "Language"), "Korean");
    // The next window, created under the stored language, shows Korean both as its selection and
    // in its own caption.
    auto next = nextStart();
    EXPECT_EQ(next->LanguageComboBox.text(), "Korean");
    EXPECT_EQ(next->caption(), "\xED\x99\x98\xEA\xB2\xBD \xEC\x84\xA4\xEC\xA0\x95"); // 환경 설정
}

TEST_F(EnvironmentWindow, TheLanguageIsChosenFromItsListOnly)
{
    DialogResponder r;
    // The box takes no typed text, and Enter stores nothing.
    window->LanguageComboBox.userType("Kor");
    // 13 is the Enter key code. After refused typing it must neither store nor announce anything.
    window->LanguageComboBox.typeKey(13);
    EXPECT_EQ(window->LanguageComboBox.text(), "English");
    EXPECT_TRUE(r.shown().empty());
    EXPECT_FALSE(std::filesystem::exists(data.file("Environment.ini")));
    // A choice from the list is stored at once.
    r.answerMessage(ModalResult::Ok);
    // Index 2 is Chinese.
    window->LanguageComboBox.userSelect(2);
    EXPECT_EQ(r.shown().at(0).text, kRestartNote);
    EXPECT_EQ(stored("Environment", "Language"), "Chinese");
    EXPECT_EQ(nextStart()->caption(), "\xE7\x8E\xAF\xE5\xA2\x83\xE8\xAE\xBE\xE7\xBD\xAE");
}

TEST_F(EnvironmentWindow, TypingANeedleNumberStoresNothingUntilEnter)
{
    DialogResponder r;
    // The text grows one keystroke at a time. 3 and 30 would be refused if checked, so the absence
    // of messages shows nothing is checked before Enter.
    window->cbMaxWidth.userType("3");
    window->cbMaxWidth.userType("30");
    window->cbMaxWidth.userType("300");
    EXPECT_EQ(r.shown().size(), 0u);
    EXPECT_EQ(stored("Environment", "KivMaxWidth"), "<none>");
    r.answerMessage(ModalResult::Ok);
    window->cbMaxWidth.typeKey(13);
    ASSERT_EQ(r.shown().size(), 1u);
    EXPECT_EQ(r.shown()[0].text, kRestartNote);
    EXPECT_EQ(settings().readInteger("Environment", "KivMaxWidth", 0), 300);
}

TEST_F(EnvironmentWindow, EnteredNeedleNumbers)
{
    const struct {
        const char* typed;
        int stored; // 0: refused with a message; -1: ignored without one
    } cases[] = {
        {"150", 150}, {"600", 600}, {" 300 ", 300}, {"30", 0}, {"250", 0}, {"abc", 0},
        {"99999999999", 0}, {"", -1}, {"  ", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // A stored 1, which no case can produce, is reset before each case. The final check can
        // then tell a write of the typed number apart from no write at all.
        IniFile(data.file("Environment.ini")).writeInteger("Environment", "KivMaxWidth", 1);
        DialogResponder r;
        // Blank input shows no dialog, so no answer is queued for it.
        if (c.stored >= 0)
            r.answerMessage(ModalResult::Ok);
        window->cbMaxWidth.userType(c.typed);
        window->cbMaxWidth.typeKey(13);
        // Traces: " 300 " is trimmed and stored as 300; "250" is not listed, so 1 stays and the
        // not-listed message shows; "" leaves 1 and shows nothing.
        EXPECT_EQ(settings().readInteger("Environment", "KivMaxWidth", -1), c.stored > 0 ? c.stored : 1);
        if (c.stored > 0)
            EXPECT_EQ(r.shown().at(0).text, kRestartNote);
        else if (c.stored == 0)
            EXPECT_EQ(r.shown().at(0).text, kNotListed);
        else
            EXPECT_TRUE(r.shown().empty());
    }
}

TEST_F(EnvironmentWindow, ChoosingANeedleNumberFromTheList)
{
    DialogResponder r;
    r.answerMessage(ModalResult::Ok);
    // Index 2 of 150, 300, 600 is 600, stored as a whole number.
    window->cbMaxWidth.userSelect(2);
    EXPECT_EQ(settings().readInteger("Environment", "KivMaxWidth", 0), 600);
}

TEST_F(EnvironmentWindow, AChosenFontFaceGoesToTheSettingsAndTheRegistry)
{
    platform::Font chosen;
    chosen.name = "DejaVu Serif";
    chosen.size = 14;
    chosen.bold = true;
    DialogResponder r;
    // The font dialog is answered first, then the restart note, in the order the click shows them.
    // shown() therefore holds the font dialog at 0 and the note at 1.
    r.answerFont(chosen).answerMessage(ModalResult::Ok);
    window->sbFont.click();
    ASSERT_EQ(r.shown().size(), 2u);
    EXPECT_EQ(r.shown()[1].text, kRestartNote);
    // The program font takes the whole choice at once...
    EXPECT_EQ(*GlobalFont, chosen);
    // ...but only the face is stored for the next start.
    EXPECT_EQ(stored("Font", "Name"), "DejaVu Serif");
    // The key list proves size, bold and the rest were left out of the Font section, not merely
    // that Name is right.
    EXPECT_EQ(settings().keyNames("Font"), (std::vector<std::string>{"Name"}));
    EXPECT_EQ(platform::RegistryIni(RegistryKeyPath + "\\").readString("Common", "DefaultFontName", ""),
              "DejaVu Serif");
    platform::Font next;
    // Reading the section back as a next start would: with only the face stored, the size keeps a
    // default Font's value.
    LoadFontSetting(settings(), next, "Font");
    EXPECT_EQ(next.name, "DejaVu Serif");
    EXPECT_EQ(next.size, platform::Font{}.size);
}

TEST_F(EnvironmentWindow, ACancelledFontDialogChangesNothing)
{
    GlobalFont->name = "Before";
    DialogResponder r;
    // nullopt answers the font dialog as cancelled.
    r.answerFont(std::nullopt);
    window->sbFont.click();
    EXPECT_EQ(GlobalFont->name, "Before");
    EXPECT_FALSE(std::filesystem::exists(data.file("Environment.ini")));
}

TEST_F(EnvironmentWindow, TheNumberingIsStoredAtOnceAndShownAtTheNextStart)
{
    window->showForm();
    // With nothing stored, the numbering shows index 0.
    EXPECT_EQ(window->LayerMode.itemIndex(), 0);
    DialogResponder r; // no message for the numbering
    // The change is written at once and shows no message, which the still-empty responder confirms
    // at the end.
    window->LayerMode.setItemIndex(1);
    EXPECT_EQ(settings().readInteger("Environment", "LayerMode", -1), 1);
    window->hideForm();

    // The next start reads 1 (GB numbering) and the window shows GB.
    auto next = nextStart();
    next->showForm();
    EXPECT_EQ(next->LayerMode.itemIndex(), 1);
    next->LayerMode.setItemIndex(0);
    EXPECT_EQ(settings().readInteger("Environment", "LayerMode", -1), 0);
    EXPECT_TRUE(r.shown().empty());
}

TEST_F(EnvironmentWindow, AnyNonZeroNumberingMeansGB)
{
    // 7 is outside the two choices. The window shows any non-zero value as index 1 without
    // rewriting the stored 7.
    IniFile(data.file("Environment.ini")).writeInteger("Environment", "LayerMode", 7);
    window->showForm();
    EXPECT_EQ(window->LayerMode.itemIndex(), 1);
    EXPECT_EQ(settings().readInteger("Environment", "LayerMode", -1), 7); // showing writes nothing
}

TEST_F(EnvironmentWindow, ASettingThatCannotBeWrittenIsReportedNotAnnounced)
{
    // A data folder that does not exist makes every settings write fail.
    DataDir = data.file("missing-folder");
    DialogResponder r;
    r.answerMessage(ModalResult::Ok).answerMessage(ModalResult::Ok).answerMessage(ModalResult::Ok);
    // Answers for three message boxes, the font dialog and one more message, queued in the order
    // the four actions below show them.
    r.answerFont(platform::Font{}).answerMessage(ModalResult::Ok);
    window->LanguageComboBox.userSelect(1);
    window->cbMaxWidth.userSelect(0);
    window->LayerMode.setItemIndex(1);
    window->sbFont.click();
    ASSERT_EQ(r.shown().size(), 5u);
    // Index 3 is the font dialog itself. The other four are the failed writes of language, needle
    // number, numbering and font face, each shown as an error in place of the restart note.
    for (std::size_t i : {0u, 1u, 2u, 4u}) {
        EXPECT_EQ(r.shown()[i].text, "An error occurred while writing the file.") << i;
        EXPECT_EQ(r.shown()[i].messageKind, platform::MessageKind::Error) << i;
    }
}

} // namespace
