// The colour scheme of the running editor: read at start, and changed for every open view
// when Preferences closes with OK.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QSettings>

#include "app_fixture.h"
#include "frame/main_frame.h"
#include "frame/preferences_dlg.h"
#include "frame/tab_workspace.h"
#include "view/child_frame.h"
#include "view/norvia_view.h"
#include "view/view_colours.h"

namespace norvia {
namespace {

// Checks the scheme by the pixels the views really paint, not by the stored setting. The test
// opens a text and a binary file, picks the dark scheme through the Preferences command, and then
// starts a second application on the same settings folder to see that the choice was kept.
class AppColours : public testing_support::AppFixture {
protected:
    QString writeFile(const QString& name, const QByteArray& bytes) const
    {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }
    /// The colour of a pixel of the view's client far from its text.
    static QColor backgroundOf(CNorviaView& view)
    {
        view.resize(400, 300);
        // Grabbing renders the viewport into an image, and the fixed size keeps this point near
        // the lower right corner, which the few bytes of the test files do not reach.
        return view.viewport()->grab().toImage().pixelColor(390, 290);
    }
};

TEST_F(AppColours, PreferencesRepaintEveryOpenViewAndTheStoredChoiceComesBack)
{
    const QString a = writeFile("a.txt", "abc");
    // The length is given because the data starts with a zero byte, at which a plain C string
    // would end.
    const QString b = writeFile("b.bin", QByteArray("\x00\x01\x02", 3));
    ASSERT_TRUE(app->InitInstance({a, b}));
    CMainFrame& frame = *app->mainFrame();
    std::vector<CNorviaView*> views;
    for (QWidget* window : frame.workspace().windows())
        views.push_back(qobject_cast<CChildFrame*>(window)->pane(0));
    ASSERT_EQ(views.size(), 2u);
    const ViewColours& standard = viewColours(ColourScheme::Standard);
    const ViewColours& dark = viewColours(ColourScheme::Dark);
    for (CNorviaView* view : views) {
        const QColor shown = backgroundOf(*view);
        // Either background will do, since which view is active is not fixed here.
        EXPECT_TRUE(shown == standard.background || shown == standard.backgroundInactive);
    }

    // Stands in for showing the dialog: it picks the scheme and accepts at once, so the command
    // returns without waiting for a user.
    frame.runDialog = [](QDialog& dialog) {
        auto& preferences = dynamic_cast<CPreferencesDlg&>(dialog);
        preferences.coloursBox()->setCurrentIndex(static_cast<int>(ColourChoice::Dark));
        preferences.accept();
        return true;
    };
    frame.executeCommand(ID_EDIT_PREFERENCES);
    for (CNorviaView* view : views) {
        const QColor shown = backgroundOf(*view);
        EXPECT_TRUE(shown == dark.background || shown == dark.backgroundInactive) << shown.name().toStdString();
    }
    // Has to come before the reset, which destroys the frame that writes the settings.
    frame.writeSettings();
    app.reset();

    app = std::make_unique<CNorviaApp>();
    ASSERT_TRUE(app->InitInstance({a}));
    CMainFrame& again = *app->mainFrame();
    ASSERT_EQ(again.workspace().windows().size(), 1);
    const QColor shown = backgroundOf(*qobject_cast<CChildFrame*>(again.workspace().windows().front())->pane(0));
    EXPECT_TRUE(shown == dark.background || shown == dark.backgroundInactive) << shown.name().toStdString();
}

} // namespace
} // namespace norvia
