/*
 * Builds a three-page dialog that edits the toolbar items, the shortcuts and the display options
 * held by a CommandBars object. The bars are the only store. Handlers read the present list from
 * them, change a copy, hand it back and then refill the list widget, so widget rows line up with
 * bar indexes. Category boxes drive the command lists through their signals, and list entries
 * carry the command's name and id as item data for the handlers to use. The constructor relies on
 * an order: pages and connections first, then translation, then the category entries, whose
 * arrival fills the command lists.
 */
#include "frame/customize_dlg.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "frame/command_bars.h"
#include "frame/command_table.h"
#include "language/language_table.h"
#include "language/qt/translate_window.h"

namespace norvia {

namespace {

// Stands for a separator in the name list exchanged with CommandBars. It takes the place of a
// command name, so itemCaption must test for it before looking names up.
const QString kSeparator = QStringLiteral("|");
// Holds the command name or submenu key, which is what goes into the toolbar's item list. The
// visible caption is translated and cannot serve as a key.
constexpr int kNameRole = Qt::UserRole;
// Holds the numeric command id that the keyboard page works with. Submenu entries carry 0, which
// chosenKeyCommand also returns for "nothing chosen". Entries of the toolbar item list do not set
// this role.
constexpr int kIdRole = Qt::UserRole + 1;

QString text(const std::u16string& s) { return QString::fromStdU16String(s); }

/// The categories in the order of the menus.
const char* const kCategories[] = {"CAT_FILE", "CAT_EDIT", "CAT_VIEW", "CAT_FORMAT",
                                   "CAT_WINDOW", "CAT_HELP", "CAT_CHARINFO", "CAT_MENUS"};

// Makes a button whose caption is still a language key, so it has to exist before the constructor
// calls translateWindow.
QPushButton* button(const char* key, QWidget* parent)
{
    auto* b = new QPushButton(QString::fromLatin1(key), parent);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then press
    // Add or Remove. With this off, Close stays the default button.
    b->setAutoDefault(false);
    return b;
}

/// A label whose mnemonic moves the focus to `field`.
QLabel* label(const char* key, QWidget* field, QWidget* parent)
{
    auto* l = new QLabel(QString::fromLatin1(key), parent);
    l->setBuddy(field);
    return l;
}

/// The caption of a toolbar item: a command's plain caption, the separator, a submenu.
QString itemCaption(const QString& name)
{
    // The separator comes first because it is neither a command name nor a language key.
    if (name == kSeparator)
        return text(languageText("DLGCUSTOMIZE_SEPARATORITEM"));
    if (const CommandInfo* info = findCommandByName(name.toStdString()))
        return QString::fromStdString(plainText(info->key));
    // What is left is a submenu, whose stored name is itself the language key of its caption. A
    // name that matches no command takes this path too.
    return QString::fromStdString(plainText(name.toStdString()));
}

} // namespace

// Keeps a reference to `bars`, which must outlive the dialog. Edits reach the bars as they are
// made, so there is no cancel path and Close merely accepts.
CCustomizeDlg::CCustomizeDlg(CommandBars& bars, QWidget* parent) : QDialog(parent), bars_(bars)
{
    setWindowTitle(QStringLiteral("DLGCUSTOMIZE"));
    auto* pages = new QTabWidget(this);
    // The page builders create the widgets behind the member pointers and connect their signals.
    // Everything below that uses toolbarCategories_, keyCategories_ or toolbarItems_ depends on
    // these three calls having run.
    pages->addTab(makeToolbarPage(), QStringLiteral("DLGCUSTOMIZE_TOOLBARS"));
    pages->addTab(makeKeyboardPage(), QStringLiteral("DLGCUSTOMIZE_KEYBOARD"));
    pages->addTab(makeOptionsPage(), QStringLiteral("DLGCUSTOMIZE_OPTIONS"));
    auto* close = button("DLGCUSTOMIZE_CLOSE", this);
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    layout->addWidget(close, 0, Qt::AlignRight);

    translateWindow(this);
    // The tab captions still hold their language keys at this point, so each is looked up here and
    // replaced by its text.
    for (int i = 0; i < pages->count(); ++i)
        pages->setTabText(i, text(languageText(pages->tabText(i).toStdString())));
    // Adding the first entry to an empty combo box makes it current and emits currentIndexChanged.
    // As the handlers are already connected, this also fills both command lists with the first
    // category, CAT_FILE.
    fillCategories(toolbarCategories_);
    fillCategories(keyCategories_);
    showToolbarItems();
    resize(560, 420);
    // The default way to ask, with No preselected so that a stray Enter leaves the key where it
    // is. Assigning another function to the member replaces the message box.
    askMoveKey = [this](const QString& question) {
        return QMessageBox::question(this, windowTitle(), question, QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::No) == QMessageBox::Yes;
    };
}

// Shows the translated category name and keeps the key as item data. fillCommands and
// selectKeyCommand compare that key with CommandInfo::category, so they work the same in every
// language.
void CCustomizeDlg::fillCategories(QComboBox* box)
{
    for (const char* key : kCategories)
        box->addItem(text(languageText(key)), QString::fromLatin1(key));
}

// Refills `list` with the entries of one category. The toolbar page passes true for
// `withSubmenus`; the keyboard page passes false, because a submenu has no command id to tie a
// shortcut to. An unknown or empty key that matches no category leaves the list empty.
void CCustomizeDlg::fillCommands(QListWidget* list, const QString& categoryKey, bool withSubmenus)
{
    // Clearing also drops the current row. On the keyboard page no command is then chosen until
    // the user picks one from the new category.
    list->clear();
    if (categoryKey == QLatin1String(kMenusCategory)) {
        // The list has already been cleared, so on the keyboard page the menus category shows as
        // empty.
        if (!withSubmenus)
            return;
        // The submenus the toolbar can show as drop-down buttons.
        for (const BarItem& item : standardToolBarLayout().items) {
            if (item.kind != BarItem::Submenu)
                continue;
            auto* entry = new QListWidgetItem(itemCaption(QString::fromLatin1(item.key)), list);
            entry->setData(kNameRole, QString::fromLatin1(item.key));
            // Zero marks an entry without a command, the value the keyboard functions treat as
            // none.
            entry->setData(kIdRole, 0);
        }
        return;
    }
    // Entries keep the order of the command table, and a command appears only under the category
    // whose key equals its own.
    for (const CommandInfo& info : commandTable()) {
        if (categoryKey != QLatin1String(info.category))
            continue;
        auto* entry = new QListWidgetItem(QString::fromStdString(plainText(info.key)), list);
        entry->setData(kNameRole, QString::fromLatin1(info.name));
        entry->setData(kIdRole, info.id);
    }
}

// ---- toolbar page ----

QWidget* CCustomizeDlg::makeToolbarPage()
{
    auto* page = new QWidget;
    toolbars_ = new QListWidget(page);
    QToolBar* standard = bars_.standardToolBar();
    auto* entry = new QListWidgetItem(standard->windowTitle(), toolbars_);
    entry->setFlags(entry->flags() | Qt::ItemIsUserCheckable);
    // isHidden tells whether the bar itself was hidden. isVisible would also be false while the
    // bar's window is not on screen, and the box would then start unchecked for a bar that is
    // switched on.
    entry->setCheckState(standard->isHidden() ? Qt::Unchecked : Qt::Checked);
    // Connected after the check state is set, because setCheckState emits itemChanged and would
    // otherwise change the toolbar's visibility while the page is being built. The lambda holds a
    // plain pointer, so the toolbar has to live as long as the dialog.
    connect(toolbars_, &QListWidget::itemChanged, this, [standard](QListWidgetItem* item) {
        standard->setVisible(item->checkState() == Qt::Checked);
    });

    toolbarCategories_ = new QComboBox(page);
    toolbarCommands_ = new QListWidget(page);
    toolbarItems_ = new QListWidget(page);
    connect(toolbarCategories_, &QComboBox::currentIndexChanged, this,
            [this] { fillCommands(toolbarCommands_, toolbarCategories_->currentData().toString(), true); });

    auto* add = button("DLGCUSTOMIZE_ADD", page);
    auto* separator = button("DLGCUSTOMIZE_ADDSEPARATOR", page);
    auto* remove = button("DLGCUSTOMIZE_REMOVE", page);
    auto* up = button("DLGCUSTOMIZE_UP", page);
    auto* down = button("DLGCUSTOMIZE_DOWN", page);
    auto* reset = button("DLGCUSTOMIZE_RESET", page);
    connect(add, &QPushButton::clicked, this, &CCustomizeDlg::addToToolbar);
    connect(separator, &QPushButton::clicked, this, &CCustomizeDlg::addSeparatorToToolbar);
    connect(remove, &QPushButton::clicked, this, &CCustomizeDlg::removeFromToolbar);
    connect(up, &QPushButton::clicked, this, [this] { moveToolbarItem(-1); });
    connect(down, &QPushButton::clicked, this, [this] { moveToolbarItem(1); });
    connect(reset, &QPushButton::clicked, this, &CCustomizeDlg::resetToolbar);

    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {add, separator, remove, up, down, reset})
        buttons->addWidget(b);
    buttons->addStretch();

    auto* grid = new QGridLayout(page);
    grid->addWidget(label("DLGCUSTOMIZE_TOOLBARLIST", toolbars_, page), 0, 0);
    grid->addWidget(toolbars_, 1, 0, 3, 1);
    grid->addWidget(label("DLGCUSTOMIZE_CATEGORIES", toolbarCategories_, page), 0, 1);
    grid->addWidget(toolbarCategories_, 1, 1);
    grid->addWidget(label("DLGCUSTOMIZE_COMMANDLIST", toolbarCommands_, page), 2, 1);
    grid->addWidget(toolbarCommands_, 3, 1);
    grid->addLayout(buttons, 3, 2);
    grid->addWidget(label("DLGCUSTOMIZE_TOOLBARITEMS", toolbarItems_, page), 0, 3);
    grid->addWidget(toolbarItems_, 1, 3, 3, 1);
    return page;
}

// Rebuilds the list from the bars, so it shows what they hold now and not what a handler meant to
// store. Handlers call it after each setToolBarItems.
void CCustomizeDlg::showToolbarItems()
{
    // Read before clear(), which resets the current row to -1.
    const int row = toolbarItems_->currentRow();
    toolbarItems_->clear();
    for (const QString& name : bars_.toolBarItems()) {
        auto* entry = new QListWidgetItem(itemCaption(name), toolbarItems_);
        entry->setData(kNameRole, name);
    }
    // Keeps the same row number where it still exists. After removing row 4 of five items, four
    // are left and min(4, 3) chooses row 3, the new last one. With no earlier choice or an empty
    // list the result is -1, meaning no row.
    toolbarItems_->setCurrentRow(std::min(row, toolbarItems_->count() - 1));
}

void CCustomizeDlg::addToToolbar()
{
    const QListWidgetItem* command = toolbarCommands_->currentItem();
    if (!command)
        return;
    QStringList items = bars_.toolBarItems();
    // With row 2 chosen the new item goes to index 3; with nothing chosen (-1) it goes to
    // items.size(), the end. Both are valid positions for insert.
    const int at = toolbarItems_->currentRow() < 0 ? int(items.size()) : toolbarItems_->currentRow() + 1;
    items.insert(at, command->data(kNameRole).toString());
    bars_.setToolBarItems(items);
    showToolbarItems();
    // Chooses the new item, so a further Add lands behind it and several commands in a row keep
    // the order in which they were added.
    toolbarItems_->setCurrentRow(at);
}

void CCustomizeDlg::addSeparatorToToolbar()
{
    QStringList items = bars_.toolBarItems();
    const int at = toolbarItems_->currentRow() < 0 ? int(items.size()) : toolbarItems_->currentRow() + 1;
    items.insert(at, kSeparator);
    bars_.setToolBarItems(items);
    showToolbarItems();
    toolbarItems_->setCurrentRow(at);
}

// Does nothing without a chosen row. The next item moves up into the removed one's row and becomes
// the chosen one, so repeated clicks remove a run of items.
void CCustomizeDlg::removeFromToolbar()
{
    const int row = toolbarItems_->currentRow();
    QStringList items = bars_.toolBarItems();
    // `row` comes from the widget and the list from the bars, so the upper bound is checked as
    // well before removeAt, which needs a valid index.
    if (row < 0 || row >= items.size())
        return;
    items.removeAt(row);
    bars_.setToolBarItems(items);
    showToolbarItems();
}

void CCustomizeDlg::moveToolbarItem(int step)
{
    const int row = toolbarItems_->currentRow();
    QStringList items = bars_.toolBarItems();
    const int target = row + step;
    // Stops at both ends instead of wrapping round: row 0 with step -1 gives target -1, and the
    // last of five rows with step +1 gives target 5.
    if (row < 0 || target < 0 || target >= items.size())
        return;
    items.swapItemsAt(row, target);
    bars_.setToolBarItems(items);
    showToolbarItems();
    // The refill kept the old row number, which now shows the neighbour. Choosing `target` lets
    // the user move the same item again.
    toolbarItems_->setCurrentRow(target);
}

// Replaces the whole item list by the default one without asking. The chosen row number is kept as
// far as the default list is long enough.
void CCustomizeDlg::resetToolbar()
{
    bars_.setToolBarItems(CommandBars::defaultToolBarItems());
    showToolbarItems();
}

// ---- keyboard page ----

QWidget* CCustomizeDlg::makeKeyboardPage()
{
    auto* page = new QWidget;
    keyCategories_ = new QComboBox(page);
    keyCommands_ = new QListWidget(page);
    currentKeys_ = new QListWidget(page);
    newKey_ = new QKeySequenceEdit(page);
    assignedTo_ = new QLabel(page);
    auto* assign = button("DLGCUSTOMIZE_ASSIGN", page);
    auto* remove = button("DLGCUSTOMIZE_REMOVE", page);
    auto* resetAll = button("DLGCUSTOMIZE_RESETALL", page);
    connect(keyCategories_, &QComboBox::currentIndexChanged, this,
            [this] { fillCommands(keyCommands_, keyCategories_->currentData().toString(), false); });
    // Every change of the current command, including its loss when the category changes, refreshes
    // the list of its keys.
    connect(keyCommands_, &QListWidget::currentRowChanged, this, &CCustomizeDlg::showCurrentKeys);
    connect(newKey_, &QKeySequenceEdit::keySequenceChanged, this, &CCustomizeDlg::showAssignment);
    connect(assign, &QPushButton::clicked, this, &CCustomizeDlg::assignKey);
    connect(remove, &QPushButton::clicked, this, &CCustomizeDlg::removeKey);
    connect(resetAll, &QPushButton::clicked, this, &CCustomizeDlg::resetAllKeys);

    auto* grid = new QGridLayout(page);
    grid->addWidget(label("DLGCUSTOMIZE_CATEGORIES", keyCategories_, page), 0, 0);
    grid->addWidget(keyCategories_, 1, 0);
    grid->addWidget(label("DLGCUSTOMIZE_COMMANDLIST", keyCommands_, page), 2, 0);
    grid->addWidget(keyCommands_, 3, 0, 5, 1);
    grid->addWidget(label("DLGCUSTOMIZE_CURRENTKEYS", currentKeys_, page), 0, 1);
    grid->addWidget(currentKeys_, 1, 1, 3, 1);
    grid->addWidget(remove, 1, 2);
    grid->addWidget(label("DLGCUSTOMIZE_NEWKEY", newKey_, page), 4, 1);
    grid->addWidget(newKey_, 5, 1);
    grid->addWidget(assign, 5, 2);
    grid->addWidget(assignedTo_, 6, 1);
    grid->addWidget(resetAll, 7, 2);
    return page;
}

// Returns 0 when no row is current. Callers treat 0 as "no command", so no real command may have
// that id.
int CCustomizeDlg::chosenKeyCommand() const
{
    const QListWidgetItem* item = keyCommands_->currentItem();
    return item ? item->data(kIdRole).toInt() : 0;
}

bool CCustomizeDlg::selectKeyCommand(int id)
{
    const CommandInfo* info = findCommand(id);
    if (!info)
        return false;
    // The combo box emits its signal within this call, so keyCommands_ already holds the command's
    // category when the loop below searches it. If that category was already current there is no
    // signal, but the list is then filled from before.
    keyCategories_->setCurrentIndex(keyCategories_->findData(QString::fromLatin1(info->category)));
    for (int row = 0; row < keyCommands_->count(); ++row) {
        if (keyCommands_->item(row)->data(kIdRole).toInt() == id) {
            keyCommands_->setCurrentRow(row);
            return true;
        }
    }
    // Reached when the command's category is not offered in the box, or its list has no entry with
    // this id. The category may have changed by then.
    return false;
}

// Lists the keys in the order the bars return them. removeKey relies on that, since it uses the
// row as an index into the same list.
void CCustomizeDlg::showCurrentKeys()
{
    currentKeys_->clear();
    for (const QKeySequence& keys : bars_.shortcuts(chosenKeyCommand()))
        currentKeys_->addItem(keys.toString(QKeySequence::NativeText));
}

// Runs on each change of the typed key and names the command that has it, before anything is
// assigned. An owner of 0, or one not in the command table, empties the label.
void CCustomizeDlg::showAssignment()
{
    const int owner = bars_.commandOfShortcut(newKey_->keySequence());
    const CommandInfo* info = owner ? findCommand(owner) : nullptr;
    assignedTo_->setText(info ? text(languageText("DLGCUSTOMIZE_ASSIGNEDTO")) + QLatin1Char(' ') +
                                    QString::fromStdString(plainText(info->key))
                              : QString());
}

void CCustomizeDlg::assignKey()
{
    const int id = chosenKeyCommand();
    const QKeySequence keys = newKey_->keySequence();
    if (!id || keys.isEmpty())
        return;
    // One key, one command: the key leaves the command that had it, when the user says so.
    if (const int owner = bars_.commandOfShortcut(keys); owner && owner != id) {
        const CommandInfo* ownerInfo = findCommand(owner);
        const CommandInfo* info = findCommand(id);
        // All three values go into one arg() call, which replaces the placeholders in a single
        // pass. In chained calls, a percent sign followed by a digit inside a key name or caption
        // could be taken for a placeholder.
        const QString question = text(languageText("DLGCUSTOMIZE_KEYTAKEN"))
                                     .arg(keys.toString(QKeySequence::NativeText),
                                          ownerInfo ? QString::fromStdString(plainText(ownerInfo->key)) : QString(),
                                          info ? QString::fromStdString(plainText(info->key)) : QString());
        // An unset askMoveKey counts as a no. Nothing has been changed yet, and the typed key
        // stays in its field.
        if (!askMoveKey || !askMoveKey(question))
            return;
        // The owner loses the key before the new command gets it, so the two never hold it
        // together. If Ctrl+K moves from command 10 to command 20, the list of 10 is stored
        // without it first and then the list of 20 with it.
        QList<QKeySequence> ownerKeys = bars_.shortcuts(owner);
        ownerKeys.removeAll(keys);
        bars_.setShortcuts(owner, ownerKeys);
    }
    QList<QKeySequence> current = bars_.shortcuts(id);
    // When the command already has the key, the block above is skipped because owner equals id,
    // and this test keeps the key from being listed twice.
    if (!current.contains(keys))
        current.append(keys);
    bars_.setShortcuts(id, current);
    newKey_->clear();
    showCurrentKeys();
    showAssignment();
}

// Takes the chosen key from the chosen command; its other keys stay in their order. The refill
// leaves no key row chosen.
void CCustomizeDlg::removeKey()
{
    const int id = chosenKeyCommand();
    const int row = currentKeys_->currentRow();
    QList<QKeySequence> current = bars_.shortcuts(id);
    if (!id || row < 0 || row >= current.size())
        return;
    current.removeAt(row);
    bars_.setShortcuts(id, current);
    showCurrentKeys();
}

// Resets the shortcuts of all commands, not just the chosen one, and does so without asking. The
// key list is then read again for the command that is still chosen.
void CCustomizeDlg::resetAllKeys()
{
    bars_.resetShortcuts();
    showCurrentKeys();
}

// ---- options page ----

QWidget* CCustomizeDlg::makeOptionsPage()
{
    auto* page = new QWidget;
    largeIcons_ = new QCheckBox(QStringLiteral("DLGCUSTOMIZE_LARGEICONS"), page);
    toolTips_ = new QCheckBox(QStringLiteral("DLGCUSTOMIZE_SHOWTOOLTIPS"), page);
    shortcutsInTips_ = new QCheckBox(QStringLiteral("DLGCUSTOMIZE_SHOWSHORTCUTS"), page);
    const CommandBars::Options& options = bars_.options();
    largeIcons_->setChecked(options.largeIcons);
    toolTips_->setChecked(options.showToolTips);
    shortcutsInTips_->setChecked(options.shortcutsInToolTips);
    // Shortcuts appear inside tooltips, so this box is usable only while tooltips are on.
    shortcutsInTips_->setEnabled(options.showToolTips);
    // Connected after the boxes have their first states. Earlier, each setChecked could run
    // applyOptions with the other boxes not yet set and write those half-filled options to the
    // bars.
    for (QCheckBox* box : {largeIcons_, toolTips_, shortcutsInTips_})
        connect(box, &QCheckBox::toggled, this, &CCustomizeDlg::applyOptions);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(toolTips_);
    layout->addWidget(shortcutsInTips_);
    layout->addWidget(largeIcons_);
    layout->addStretch();
    return page;
}

// Builds the options afresh from the three boxes on every toggle. A field added to Options without
// a box here would fall back to its default each time.
void CCustomizeDlg::applyOptions()
{
    CommandBars::Options options;
    options.largeIcons = largeIcons_->isChecked();
    options.showToolTips = toolTips_->isChecked();
    // Read even while the box is disabled, so the choice survives switching tooltips off and on
    // again.
    options.shortcutsInToolTips = shortcutsInTips_->isChecked();
    shortcutsInTips_->setEnabled(options.showToolTips);
    bars_.setOptions(options);
}

} // namespace norvia
