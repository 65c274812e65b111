// The commands the main frame handles itself: file and window commands, panes, skin, font,
// zoom and line numbers, preferences, help addresses and dropped files.

#include <QApplication>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontDatabase>
#include <QFontDialog>
#include <QMimeData>
#include <QStatusBar>
#include <QStyle>
#include <QStyleFactory>
#include <QUrl>

#include <cstdlib>

#include "frame/command_bars.h"
#include "frame/customize_dlg.h"
#include "frame/document_window_factory.h"
#include "frame/editor_zoom.h"
#include "frame/frame_colours.h"
#include "frame/main_frame.h"
#include "frame/path_names.h"
#include "frame/preferences_dlg.h"
#include "frame/tab_workspace.h"
#include "language/language_table.h"

namespace norvia {

namespace {

// Registers the commands the frame handles itself and holds the code behind them. Handlers ask for
// the active document or window when they run, and update handlers read the same state to enable
// or check the items. Choices live in settings_, and the handlers pass them on to the window
// factory or to the application's style and palette. The zoom, the chosen font and the font the
// factory shows depend on each other, so zooming and Format > Font have to keep all three in step.
constexpr int kPaneWidth = 385;

QString text(const std::u16string& s) { return QString::fromStdU16String(s); }

/// `font` named by the style of its family that draws it (weight and slant), so that the font
/// dialog selects that style rather than the first one of its list.
QFont withStyleName(QFont font)
{
    // A font whose style name the family already lists comes back unchanged. Otherwise the first
    // listed style with the same weight and slant gives its name, and with no match the font also
    // stays as it was.
    const QStringList styles = QFontDatabase::styles(font.family());
    if (styles.contains(font.styleName()))
        return font;
    for (const QString& style : styles) {
        // QFontDatabase::italic() is false for an oblique style; the font's own flag is not.
        const QFont candidate = QFontDatabase::font(font.family(), style, font.pointSize());
        if (candidate.weight() == font.weight() && candidate.italic() == font.italic()) {
            font.setStyleName(style);
            break;
        }
    }
    return font;
}

} // namespace

void CMainFrame::addCommands()
{
    // The close and save handlers pass activeDocument() on without a null check. They rely on this
    // update handler, because executeCommand runs a command only when it is enabled.
    const auto needsDocument = [this](CCmdUI& ui) { ui.Enable(activeDocument() != nullptr); };

    addCommand(
        ID_FILE_CLOSE, [this](int) { closeDocument(activeDocument()); }, needsDocument);
    addCommand(
        ID_FILE_SAVE, [this](int) { saveDocument(activeDocument()); }, needsDocument);
    addCommand(
        ID_FILE_SAVEAS, [this](int) { saveDocumentAs(activeDocument()); }, needsDocument);
    addCommand(
        ID_FILE_RELOAD, [this](int) { reloadDocument(activeDocument()); },
        [this](CCmdUI& ui) {
            const CNorviaDoc* doc = activeDocument();
            // Reading again needs a path, which an untitled document lacks, and a document whose
            // whole file has been read in, not just its first screen.
            ui.Enable(doc && !doc->GetPathName().empty() && !doc->holdsFirstScreenOnly());
        });
    addCommand(ID_FILE_EXIT, [this](int) { close(); });

    addCommand(ID_EDIT_PREFERENCES, [this](int) { onPreferences(); });

    addCommand(ID_VIEW_CHARINFO, [this](int) { showPane(ID_PANE_CHARINFO); });
    addCommand(ID_VIEW_INSPECTOR, [this](int) { showPane(ID_PANE_INSPECTOR); });
    addCommand(ID_VIEW_BOOKMARKS, [this](int) { showPane(ID_PANE_BOOKMARKS); });
    addCommand(
        ID_VIEW_USESKIN,
        [this](int) {
            // Flipped before applySkin(), which reads the setting to choose the style.
            settings_.useSkin = !settings_.useSkin;
            applySkin();
        },
        [this](CCmdUI& ui) { ui.SetCheck(settings_.useSkin); });
    // The Toolbars submenu's own command does nothing.
    addCommand(ID_VIEW_TOOLBARS, [](int) {});
    addCommand(XTP_ID_CUSTOMIZE, [this](int) {
        CCustomizeDlg dialog(*bars_, this);
        if (runDialog)
            runDialog(dialog);
    });
    // isHidden() tells whether the bar itself was hidden. isVisible() would also be false while
    // the frame is not shown, and the toggle and check mark would then be wrong.
    addCommand(
        ID_VIEW_STATUSBAR, [this](int) { statusBar()->setVisible(statusBar()->isHidden()); },
        [this](CCmdUI& ui) { ui.SetCheck(!statusBar()->isHidden()); });
    addCommand(ID_FORMAT_FONT, [this](int) { onFormatFont(); });

    addCommand(ID_HELP_HELP, [this](int) { showPane(ID_PANE_HELP); });
    addCommand(ID_HELP_HOMEPAGE, [this](int) {
        if (openUrl)
            openUrl(text(languageText("URL_HOME")));
    });
    addCommand(ID_HELP_FORUMS, [this](int) {
        if (openUrl)
            openUrl(text(languageText("URL_FORUMS")));
    });
}

void CMainFrame::addViewCommands()
{
    // The zoom items try a step without applying it and are disabled when it would leave the zoom
    // where it is.
    addCommand(
        ID_VIEW_ZOOMIN, [this](int) { zoomBy(1); },
        [this](CCmdUI& ui) { ui.Enable(EditorZoom::stepped(chosenEditorFont(), settings_.zoom, true) != settings_.zoom); });
    addCommand(
        ID_VIEW_ZOOMOUT, [this](int) { zoomBy(-1); },
        [this](CCmdUI& ui) { ui.Enable(EditorZoom::stepped(chosenEditorFont(), settings_.zoom, false) != settings_.zoom); });
    addCommand(
        ID_VIEW_ZOOMRESET, [this](int) { setZoom(0); }, [this](CCmdUI& ui) { ui.Enable(settings_.zoom != 0); });
    addCommand(
        ID_VIEW_LINENUMBERS,
        [this](int) {
            settings_.lineNumbers = !settings_.lineNumbers;
            factory_.setLineNumbers(settings_.lineNumbers);
        },
        [this](CCmdUI& ui) { ui.SetCheck(settings_.lineNumbers); });
}

QFont CMainFrame::chosenEditorFont() const { return settings_.zoom == 0 ? factory_.editorFont() : chosenFont_; }

void CMainFrame::zoomBy(int steps)
{
    // Every step starts from the unzoomed font, and the views change once at the end: zoomBy(-3)
    // steps down three times, then calls setZoom() once.
    const QFont chosen = chosenEditorFont();
    int zoom = settings_.zoom;
    for (int step = 0; step < std::abs(steps); ++step)
        zoom = EditorZoom::stepped(chosen, zoom, steps > 0);
    setZoom(zoom);
}

void CMainFrame::setZoom(int zoom)
{
    // Must be read before settings_.zoom changes. Going from 0 to 1, this is the factory's font,
    // which is kept in chosenFont_ before the factory gets the zoomed one; read later, it would be
    // whatever chosenFont_ held from an earlier zoom.
    const QFont chosen = chosenEditorFont();
    zoom = EditorZoom::held(chosen, zoom);
    // Compared after holding to the bounds, so a request past a bound already reached changes
    // nothing.
    if (zoom == settings_.zoom)
        return;
    chosenFont_ = chosen;
    settings_.zoom = zoom;
    factory_.setEditorFont(EditorZoom::zoomedFont(chosen, zoom));
    updateCommandUI();
}

void CMainFrame::addWindowCommands()
{
    const auto needsWindow = [this](CCmdUI& ui) { ui.Enable(activeDocumentWindow() != nullptr); };
    addCommand(
        ID_WINDOW_NEW,
        [this](int) {
            if (OpenDocument* entry = entryOf(activeDocument()))
                addDocumentWindow(*entry);
        },
        needsWindow);
    addCommand(
        ID_WINDOW_CASCADE, [this](int) { workspace_->cascade(); }, needsWindow);
    // The Qt orientation is the opposite of the word in the command's name, here and for
    // ID_WINDOW_TILEVERT.
    addCommand(
        ID_WINDOW_TILEHORZ, [this](int) { workspace_->tile(Qt::Vertical); }, needsWindow);
    addCommand(
        ID_WINDOW_TILEVERT, [this](int) { workspace_->tile(Qt::Horizontal); }, needsWindow);
    addCommandRange(
        ID_NEXT_PANE, ID_PREV_PANE,
        [this](int id) {
            if (QWidget* window = activeDocumentWindow())
                factory_.activateNextPane(window, id == ID_PREV_PANE);
        },
        needsWindow);
}

void CMainFrame::onPreferences()
{
    // Taken before the dialog, which works on settings_ itself, so that a changed scheme can be
    // noticed afterwards.
    const ColourScheme before = colourScheme();
    CPreferencesDlg dialog(settings_, this);
    dialog.OnInitDialog();
    if (runDialog)
        runDialog(dialog);
    factory_.setDefaultEditFormat(settings_.defaultEditFormat);
    if (colourScheme() != before) {
        factory_.setColourScheme(colourScheme());
        if (settings_.useSkin)
            applySkin();
    }
}

// Worked out from the saved desktop palette, not the application's current one, which the skin may
// have replaced.
ColourScheme CMainFrame::colourScheme() const { return colourSchemeOf(settings_.colours, desktopPalette); }

void CMainFrame::onFormatFont()
{
    // This is the font on screen, zoom included, so the dialog opens at the size the user sees.
    const QFont current = withStyleName(factory_.editorFont());
    QFontDialog dialog(this);
    dialog.setWindowTitle(text(languageShortText("FORMAT_FONT")));
    // The option first: setting it fills the lists again and selects their first entries.
    dialog.setOption(QFontDialog::MonospacedFonts);
    dialog.setCurrentFont(current);
    if (!runDialog || !runDialog(dialog))
        return;
    const QFont chosen = dialog.selectedFont();
    // Confirming the same font keeps the zoom. With a 10 point font shown at 12, accepting 12
    // changes nothing, while picking 14 makes 14 the new unzoomed size.
    if (chosen.family() == current.family() && chosen.styleName() == current.styleName() &&
        chosen.pointSizeF() == current.pointSizeF())
        return;
    // The font chosen is the font shown: it takes the place of the zoom too.
    factory_.setEditorFont(chosen);
    settings_.font = chosen.toString();
    settings_.zoom = 0;
    update();
    updateCommandUI();
}

void CMainFrame::applySkin()
{
    if (settings_.useSkin) {
        // The style is set before the palette because skinPalette() is given the application's
        // current style.
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QApplication::setPalette(skinPalette(*QApplication::style(), colourScheme()));
    } else {
        QApplication::setStyle(QStyleFactory::create(platformStyle_));
        QApplication::setPalette(desktopPalette);
    }
}

void CMainFrame::showPane(int paneId)
{
    struct PaneKind {
        int id;
        QDockWidget* CMainFrame::*pane;
        const char* caption;
        const char* tip; ///< null: none
    };
    static constexpr PaneKind kPanes[] = {
        {ID_PANE_HELP, &CMainFrame::helpPane_, "CAPTION_HELP", nullptr},
        {ID_PANE_CHARINFO, &CMainFrame::charInfoPane_, "CAPTION_CHARINFO", "CAPTION_CHARINFO_LONG"},
        {ID_PANE_INSPECTOR, &CMainFrame::inspectorPane_, "CAPTION_INSPECTOR", "CAPTION_INSPECTOR_LONG"},
        {ID_PANE_BOOKMARKS, &CMainFrame::bookmarksPane_, "CAPTION_BOOKMARKS", "CAPTION_BOOKMARKS_LONG"},
    };
    const auto* kind = std::find_if(std::begin(kPanes), std::end(kPanes), [paneId](const PaneKind& k) { return k.id == paneId; });
    // An unknown id falls back to the character information row, so that row has to stay at index
    // 1.
    if (kind == std::end(kPanes))
        kind = &kPanes[1];
    // A reference to the frame's own member: assigning the new dock below is what makes the next
    // call find it.
    QDockWidget*& pane = this->*(kind->pane);
    if (pane) {
        pane->show();
        pane->raise();
        pane->setFocus();
        return;
    }
    const bool help = paneId == ID_PANE_HELP;
    pane = new QDockWidget(text(languageText(kind->caption)), this);
    // Qt matches saved dock positions by object name, so it must be set before restoreDockWidget()
    // and stay the same between runs.
    pane->setObjectName(QStringLiteral("pane%1").arg(paneId));
    if (kind->tip)
        pane->setToolTip(text(languageText(kind->tip)));
    QWidget* content = paneContentFactory ? paneContentFactory(paneId, pane) : nullptr;
    pane->setWidget(content ? content : new QWidget(pane));
    // The panes share one place as tabs: the data inspector and the bookmarks beside the
    // character information.
    const bool besideCharInfo = paneId == ID_PANE_INSPECTOR || paneId == ID_PANE_BOOKMARKS;
    QDockWidget* other = nullptr;
    // The first visible pane in this order wins. Opening the bookmarks with help and character
    // information both showing picks character information. The new pane is already stored in its
    // member, hence the test against itself.
    for (QDockWidget* shown :
         {besideCharInfo ? charInfoPane_ : nullptr, help ? charInfoPane_ : helpPane_, inspectorPane_, bookmarksPane_})
        if (!other && shown && shown != pane && !shown->isHidden())
            other = shown;
    // A position restored from a saved layout is kept. Only otherwise is the pane docked on the
    // right, and the default width is set only when it joins no other pane.
    if (!restoreDockWidget(pane)) {
        addDockWidget(Qt::RightDockWidgetArea, pane);
        if (other)
            tabifyDockWidget(other, pane);
        else
            resizeDocks({pane}, {kPaneWidth}, Qt::Horizontal);
    }
    pane->show();
    pane->raise();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    // No drop while a modal dialog is open.
    if (event->mimeData()->hasUrls() && !QApplication::activeModalWidget())
        event->acceptProposedAction();
    else
        event->ignore();
}

void CMainFrame::dropEvent(QDropEvent* event)
{
    // Checked again because a dialog may have opened since the drag entered.
    if (QApplication::activeModalWidget()) {
        event->ignore();
        return;
    }
    int named = 0;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (!url.isLocalFile())
            continue;
        // Counts local files whether or not they open. Two files and a web link give 2 and the
        // drop is accepted; a web link alone gives 0 and it is ignored.
        ++named;
        openDocumentFile(pathFromLocalFileUrl(url));
    }
    if (named > 0)
        event->acceptProposedAction();
    else
        event->ignore();
}

} // namespace norvia
