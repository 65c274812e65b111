// An exception from a command or an event handler: the program goes on, the document is put
// back as it was, and one message says so. The program's own QApplication runs the events.

#include <gtest/gtest.h>

#include <QAction>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QKeySequence>
#include <QShortcutEvent>
#include <QTemporaryDir>
#include <QWidget>

#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <thread>

#include "app/command_guard.h"
#include "app/single_instance.h"
#include "document/memory_budget.h"
#include "document/norvia_doc.h"
#include "framework/command_target.h"
#include "language/language_loading.h"
#include "language/language_table.h"

namespace norvia {
namespace {

constexpr int kCommandId = 57600;

/// A command target whose one command runs what the test gives it.
class Target : public CCmdTarget {
public:
    explicit Target(std::function<void()> body)
    {
        // The lambda copies the body, so the handler stays callable after the constructor's
        // parameter is gone. The command id passed to it is ignored.
        addCommand(kCommandId, [body](int) { body(); });
    }
};

/// A widget that runs the command from its key handler, as a view runs typing.
class KeyWidget : public QWidget {
public:
    // The target is held by reference and must outlive the widget.
    explicit KeyWidget(CCmdTarget& target) : target_(target) {}

protected:
    void keyPressEvent(QKeyEvent*) override { routeCommand({&target_}, kCommandId); }

private:
    CCmdTarget& target_;
};

/// How the command is reached: a key press on a widget, or a menu shortcut's action.
void runThroughKey(CCmdTarget& target)
{
    // The widget is never shown. sendEvent delivers the event through the application's notify()
    // before it returns, so a test can check the document right after this call.
    KeyWidget widget(target);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(&widget, &press);
}

void runThroughShortcut(CCmdTarget& target)
{
    QAction action;
    // QAction answers a QShortcutEvent by emitting triggered, so here the command runs inside a
    // signal emission. The connection ends with the local action, so the captured reference does
    // not outlast the call.
    QObject::connect(&action, &QAction::triggered, [&target] { routeCommand({&target}, kCommandId); });
    QShortcutEvent shortcut(QKeySequence(QStringLiteral("Ctrl+K")), 0);
    QApplication::sendEvent(&action, &shortcut);
}

// Each test gets a fresh document and message list, while the application and its guard are shared
// by all tests of the process.
class CommandGuardTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // QApplication keeps references to argc and argv for its whole life, hence the static
        // storage.
        static int argc = 1;
        static char name[] = "app_guard_tests";
        static char* argv[] = {name, nullptr};
        // The platform is chosen while the application object is constructed, so the variable has
        // to be set before that.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // This runs once for CommandGuardTest and again for GuardedFailure, but a process can hold
        // only one application, so an existing one is used again.
        if (!QApplication::instance())
            new NorviaApplication(argc, argv);
        loadStartupLanguage(languageTable(), "");
    }
    void SetUp() override
    {
        // The guard outlives the fixture, so both hooks are set anew for each test and point at
        // its own document and list.
        guard().activeDocument = [this] { return &doc; };
        guard().showFailure = [this](const QString& message) { messages << message; };
        std::string bytes = "abc";
        doc.swapBytes(bytes);
        doc.setReadFormat(ReadFormat::Codepage, 1252);
        doc.rebuildIndex();
        // Position 1 differs both from a reset to 0 and from the 3 that failingConversion sets, so
        // a restored caret can be told from either.
        doc.setCaretAndAnchor(1);
    }
    void TearDown() override
    {
        // The hook captures this fixture, and the guard must not reach its document once the test
        // is over.
        guard().activeDocument = nullptr;
    }
    static CommandGuard& guard() { return static_cast<NorviaApplication*>(qApp)->guard(); }

    /// A command that converts the document to UTF-16 (one undo record), moves the caret,
    /// and then throws `failure`.
    std::function<void()> failingConversion(std::function<void()> failure)
    {
        // The throw comes last, so by then the bytes, read format, undo stack and caret all differ
        // from what expectAsBefore wants.
        return [this, failure] {
            doc.convertBytesTo(ReadFormat::Utf16);
            doc.setCaretAndAnchor(3);
            failure();
        };
    }
    void expectAsBefore() const
    {
        EXPECT_EQ(doc.bytes(), "abc");
        EXPECT_EQ(doc.readFormat(), ReadFormat::Codepage);
        EXPECT_EQ(doc.codePage(), 1252u);
        EXPECT_EQ(doc.charCount(), 3);
        EXPECT_FALSE(doc.IsModified());
        EXPECT_FALSE(doc.undoStack().canUndo());
        EXPECT_EQ(doc.caretChar(), 1);
    }

    CNorviaDoc doc;
    QStringList messages;
};

// The routes and failures are plain function pointers, so the lambdas given for them must capture
// nothing. The name becomes part of the test's name and has to be unique.
struct FailureCase {
    const char* name;
    void (*route)(CCmdTarget& target);
    void (*failure)();
};

class GuardedFailure : public CommandGuardTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(GuardedFailure, LeavesTheDocumentAsItWasAndShowsOneMessage)
{
    // If the exception were not stopped on its way through the event, it would leave the route
    // call and the checks below would not run.
    Target target(failingConversion(GetParam().failure));
    GetParam().route(target);
    expectAsBefore();
    EXPECT_EQ(messages, QStringList{QString::fromStdU16String(languageText("DOC_COMMAND_FAILED"))});
}

// Throwing the int 7 shows that the guard is not limited to types derived from std::exception. A
// bad_alloc thrown by the command itself gets the general message, not the one about memory.
INSTANTIATE_TEST_SUITE_P(
    Cases, GuardedFailure,
    testing::Values(FailureCase{"KeyBadAlloc", runThroughKey, [] { throw std::bad_alloc(); }},
                    FailureCase{"KeyOutOfRange", runThroughKey, [] { throw std::out_of_range("writeBytes"); }},
                    FailureCase{"ShortcutBadAlloc", runThroughShortcut, [] { throw std::bad_alloc(); }},
                    FailureCase{"ShortcutOutOfRange", runThroughShortcut,
                                [] { throw std::out_of_range("writeBytes"); }},
                    FailureCase{"KeyNotAnException", runThroughKey, [] { throw 7; }}),
    [](const auto& info) { return info.param.name; });

TEST_F(CommandGuardTest, AnEditThatWouldNotFitInMemoryChangesNothingAndSaysSo)
{
    // The available memory is set to 65 MiB and the edit inserts 4 MiB. It is refused all the
    // same, so the check is not a plain comparison of these two sizes. The failure passed in
    // throws nothing itself; the exception has to come from changeBytes.
    overrideAvailableMemory((std::size_t(64) << 20) + (std::size_t(1) << 20));
    Target target(failingConversion([this] { doc.changeBytes(0, 0, std::string(std::size_t(4) << 20, 'x')); }));
    runThroughKey(target);
    // Put back before the checks, so that the small figure does not affect later work.
    overrideAvailableMemory(std::nullopt);
    expectAsBefore();
    EXPECT_EQ(messages, QStringList{QString::fromStdU16String(languageText("DOC_COMMAND_NO_MEMORY"))});
}

TEST_F(CommandGuardTest, ACommandThatSucceedsKeepsItsChangesAndShowsNothing)
{
    Target target([this] { doc.convertBytesTo(ReadFormat::Utf16); });
    runThroughShortcut(target);
    // The length 6 is given because the string holds zero bytes and would otherwise end after "a".
    EXPECT_EQ(doc.bytes(), std::string("a\0b\0c\0", 6));
    EXPECT_TRUE(doc.undoStack().canUndo());
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(CommandGuardTest, AFailureWhileTheMessageIsShownAddsNoSecondMessage)
{
    Target target(failingConversion([] { throw std::bad_alloc(); }));
    // The hook runs the same failing command again. If that nested failure called the hook too,
    // the two would go on calling each other without end.
    guard().showFailure = [&](const QString& message) {
        messages << message;
        runThroughKey(target); // the message box's own event loop runs the failing command again
    };
    runThroughKey(target);
    expectAsBefore();
    EXPECT_EQ(messages.size(), 1);
}

TEST_F(CommandGuardTest, AFailureInsideAnotherHandlerPutsBackOnlyItsOwnChange)
{
    // The outer command converts the document and runs an inner one (as a dialog's event
    // loop would); the inner one changes it again and fails, then the outer one fails too.
    Target inner([this] {
        doc.convertBytesTo(ReadFormat::Utf8);
        throw std::out_of_range("inner");
    });
    std::string afterInner;
    Target outer(failingConversion([&] {
        // The inner exception is dealt with inside this call, so it returns normally and the outer
        // command goes on. The bytes are noted here because the outer failure then puts back its
        // own conversion as well.
        runThroughKey(inner);
        afterInner = doc.bytes();
        throw std::bad_alloc();
    }));
    runThroughShortcut(outer);
    EXPECT_EQ(afterInner, std::string("a\0b\0c\0", 6));
    expectAsBefore();
    // The first message is finished before the outer command fails, so the second failure is
    // reported too, unlike one that happens while a message is showing.
    EXPECT_EQ(messages.size(), 2);
}

TEST_F(CommandGuardTest, ALargeDocumentIsPutBackFromTheBytesTheCommandChanged)
{
    std::string large(8 * 1024 * 1024, 'x');
    // These two bytes form one UTF-8 character in the middle of 8388608 bytes, so the document has
    // 8388607 characters.
    large[4 * 1024 * 1024] = '\xC3';
    large[4 * 1024 * 1024 + 1] = '\x80';
    const std::string before = large;
    doc.swapBytes(large);
    doc.setReadFormat(ReadFormat::Utf8, 0);
    doc.rebuildIndex();
    doc.SetModifiedFlag(false);
    Target target([this] {
        doc.insertBytes(2, 100);
        doc.deleteBytes(4 * 1024 * 1024 - 3, 7);
        doc.writeBytes(0, "yz");
        throw std::bad_alloc();
    });
    runThroughKey(target);
    // Compared with == inside EXPECT_TRUE so that a mismatch does not print two strings of 8 MiB.
    EXPECT_TRUE(doc.bytes() == before);
    EXPECT_EQ(doc.charCount(), static_cast<int>(before.size()) - 1);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(messages, QStringList{QString::fromStdU16String(languageText("DOC_COMMAND_FAILED"))});
}

TEST_F(CommandGuardTest, ACommandThatClosesItsDocumentAndFailsLeavesNothingBehind)
{
    auto closing = std::make_unique<CNorviaDoc>();
    // The pointer is read at each call, so the hook returns null once the command has destroyed
    // the document.
    guard().activeDocument = [&closing] { return closing.get(); };
    Target target([&closing] {
        closing->insertBytes(1, 0);
        closing.reset();
        throw std::runtime_error("closed");
    });
    runThroughKey(target);
    EXPECT_EQ(messages.size(), 1);
}

TEST_F(CommandGuardTest, AFailingHandlerWithoutADocumentOnlyShowsTheMessage)
{
    guard().activeDocument = [] { return static_cast<CNorviaDoc*>(nullptr); };
    Target target([] { throw std::runtime_error("no document"); });
    runThroughShortcut(target);
    EXPECT_EQ(messages.size(), 1);
}

TEST_F(CommandGuardTest, AHandedOverNameThatFailsToOpenIsReportedAndTheNamesAfterItOpen)
{
    guard().activeDocument = [] { return static_cast<CNorviaDoc*>(nullptr); };
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    SingleInstance first(runtime.filePath(QStringLiteral("instance")));
    // The first instance must hold the name before the thread starts, or the sender could become
    // the first itself.
    ASSERT_EQ(first.claim(), SingleInstance::Role::First);
    QStringList opened;
    first.onFileName = [&](const QString& name) {
        if (name == QStringLiteral("/tmp/too large"))
            throw std::bad_alloc();
        opened << name;
    };
    bool done = false;
    first.onSecondStartDone = [&] { done = true; };
    // Sending from another thread leaves this one free to process the events that receive the
    // names. If the claim gives another role, the thread returns early, done stays false and the
    // wait below ends after 10 seconds.
    std::thread later([&] {
        SingleInstance second(runtime.filePath(QStringLiteral("instance")));
        if (second.claim() != SingleInstance::Role::Second)
            return;
        for (const char* name : {"/tmp/a", "/tmp/too large", "/tmp/b", "/tmp/c"})
            second.sendFileName(QString::fromUtf8(name));
        second.finish();
    });
    QElapsedTimer clock;
    clock.start();
    while (!done && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    later.join();
    EXPECT_EQ(opened, QStringList({"/tmp/a", "/tmp/b", "/tmp/c"}));
    EXPECT_EQ(messages, QStringList{QString::fromStdU16String(languageText("DOC_COMMAND_FAILED"))});

    // The next start's names open too.
    done = false;
    std::thread next([&] {
        SingleInstance third(runtime.filePath(QStringLiteral("instance")));
        if (third.claim() == SingleInstance::Role::Second && third.sendFileName(QStringLiteral("/tmp/d")))
            third.finish();
    });
    clock.restart();
    while (!done && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    next.join();
    // The list still holds the three names from before, so the new one is the fourth. value(3)
    // gives an empty string, not an invalid access, if it is missing.
    EXPECT_EQ(opened.size(), 4);
    EXPECT_EQ(opened.value(3), QStringLiteral("/tmp/d"));
}

} // namespace
} // namespace norvia
