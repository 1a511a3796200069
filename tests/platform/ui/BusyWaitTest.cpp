// While the program waits for a helper program on the user-interface
// thread, its windows paint under the busy cursor, and no timer's tick runs
// until the wait ends. (The user's input comes from the window system,
// which an offscreen test cannot feed; the running program is tried with
// it.)

#include "platform/sys/LimitedChild.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/Timer.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QWidget>

#include <filesystem>
#include <functional>

using namespace platform;

namespace {

// Runs a function when the toolkit delivers it, as any posted work is.
class Posted : public QObject {
public:
    explicit Posted(std::function<void()> run) : run_(std::move(run)) {}
    bool event(QEvent* e) override
    {
        if (e->type() != QEvent::User)
            return QObject::event(e);
        run_();
        return true;
    }

private:
    std::function<void()> run_;
};

struct MainWindow : Form {
    MainWindow() : Form(FormKind::Normal) { name = "TMain"; }
};

} // namespace

TEST(BusyWait, WindowsPaintWhileAHelperWorksAndTimersWait)
{
    Application& app = *Application::Instance();
    MainWindow* main = nullptr;
    app.createForm(main);
    app.processMessages();
    int paints = 0, ticks = 0;
    main->onPaint = [&] { ++paints; };
    Timer timer(main, 1);
    timer.onTimer = [&] { ++ticks; };
    bool busyCursorShown = false;
    Posted duringTheWait([&] {
        const QCursor* shown = QApplication::overrideCursor();
        busyCursorShown = shown && shown->shape() == Qt::WaitCursor;
    });

    testenv::ScratchFolder folder;
    folder.write("helper", "#!/bin/sh\nexec /bin/sleep 0.5\n");
    std::filesystem::permissions(folder.file("helper"), std::filesystem::perms::owner_all);
    {
        LimitedChild helper;
        ASSERT_TRUE(helper.start(folder.file("helper"), {}, {0, 0, 10000}));
        // What happens to the program while the helper works: a repaint is
        // asked for, work is posted, the timer is due.
        main->invalidate();
        QCoreApplication::postEvent(&duringTheWait, new QEvent(QEvent::User));
        paints = 0;
        helper.endSending();
        char byte = 0;
        EXPECT_FALSE(helper.receive(&byte, 1));
        int code = -1;
        EXPECT_EQ(helper.finish(code), ChildEnd::Exited);
        EXPECT_GT(paints, 0);
        EXPECT_TRUE(busyCursorShown);
        EXPECT_EQ(ticks, 0);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // Once the wait is over the timer ticks.
    for (int i = 0; i < 50 && ticks == 0; ++i)
        app.processMessages();
    EXPECT_GT(ticks, 0);
    timer.setEnabled(false);
    app.destroyForms();
}
