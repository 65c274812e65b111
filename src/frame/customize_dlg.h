#pragma once

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QKeySequenceEdit;
class QLabel;
class QListWidget;
class QPushButton;

namespace norvia {

class CommandBars;

/// View > Customize: a toolbar page (which toolbars show and which buttons the "Standard"
/// toolbar holds), a keyboard page (the shortcuts of every command) and an options page.
/// Every change applies to the bars at once; the main frame stores them when it closes.
class CCustomizeDlg : public QDialog {
    Q_OBJECT
public:
    explicit CCustomizeDlg(CommandBars& bars, QWidget* parent = nullptr);

    // ---- toolbar page ----
    QListWidget* toolbarList() const { return toolbars_; }
    QComboBox* toolbarCategoryBox() const { return toolbarCategories_; }
    QListWidget* toolbarCommandList() const { return toolbarCommands_; }
    QListWidget* toolbarItemList() const { return toolbarItems_; }
    /// Puts the chosen command after the chosen toolbar item (at the end when none is chosen).
    void addToToolbar();
    void addSeparatorToToolbar();
    void removeFromToolbar();
    /// Moves the chosen toolbar item up (-1) or down (+1).
    void moveToolbarItem(int step);
    void resetToolbar();

    // ---- keyboard page ----
    QComboBox* keyCategoryBox() const { return keyCategories_; }
    QListWidget* keyCommandList() const { return keyCommands_; }
    QListWidget* currentKeyList() const { return currentKeys_; }
    QKeySequenceEdit* newKeyEdit() const { return newKey_; }
    QLabel* assignedToLabel() const { return assignedTo_; }
    /// Chooses the command `id` on the keyboard page (its category first).
    bool selectKeyCommand(int id);
    /// Gives the typed key to the chosen command. When another command has it, askMoveKey
    /// is asked first, naming that command: yes takes the key from it, no changes nothing.
    void assignKey();
    void removeKey();
    void resetAllKeys();

    // ---- options page ----
    QCheckBox* largeIconsBox() const { return largeIcons_; }
    QCheckBox* toolTipsBox() const { return toolTips_; }
    QCheckBox* shortcutsInToolTipsBox() const { return shortcutsInTips_; }

    /// Asks the user `question` (yes or no); replaceable so that tests need no modal box.
    std::function<bool(const QString& question)> askMoveKey;

private:
    QWidget* makeToolbarPage();
    QWidget* makeKeyboardPage();
    QWidget* makeOptionsPage();
    void fillCategories(QComboBox* box);
    void fillCommands(QListWidget* list, const QString& categoryKey, bool withSubmenus);
    void showToolbarItems();
    void showCurrentKeys();
    void showAssignment();
    void applyOptions();
    int chosenKeyCommand() const;

    CommandBars& bars_;
    QListWidget* toolbars_ = nullptr;
    QComboBox* toolbarCategories_ = nullptr;
    QListWidget* toolbarCommands_ = nullptr;
    QListWidget* toolbarItems_ = nullptr;
    QComboBox* keyCategories_ = nullptr;
    QListWidget* keyCommands_ = nullptr;
    QListWidget* currentKeys_ = nullptr;
    QKeySequenceEdit* newKey_ = nullptr;
    QLabel* assignedTo_ = nullptr;
    QCheckBox* largeIcons_ = nullptr;
    QCheckBox* toolTips_ = nullptr;
    QCheckBox* shortcutsInTips_ = nullptr;
};

} // namespace norvia
