#include "Drops.h"
#include "platform/ui/Application.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/CurrencyEdit.h"
#include "platform/ui/ImageControl.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/StringGrid.h"
#include "platform/ui/StdControls.h"
#include "platform/ui/Timer.h"
#include "platform/ui/SpinEdit.h"
#include "platform/ui/TrackBar.h"
#include "platform/sys/Convert.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QFontDatabase>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace platform;

namespace {

class Controls : public ::testing::Test {
protected:
    Form form{FormKind::Normal};
};

TEST_F(Controls, CheckBoxClickHandlerRunsOnEveryChangeIncludingTheProgramsOwn)
{
    CheckBox cb(&form, "Bar 1");
    EXPECT_EQ(cb.caption(), "Bar 1");
    int clicks = 0;
    cb.onClick = [&] { ++clicks; };
    cb.setChecked(true);
    cb.setChecked(true); // no change, no click
    cb.setChecked(false);
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(cb.checked());
}

TEST_F(Controls, EditSeesEnterAndCanSwallowKeys)
{
    Edit e(&form);
    std::vector<int> seen;
    int changes = 0;
    e.onChange = [&] { ++changes; };
    e.onKeyPress = [&](char& k) {
        seen.push_back(k);
        if (k == 'x')
            k = 0;
    };
    e.typeKey('1');
    e.typeKey('x');
    e.typeKey('2');
    e.typeKey(13);
    EXPECT_EQ(e.text(), "12");
    EXPECT_EQ(seen, (std::vector<int>{'1', 'x', '2', 13}));
    EXPECT_EQ(changes, 2);
    e.setText("abc"); // programmatic changes report too
    EXPECT_EQ(changes, 3);
}

// A single-line field never takes a line break, whichever way a text comes
// (a spreadsheet's cell, lines, a file list) and whichever field it is: the
// breaks at its ends go and those inside become spaces; a NUL, where the
// files the fields are kept in end a text, goes too.
TEST_F(Controls, ASingleLineFieldNeverTakesALineBreak)
{
    Edit edit{&form};
    CurrencyEdit currency{&form};
    MaskEdit mask{&form};
    SpinEdit spin{&form};
    ComboBox combo{&form};
    StringGrid grid{&form};
    GridOptions gridOptions = grid.options();
    gridOptions.editing = true;
    grid.setOptions(gridOptions);
    grid.showEditor();
    struct Field {
        const char* what;
        QLineEdit* line;
        bool takesDrops = true; // the toolkit's spin box takes none
    };
    const Field fields[] = {
        {"an edit", static_cast<QLineEdit*>(edit.widget())},
        {"a money field", static_cast<QLineEdit*>(currency.widget())},
        {"a mask edit without a mask", static_cast<QLineEdit*>(mask.widget())},
        {"a spin edit", spin.widget()->findChild<QLineEdit*>(), false},
        {"a combo box", combo.widget()->findChild<QLineEdit*>()},
        {"a grid's cell editor", grid.widget()->findChild<QLineEdit*>()},
    };
    struct Way {
        const char* how;
        std::function<void(QLineEdit*, const QString&)> put;
        bool isDrop = false;
    };
    const Way ways[] = {
        {"Ctrl+V",
         [](QLineEdit* line, const QString& text) {
             QGuiApplication::clipboard()->setText(text);
             QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
             QCoreApplication::sendEvent(line, &press);
         }},
        {"the Paste item",
         [](QLineEdit* line, const QString& text) {
             QGuiApplication::clipboard()->setText(text);
             line->paste();
         }},
        {"a drop",
         [](QLineEdit* line, const QString& text) { testenv::DropText(line, text); },
         true},
        {"the program", [](QLineEdit* line, const QString& text) { line->setText(text); }},
    };
    struct Case {
        const char* what;
        QString text;
        QString kept;
    };
    const Case cases[] = {
        {"a cell copied from a spreadsheet", "12.5\n", "12.5"},
        {"lines", "1\r\n2\n\n3\r4", "1 2 3 4"},
        {"a file list", "file:///home/a.lay\r\nfile:///home/b.lay\r\n", "file:///home/a.lay file:///home/b.lay"},
        {"breaks around a word", "\n\n7\n", "7"},
        {"line and paragraph separators", QStringLiteral("5") + QChar::LineSeparator + "6" + QChar::ParagraphSeparator,
         "5 6"},
        {"NULs", QStringLiteral("1") + QChar(0) + "2" + QChar(0), "12"},
        {"a text on one line", "1,234.50", "1,234.50"},
    };
    for (const Field& field : fields) {
        ASSERT_NE(field.line, nullptr) << field.what;
        for (const Way& way : ways)
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string(field.what) + ", " + way.how + ", " + c.what);
                field.line->setText(QString());
                way.put(field.line, c.text);
                const bool taken = field.takesDrops || !way.isDrop;
                EXPECT_EQ(field.line->text().toStdString(), taken ? c.kept.toStdString() : std::string());
            }
    }
}

// The toolkit cuts a paste to a field's limit without a word, and lays out
// a line of a megabyte for seconds: a paste, drop or key that would take a
// single-line field past its limit changes nothing and says so, once.
TEST_F(Controls, ASingleLineFieldRefusesWhatWouldGoPastItsLimit)
{
    Edit edit{&form};
    CurrencyEdit currency{&form};
    MaskEdit mask{&form};
    SpinEdit spin{&form};
    ComboBox combo{&form};
    StringGrid grid{&form};
    GridOptions gridOptions = grid.options();
    gridOptions.editing = true;
    grid.setOptions(gridOptions);
    grid.showEditor();
    constexpr int kMost = 32767; // the limit a field keeps unless told
    const struct {
        const char* what;
        QLineEdit* line;
        bool takesDrops = true; // the toolkit's spin box takes none
    } fields[] = {
        {"an edit", static_cast<QLineEdit*>(edit.widget())},
        {"a money field", static_cast<QLineEdit*>(currency.widget())},
        {"a mask edit without a mask", static_cast<QLineEdit*>(mask.widget())},
        {"a spin edit", spin.widget()->findChild<QLineEdit*>(), false},
        {"a combo box", combo.widget()->findChild<QLineEdit*>()},
        {"a grid's cell editor", grid.widget()->findChild<QLineEdit*>()},
    };
    struct Way {
        const char* how;
        std::function<void(QLineEdit*, const QString&)> put;
        const char* refusal;
    };
    const Way ways[] = {
        {"Ctrl+V",
         [](QLineEdit* line, const QString& text) {
             QGuiApplication::clipboard()->setText(text);
             QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
             QCoreApplication::sendEvent(line, &press);
         },
         "Nothing was pasted: "},
        {"the Paste item",
         [](QLineEdit* line, const QString& text) {
             QGuiApplication::clipboard()->setText(text);
             line->paste();
         },
         "Nothing was pasted: "},
        {"a drop",
         [](QLineEdit* line, const QString& text) { testenv::DropText(line, text); },
         "Nothing was pasted: "},
        {"keys",
         [](QLineEdit* line, const QString& text) {
             for (const QChar c : text) {
                 QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
                 QCoreApplication::sendEvent(line, &press);
             }
         },
         "Nothing was typed: "},
    };
    QString lines; // 36,000 characters that make 23,999 on one line
    for (int i = 0; i < 12000; ++i)
        lines += QStringLiteral("a\r\n");
    // 140,000 characters that make 39,999 on one line: the first 65,536,
    // which the toolkit takes at most, would make 18,725 and fit.
    QString spaced;
    for (int i = 0; i < 20000; ++i)
        spaced += QStringLiteral("1\r\n\r\n\r\n");
    const struct Case {
        const char* what;
        QString before;
        QString put;
        bool keys; // short enough to type
        bool takes;
    } cases[] = {
        {"a megabyte", "12", QString(1 << 20, QLatin1Char('7')), false, false},
        {"lines too long on one line, whose start would fit", "", spaced, false, false},
        {"one character past the limit", "", QString(kMost + 1, QLatin1Char('7')), false, false},
        {"past the limit with the field's text", "12", QString(kMost - 1, QLatin1Char('7')), false, false},
        {"a key into a full field", QString(kMost, QLatin1Char('1')), "2", true, false},
        {"up to the limit", "", QString(kMost, QLatin1Char('7')), false, true},
        {"lines that fit on one line", "", lines, false, true},
        {"a key into a field with room", QString(kMost - 1, QLatin1Char('1')), "2", true, true},
    };
    for (const auto& field : fields) {
        ASSERT_NE(field.line, nullptr) << field.what;
        for (const Way& way : ways)
            for (const Case& c : cases) {
                if (c.keys != (std::string(way.how) == "keys") ||
                    (!field.takesDrops && std::string(way.how) == "a drop"))
                    continue;
                SCOPED_TRACE(std::string(field.what) + ", " + way.how + ", " + c.what);
                field.line->setText(c.before);
                field.line->setCursorPosition(static_cast<int>(c.before.size()));
                ASSERT_EQ(field.line->text().size(), c.before.size());
                DialogResponder responder;
                if (!c.takes)
                    responder.answerMessage(ModalResult::Ok);
                way.put(field.line, c.put);
                QCoreApplication::processEvents();
                QString put = c.put;
                const QString expected =
                    c.takes ? c.before + put.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).trimmed() : c.before;
                EXPECT_EQ(field.line->text().size(), expected.size());
                EXPECT_TRUE(field.line->text() == expected);
                ASSERT_EQ(responder.shown().size(), c.takes ? 0u : 1u);
                if (!c.takes) {
                    EXPECT_EQ(responder.shown()[0].messageKind, MessageKind::Warning);
                    EXPECT_EQ(responder.shown()[0].text.rfind(way.refusal, 0), 0u) << responder.shown()[0].text;
                    EXPECT_NE(responder.shown()[0].text.find("32,767 characters"), std::string::npos)
                        << responder.shown()[0].text;
                }
            }
    }
}

// A field kept in a file's field of so many bytes holds to them as to its
// length: a paste past them changes nothing and says so.
TEST_F(Controls, AFieldOfSoManyBytesRefusesAPastePastThem)
{
    Edit edit{&form};
    edit.setMaxBytes(6);
    auto* line = static_cast<QLineEdit*>(edit.widget());
    const std::string e = "\xC3\xA9"; // é, two bytes
    const struct {
        const char* what;
        std::string before;
        std::string pasted;
        bool takes;
    } cases[] = {
        {"up to the bytes", "a", "bc" + e + "d", true},
        {"a byte past them", "", e + e + e + "x", false},
        {"past them with the field's text", "abcde", e, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        edit.setText(c.before);
        DialogResponder responder;
        if (!c.takes)
            responder.answerMessage(ModalResult::Ok);
        QGuiApplication::clipboard()->setText(QString::fromStdString(c.pasted));
        line->end(false);
        line->paste();
        QCoreApplication::processEvents();
        EXPECT_EQ(edit.text(), c.takes ? c.before + c.pasted : c.before);
        ASSERT_EQ(responder.shown().size(), c.takes ? 0u : 1u);
        if (!c.takes) {
            EXPECT_EQ(responder.shown()[0].text.rfind("Nothing was pasted: this box holds at most 6 bytes", 0), 0u)
                << responder.shown()[0].text;
        }
    }
}

// A text the program sets past a field's limit is cut to fit, between
// characters, and the user is told.
TEST_F(Controls, AnEditCutsATextSetPastItsLimitWithAWord)
{
    Edit edit{&form};
    edit.setMaxLength(4);
    const struct {
        const char* what;
        std::string text;
        std::string kept;
    } cases[] = {
        {"within", "1234", "1234"},
        {"past", "123456", "1234"},
        {"a character of two units at the cut", "123\xF0\x9F\x98\x80", "123"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const bool cut = c.kept != c.text;
        DialogResponder responder;
        if (cut)
            responder.answerMessage(ModalResult::Ok);
        edit.setText(c.text);
        QCoreApplication::processEvents();
        EXPECT_EQ(edit.text(), c.kept);
        ASSERT_EQ(responder.shown().size(), cut ? 1u : 0u);
        if (cut) {
            EXPECT_EQ(responder.shown()[0].text, "The text was cut to fit: this box holds at most 4 characters.");
        }
    }
}

TEST_F(Controls, ComboBoxListsDropDownBelowTheBoxWhateverIsChosen)
{
    form.setClientSize(300, 300);
    form.showForm();
    ComboBox cb(&form, ComboBox::Style::DropDownList);
    cb.setBounds(10, 10, 150, 21);
    cb.setItems({"Point", "Line", "Triangle", "Polygon", "Circle"});
    cb.setItemIndex(3);
    auto* box = static_cast<QComboBox*>(cb.widget());
    box->showPopup();
    QWidget* list = box->view()->window();
    ASSERT_TRUE(list->isVisible());
    // The list's first entry lies under the box, not the chosen one over it.
    const int boxBottom = box->mapToGlobal(QPoint(0, box->height())).y();
    EXPECT_GE(list->geometry().top(), boxBottom - 1);
    box->hidePopup();
}

TEST_F(Controls, ComboBoxReportsOnlyTheUsersChanges)
{
    ComboBox cb(&form);
    cb.setItems({"150", "300", "600"});
    int changes = 0, selects = 0;
    cb.onChange = [&] { ++changes; };
    cb.onSelect = [&] { ++selects; };
    EXPECT_EQ(cb.itemIndex(), -1);
    EXPECT_EQ(cb.text(), "");
    cb.setText("300");
    EXPECT_EQ(cb.itemIndex(), 1);
    EXPECT_EQ(changes, 0);
    cb.userType("30");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(cb.text(), "30");
    EXPECT_EQ(cb.itemIndex(), -1);
    cb.userSelect(2);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(selects, 1);
    EXPECT_EQ(cb.text(), "600");
    char seen = 0;
    cb.onKeyPress = [&](char& k) { seen = k; };
    cb.typeKey(13);
    EXPECT_EQ(seen, 13);
    EXPECT_EQ(cb.items().size(), 3u); // Enter never adds the typed text as an item
}

TEST_F(Controls, RadioGroupIndexChangesFireTheClickHandler)
{
    RadioGroup rg(&form, "Numbering");
    rg.setBounds(20, 185, 151, 76);
    rg.setItems({"Layer", "GB"});
    std::vector<int> clicks;
    rg.onClick = [&] { clicks.push_back(rg.itemIndex()); };
    rg.setItemIndex(1);
    rg.setItemIndex(1);
    rg.setItemIndex(0);
    rg.setItemIndex(-1);
    EXPECT_EQ(clicks, (std::vector<int>{1, 0}));
    EXPECT_EQ(rg.itemIndex(), -1);
}

TEST_F(Controls, RadioButtonsClickWhenTheyBecomeCheckedAndExcludeTheirSiblings)
{
    RadioButton a(&form, "Layer"), b(&form, "GB");
    EXPECT_EQ(a.caption(), "Layer");
    b.setCaption("GB 1");
    EXPECT_EQ(b.caption(), "GB 1");
    std::vector<std::string> clicks;
    a.onClick = [&] { clicks.push_back("a"); };
    b.onClick = [&] { clicks.push_back("b"); };
    a.setChecked(true);
    a.setChecked(true);   // already checked: nothing
    b.setChecked(true);   // a is cleared without a click
    b.simulateClick(3, 3); // the user's click on the checked one changes nothing
    EXPECT_EQ(clicks, (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(a.checked());
    b.setChecked(false);  // the program may clear the checked one
    EXPECT_FALSE(b.checked());
    EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(Controls, GroupButtonsOfEveryKindAreExclusive)
{
    using K = Button::Kind;
    struct Case {
        const char* name;
        K a, b, c;
    };
    // Plain and bitmap buttons keep to their group as speed buttons do, and
    // a group may mix kinds.
    const Case cases[] = {
        {"speed", K::Speed, K::Speed, K::Speed},
        {"push", K::Push, K::Push, K::Push},
        {"bitmap", K::Bitmap, K::Bitmap, K::Bitmap},
        {"mixed", K::Push, K::Speed, K::Bitmap},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        Panel host(&form);
        Button a(&host, "A", t.a), b(&host, "B", t.b), c(&host, "C", t.c);
        Button other(&host, "Other", t.a); // another group of the same parent
        for (Button* x : {&a, &b, &c})
            x->setGroupIndex(1);
        other.setGroupIndex(2);
        other.setDown(true);
        a.setDown(true);
        auto downs = [&] { return std::vector<bool>{a.down(), b.down(), c.down()}; };
        EXPECT_EQ(downs(), (std::vector<bool>{true, false, false}));
        b.click();
        EXPECT_EQ(downs(), (std::vector<bool>{false, true, false}));
        c.click();
        EXPECT_EQ(downs(), (std::vector<bool>{false, false, true}));
        c.click(); // the down button stays down without allowAllUp
        EXPECT_EQ(downs(), (std::vector<bool>{false, false, true}));
        // Put down by the program, a button releases the others as well,
        // also after a click put another one down.
        a.setDown(true);
        EXPECT_EQ(downs(), (std::vector<bool>{true, false, false}));
        c.click();
        a.setDown(true);
        EXPECT_EQ(downs(), (std::vector<bool>{true, false, false}));
        EXPECT_TRUE(other.down());
        c.setAllowAllUp(true);
        c.click();
        c.click();
        EXPECT_EQ(downs(), (std::vector<bool>{false, false, false}));
    }
}

// Each face the program names is drawn with the first installed of its
// stand-ins, never with what fontconfig would pick for the unknown name (a
// serif face for "SimSun", DejaVu Sans, wider than the layouts allow, for the
// Latin faces). DejaVu, which the program requires, ends each list, so the
// expected face is known on any machine that can run it.
TEST_F(Controls, TheProgramsFacesAreDrawnWithInstalledSansFaces)
{
    const struct {
        const char* face;
        std::vector<const char*> standIns;
    } cases[] = {
        {"MS Sans Serif", {"Liberation Sans", "DejaVu Sans"}},
        {"Microsoft Sans Serif", {"Liberation Sans", "DejaVu Sans"}},
        {"Arial", {"Liberation Sans", "DejaVu Sans"}},
        {"Small Fonts", {"Liberation Sans", "DejaVu Sans"}},
        {"MS Serif", {"Liberation Serif", "DejaVu Serif"}},
        {"SimSun", {"Noto Sans CJK SC", "WenQuanYi Micro Hei", "WenQuanYi Zen Hei", "DejaVu Sans"}},
        {"Gulim", {"Noto Sans CJK KR", "WenQuanYi Micro Hei", "WenQuanYi Zen Hei", "DejaVu Sans"}},
    };
    ASSERT_TRUE(QFontDatabase::hasFamily(QStringLiteral("DejaVu Sans")));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.face);
        const auto installed = std::find_if(c.standIns.begin(), c.standIns.end(), [](const char* standIn) {
            return QFontDatabase::hasFamily(QString::fromUtf8(standIn));
        });
        EXPECT_NE(installed, c.standIns.end());
        if (installed == c.standIns.end())
            continue;
        Font f;
        f.name = c.face;
        EXPECT_EQ(Application::ShownFace(f), *installed);
    }
}

TEST_F(Controls, ADisabledControlLooksDisabledWhateverItsFontColour)
{
    Button button(&form, "Layer 3");
    Label label(&form, "Bar");
    for (Control* c : std::initializer_list<Control*>{&button, &label}) {
        Font f = c->font();
        f.color = colors::Black;
        c->setFont(f);
        EXPECT_EQ(c->textColor(), colors::Black);
        c->setEnabled(false);
        EXPECT_NE(c->textColor(), colors::Black) << c->name;
        c->setEnabled(true);
        EXPECT_EQ(c->textColor(), colors::Black);
    }
}

TEST_F(Controls, SpeedButtonsPutDownByTheProgramReleaseTheOthersWithoutAClick)
{
    Button apply1(&form, "Apply", Button::Kind::Speed), apply2(&form, "Apply", Button::Kind::Speed),
        apply3(&form, "Apply", Button::Kind::Speed), loose(&form, "Loose", Button::Kind::Speed);
    int clicks = 0;
    for (Button* b : {&apply1, &apply2, &apply3}) {
        b->setGroupIndex(4);
        b->setAllowAllUp(true);
        b->onClick = [&] { ++clicks; };
    }
    apply1.setDown(true);
    apply3.setDown(true);
    EXPECT_FALSE(apply1.down());
    EXPECT_TRUE(apply3.down());
    apply3.setDown(false); // an all-up group lets the program release it
    EXPECT_FALSE(apply3.down());
    apply2.click();
    apply2.click();        // pressing the down button again releases it
    EXPECT_FALSE(apply2.down());
    EXPECT_EQ(clicks, 2);
    loose.setDown(true);   // a button outside a group never stays down
    EXPECT_FALSE(loose.down());

    // Without all-up, only another button releases the down one.
    Button one(&form, "1", Button::Kind::Speed), two(&form, "2", Button::Kind::Speed);
    one.setGroupIndex(7);
    two.setGroupIndex(7);
    one.setDown(true);
    one.setDown(false);
    EXPECT_TRUE(one.down());
    two.setDown(true);
    EXPECT_FALSE(one.down());
}

TEST_F(Controls, NumberEditsActOnEnterAndDiscardOtherCharacters)
{
    // The key handlers of the number fields: Ctrl+C copies, Enter acts,
    // digits, the point and backspace pass, anything else is discarded.
    Edit e(&form);
    int copies = 0;
    std::vector<std::string> acted;
    e.onKeyPress = [&](char& key) {
        if (key == keys::CtrlC) {
            ++copies;
            return;
        }
        if (key == keys::Enter)
            acted.push_back(e.text());
        if (!keys::IsNumberKey(key))
            key = 0;
    };
    for (char c : std::string("1a2.5x"))
        e.typeKey(c);
    EXPECT_EQ(e.text(), "12.5");
    e.typeKey(keys::Backspace);
    EXPECT_EQ(e.text(), "12.");
    e.typeKey(keys::Enter);
    e.typeKey(keys::CtrlC);
    EXPECT_EQ(acted, (std::vector<std::string>{"12."}));
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(e.text(), "12.");
}

TEST_F(Controls, AConversionErrorInAKeyHandlerIsShownAndTheProgramGoesOn)
{
    form.name = "TSimulationForm";
    Edit e(&form);
    e.setText("12x");
    std::vector<int> values;
    int after = 0;
    e.onKeyPress = [&](char& key) {
        if (key != keys::Enter)
            return;
        values.push_back(StrToInt(e.text()));
        ++after; // not reached when the text is not a number
    };
    DialogResponder r;
    r.answerMessage(ModalResult::Ok);
    e.typeKey(keys::Enter);
    ASSERT_EQ(r.shown().size(), 1u);
    EXPECT_EQ(r.shown()[0].messageKind, MessageKind::Error);
    EXPECT_EQ(r.shown()[0].text, "'\u200E\u206812x\u2069' is not a valid integer value");
    EXPECT_EQ(after, 0);
    // The field still works: the next keys are typed and handled.
    e.setText("");
    e.typeKey('4');
    e.typeKey('2');
    e.typeKey(keys::Enter);
    EXPECT_EQ(values, (std::vector<int>{42}));
    EXPECT_EQ(after, 1);
    // A key whose handler failed is not typed.
    e.onKeyPress = [](char&) { StrToInt(""); };
    r.answerMessage(ModalResult::Ok);
    e.typeKey('7');
    EXPECT_EQ(e.text(), "42");
}

TEST_F(Controls, TrackBarAndSpinEdit)
{
    TrackBar tb(&form);
    tb.setRange(0, 10);
    std::vector<int> positions;
    tb.onChange = [&] { positions.push_back(tb.position()); };
    tb.setPosition(4);
    tb.setPosition(4);
    tb.setPosition(25); // held to the range
    EXPECT_EQ(positions, (std::vector<int>{4, 10}));

    SpinEdit hue(&form);
    hue.setMinValue(0);
    hue.setMaxValue(359);
    std::vector<std::string> texts;
    hue.onChange = [&] { texts.push_back(hue.text()); };
    hue.setText("400"); // typed values beyond the range reach the handler
    EXPECT_EQ(hue.value(), 400);
    hue.setValue(hue.value()); // the handler clamps
    EXPECT_EQ(hue.text(), "359");
    hue.stepUp();
    EXPECT_EQ(hue.text(), "359");
    hue.stepDown();
    hue.setText("");
    EXPECT_EQ(hue.value(), 0); // nothing readable gives the minimum
    EXPECT_EQ(texts, (std::vector<std::string>{"400", "359", "358", ""}));

    SpinEdit length(&form);
    length.setValueType(SpinEdit::ValueType::Float);
    length.setMinValue(0.1);
    length.setMaxValue(10000);
    length.setValue(1);
    EXPECT_EQ(length.text(), "1.00");
    length.setValue(-5);
    EXPECT_EQ(length.text(), "0.10");
    length.setText("2.5");
    EXPECT_DOUBLE_EQ(length.value(), 2.5);

    // Enter in a spin edit acts as the window's OK.
    int oks = 0;
    hue.onKeyDown = [&](int& key, ShiftState) {
        if (key == vk::Return)
            ++oks;
    };
    hue.simulateKey(vk::Return);
    EXPECT_EQ(oks, 1);
}

TEST_F(Controls, ButtonsSetTheModalResultBeforeTheirHandler)
{
    Button ok(&form, "OK");
    ok.setModalResult(ModalResult::Ok);
    ModalResult seen = ModalResult::None;
    ok.onClick = [&] { seen = form.modalResult(); };
    ok.click();
    EXPECT_EQ(seen, ModalResult::Ok);
}

TEST_F(Controls, ScrollBarAndStatusBar)
{
    ScrollBar sb(&form);
    int changes = 0;
    sb.onChange = [&] { ++changes; };
    sb.setPosition(40);
    EXPECT_EQ(sb.position(), 40);
    sb.setPosition(400); // clamped to the range 0 to 100
    EXPECT_EQ(sb.position(), 100);
    EXPECT_EQ(changes, 2);
    
    form.setClientSize(600, 400);
    StatusBar st(&form);
    st.setPanels({200, 100});
    st.setPanelText(0, "a.trc");
    EXPECT_EQ(st.panelText(0), "a.trc");
    EXPECT_EQ(st.panelText(5), "");
    EXPECT_EQ(st.bounds().top + st.bounds().height, 400);
}

TEST_F(Controls, ImageShowsAPictureOfAnyDepth)
{
    Image img(&form);
    const std::uint8_t bgr[8] = {1, 2, 3, 4, 5, 6, 0, 0}; // 2 x 1, row padded to 8
    img.setPicture({2, 1, 24, 8, bgr, nullptr});
    EXPECT_EQ(img.pictureBgr(), (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6}));
    std::uint8_t palette[256 * 4] = {};
    palette[7 * 4 + 0] = 30; // blue of entry 7
    palette[7 * 4 + 2] = 10; // red
    const std::uint8_t idx[4] = {7, 0, 0, 0};
    img.setPicture({1, 1, 8, 4, idx, palette});
    EXPECT_EQ(img.pictureBgr(), (std::vector<std::uint8_t>{30, 0, 10}));
    const std::uint8_t mono[4] = {0x80, 0, 0, 0};
    img.setPicture({2, 1, 1, 4, mono, nullptr});
    EXPECT_EQ(img.pictureBgr(), (std::vector<std::uint8_t>{255, 255, 255, 0, 0, 0}));
}

TEST_F(Controls, LabelsAndPanelsClickOnRelease)
{
    form.showForm();
    Label l(&form, "Reopen");
    int clicks = 0;
    l.onClick = [&] { ++clicks; };
    int downs = 0;
    l.onMouseDown = [&](MouseButton b, ShiftState, int x, int y) {
        ++downs;
        EXPECT_EQ(b, MouseButton::Left);
        EXPECT_EQ(x, 2);
        EXPECT_EQ(y, 3);
    };
    l.simulateClick(2, 3);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(Controls, TimerTicksThroughTheGuard)
{
    form.name = "TMain";
    Timer t(&form, 2000, false);
    int ticks = 0;
    t.onTimer = [&] {
        ++ticks;
        t.setEnabled(false);
    };
    EXPECT_FALSE(t.enabled());
    t.tick();
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(t.interval(), 2000);
}

} // namespace
