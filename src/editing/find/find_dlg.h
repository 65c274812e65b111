#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace norvia {

class CEditHex;
class FindController;
struct FindState;

/// The modeless Find dialog in its Find or Replace variant. It edits the controller's find
/// state as the user types and runs the controller's operations from its buttons. It deletes
/// itself when closed.
class CFindDlg : public QDialog {
    Q_OBJECT
public:
    enum Variant {
        FindVariant,
        ReplaceVariant
    };

    CFindDlg(FindController& owner, Variant variant, QWidget* parent = nullptr);

    Variant variant() const { return variant_; }
    CEditHex* findEdit() const { return findEdit_; }
    CEditHex* replaceEdit() const { return replaceEdit_; }
    QRadioButton* textRadio() const { return textRadio_; }
    QRadioButton* hexRadio() const { return hexRadio_; }
    QRadioButton* classRadio() const { return classRadio_; }
    /// The character classes, in the order of CharClass; shown instead of the find edit
    /// while the type is a character class.
    QComboBox* classList() const { return classList_; }
    QCheckBox* matchCaseBox() const { return matchCase_; }
    QCheckBox* wholeWordBox() const { return wholeWord_; }
    QCheckBox* regexBox() const { return regex_; }
    QCheckBox* backwardsBox() const { return backwards_; }
    QPushButton* findNextButton() const { return findNext_; }
    QPushButton* replaceButton() const { return replace_; }
    QPushButton* replaceAllButton() const { return replaceAll_; }

    /// Shows the find state: the type, the text or words of both edits or the class, Match
    /// case, Whole word, Regular expression and Search backwards.
    void fillFromState();

private:
    void onTypeClicked();
    void onFindChanged();
    void onReplaceChanged();
    /// Enables the buttons that need something to search for (and, for Replace, a text or
    /// words to find: a class is only found).
    void enableButtons();

    FindController& owner_;
    FindState& state_;
    Variant variant_;
    QRadioButton* textRadio_;
    QRadioButton* hexRadio_;
    QRadioButton* classRadio_;
    CEditHex* findEdit_;
    QComboBox* classList_;
    QLabel* findLabel_;
    QLabel* replaceLabel_;
    CEditHex* replaceEdit_;
    QCheckBox* matchCase_;
    QCheckBox* wholeWord_;
    QCheckBox* regex_;
    QCheckBox* backwards_;
    QPushButton* findNext_;
    QPushButton* replace_;
    QPushButton* replaceAll_;
};

} // namespace norvia
