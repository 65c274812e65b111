/*
 * Keeps the dialog's widgets and the shared find state in step in both directions. User input goes
 * from the widgets' signals straight into the state, so the buttons can call the controller
 * without arguments and it works with what the state holds. In the other direction fillFromState
 * loads the widgets, and since setting an edit's text raises the same signal as typing, the order
 * of its steps matters. Each edit's hexMode decides whether its words or its text are written
 * back, so it has to match the find type before the content changes.
 */
#include "editing/find/find_dlg.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "editing/find/edit_hex.h"
#include "editing/find/find_controller.h"
#include "framework/command_ids.h"
#include "language/qt/translate_window.h"

namespace norvia {

namespace {

/// The names of the character classes, in the order of CharClass.
constexpr const char* kClassKeys[kCharClassCount] = {
    "DLGFIND_CLASS_MALFORMED",
    "DLGFIND_CLASS_BIDI",
    "DLGFIND_CLASS_FORMAT",
    "DLGFIND_CLASS_CONTROLS",
    "DLGFIND_CLASS_NONASCII",
    "DLGFIND_CLASS_PRIVATE",
    "DLGFIND_CLASS_NONCHARACTER",
    "DLGFIND_CLASS_UNASSIGNED",
    "DLGFIND_CLASS_SURROGATE",
};

} // namespace

// owner_ and state_ are references into the controller; they stay valid because the controller's
// destructor deletes an open dialog before its own members go.
CFindDlg::CFindDlg(FindController& owner, Variant variant, QWidget* parent)
    : QDialog(parent), owner_(owner), state_(owner.state()), variant_(variant)
{
    // Closing destroys the dialog. The controller's QPointer then reads null, and its next
    // openDialog builds a new dialog from the state, which lives on in the controller.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setSizeGripEnabled(true);
    setWindowTitle(variant == ReplaceVariant ? QStringLiteral("DLGFIND_FINDREPLACE") : QStringLiteral("DLGFIND"));
    setWindowIcon(QApplication::windowIcon());
    // The main window's Find Next and Find Previous keep their keys (F3, Shift+F3 unless the user changed them) while this
    // modeless dialog has the focus.
    if (parent)
        for (QAction* action : parent->findChildren<QAction*>(Qt::FindDirectChildrenOnly))
            if (action->data().toInt() == ID_EDIT_FINDNEXT || action->data().toInt() == ID_EDIT_FINDPREV)
                addAction(action);

    textRadio_ = new QRadioButton(QStringLiteral("DLGFIND_TYPETEXT"), this);
    hexRadio_ = new QRadioButton(QStringLiteral("DLGFIND_TYPEHEX"), this);
    classRadio_ = new QRadioButton(QStringLiteral("DLGFIND_TYPECLASS"), this);
    auto* types = new QButtonGroup(this);
    types->addButton(textRadio_);
    types->addButton(hexRadio_);
    types->addButton(classRadio_);
    findLabel_ = new QLabel(QStringLiteral("DLGFIND_FINDWHAT"), this);
    findEdit_ = new CEditHex(this);
    classList_ = new QComboBox(this);
    for (const char* key : kClassKeys)
        classList_->addItem(QString::fromLatin1(key));
    replaceLabel_ = new QLabel(QStringLiteral("DLGFIND_REPLACEWITH"), this);
    replaceEdit_ = new CEditHex(this);
    replaceLabel_->setBuddy(replaceEdit_);
    matchCase_ = new QCheckBox(QStringLiteral("DLGFIND_MATCHCASE"), this);
    wholeWord_ = new QCheckBox(QStringLiteral("DLGFIND_WHOLEWORD"), this);
    regex_ = new QCheckBox(QStringLiteral("DLGFIND_REGEX"), this);
    backwards_ = new QCheckBox(QStringLiteral("DLGFIND_BACKWARDS"), this);
    findEdit_->wildcards = true;
    findNext_ = new QPushButton(QStringLiteral("DLGFIND_FINDNEXT"), this);
    findNext_->setDefault(true);
    replace_ = new QPushButton(QStringLiteral("DLGFIND_REPLACE"), this);
    replaceAll_ = new QPushButton(QStringLiteral("DLGFIND_REPLACEALL"), this);
    auto* cancel = new QPushButton(QStringLiteral("DLG_CANCEL"), this);
    // Push buttons in a dialog are auto-default unless told otherwise and would take over Enter
    // while focused. With this off, Enter stays with Find Next.
    for (QPushButton* b : {replace_, replaceAll_, cancel})
        b->setAutoDefault(false);

    // The edits stretch with the width; the buttons keep to the right edge; the rest stays.
    auto* fields = new QGridLayout;
    auto* radios = new QHBoxLayout;
    radios->addWidget(textRadio_);
    radios->addWidget(hexRadio_);
    radios->addWidget(classRadio_);
    radios->addStretch();
    fields->addLayout(radios, 0, 0, 1, 2);
    fields->addWidget(findLabel_, 1, 0);
    fields->addWidget(findEdit_, 1, 1);
    // Shares its grid cell with the find edit; fillFromState shows one and hides the other.
    fields->addWidget(classList_, 1, 1);
    fields->addWidget(replaceLabel_, 2, 0);
    fields->addWidget(replaceEdit_, 2, 1);
    fields->addWidget(matchCase_, 3, 0, 1, 2);
    fields->addWidget(wholeWord_, 4, 0, 1, 2);
    fields->addWidget(regex_, 5, 0, 1, 2);
    fields->addWidget(backwards_, 6, 0, 1, 2);
    fields->setColumnStretch(1, 1);
    fields->setRowStretch(7, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(findNext_);
    buttons->addWidget(replace_);
    buttons->addWidget(replaceAll_);
    buttons->addWidget(cancel);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addLayout(buttons);

    if (variant == FindVariant) {
        // The replacement stays in the find state; only its controls are hidden.
        for (QWidget* w : std::initializer_list<QWidget*>{replaceLabel_, replaceEdit_, replace_, replaceAll_})
            w->hide();
    }

    connect(textRadio_, &QRadioButton::clicked, this, &CFindDlg::onTypeClicked);
    connect(hexRadio_, &QRadioButton::clicked, this, &CFindDlg::onTypeClicked);
    connect(classRadio_, &QRadioButton::clicked, this, &CFindDlg::onTypeClicked);
    // Connected only after the list is filled: adding the first item to an empty combo box makes
    // row 0 current, which would overwrite the remembered class. The row is cast directly, so row
    // 2 becomes the CharClass of value 2.
    connect(classList_, &QComboBox::currentIndexChanged, this,
            [this](int row) { state_.charClass = static_cast<CharClass>(row); });
    connect(findEdit_, &QLineEdit::textChanged, this, &CFindDlg::onFindChanged);
    // In hex mode the state is taken from the edit's parsed words rather than its text, so newly
    // parsed words have to be reported as well as changed text.
    connect(findEdit_, &CEditHex::wordsParsed, this, &CFindDlg::onFindChanged);
    connect(replaceEdit_, &QLineEdit::textChanged, this, &CFindDlg::onReplaceChanged);
    connect(replaceEdit_, &CEditHex::wordsParsed, this, &CFindDlg::onReplaceChanged);
    // The check boxes use clicked, which setChecked does not raise, so loading them from the state
    // does not write back to it.
    connect(matchCase_, &QCheckBox::clicked, this, [this](bool on) { state_.matchCase = on; });
    connect(wholeWord_, &QCheckBox::clicked, this, [this](bool on) { state_.wholeWord = on; });
    connect(regex_, &QCheckBox::clicked, this, [this](bool on) { state_.regex = on; });
    connect(backwards_, &QCheckBox::clicked, this, [this](bool on) { state_.backwards = on; });
    connect(findNext_, &QPushButton::clicked, this, [this] { owner_.findNextInActiveView(); });
    connect(replace_, &QPushButton::clicked, this, [this] { owner_.replaceInActiveView(); });
    connect(replaceAll_, &QPushButton::clicked, this, [this] { owner_.replaceAllInActiveView(); });
    connect(cancel, &QPushButton::clicked, this, &CFindDlg::close);

    translateWindow(this);
    translateComboBox(classList_);
    fillFromState();
    matchCase_->setChecked(state_.matchCase);
    onFindChanged();
    // Sized last, because the translated captions and the hidden replace controls both affect the
    // size needed.
    adjustSize();
}

// Also runs while the dialog is open: after a change of type, and when a menu command of the
// controller flips whole word, regular expression or backwards.
void CFindDlg::fillFromState()
{
    const bool hex = state_.findType == FindHexWords;
    const bool charClass = state_.findType == FindCharClass;
    // Copies first: filling an edit writes its content back to the state.
    const std::u16string findText = state_.findText;
    const std::u16string replaceText = state_.replaceText;
    const std::vector<uint32_t> findWords = state_.findWords;
    const std::vector<uint32_t> findMasks = state_.findMasks;
    const std::vector<uint32_t> replaceWords = state_.replaceWords;
    (charClass ? classRadio_ : hex ? hexRadio_
                                   : textRadio_)
        ->setChecked(true);
    findEdit_->setVisible(!charClass);
    classList_->setVisible(charClass);
    findLabel_->setBuddy(charClass ? static_cast<QWidget*>(classList_) : findEdit_);
    classList_->setCurrentIndex(static_cast<int>(state_.charClass));
    // Set before the content below, because the change handlers choose their branch by this flag.
    // If it were still off while hex words are shown, their digits would be stored as the find
    // text.
    findEdit_->hexMode = hex;
    replaceEdit_->hexMode = hex;
    if (hex) {
        // Words and masks are both in place before formatting, since a text change it causes makes
        // onFindChanged copy both back to the state.
        findEdit_->words = findWords;
        findEdit_->masks = findMasks;
        replaceEdit_->words = replaceWords;
        findEdit_->formatHexWords();
        replaceEdit_->formatHexWords();
    } else {
        // A character class takes this branch too, so the hidden find edit holds the find text and
        // the state keeps it.
        findEdit_->setText(QString::fromStdU16String(findText));
        replaceEdit_->setText(QString::fromStdU16String(replaceText));
    }
    // These options apply to text only. For the other types the boxes are greyed but keep their
    // ticks, so they are back in force when the type returns to text.
    const bool text = state_.findType == FindTextString;
    matchCase_->setEnabled(text);
    for (QCheckBox* box : {wholeWord_, regex_, backwards_})
        box->setEnabled(text);
    wholeWord_->setChecked(state_.wholeWord);
    regex_->setChecked(state_.regex);
    backwards_->setChecked(state_.backwards);
    // Needed even though onFindChanged does the same: going from text to a class leaves the edit's
    // text unchanged, so no textChanged arrives.
    enableButtons();
}

void CFindDlg::onTypeClicked()
{
    // The radio buttons form an exclusive group, so when neither class nor text is checked it must
    // be hex.
    state_.findType = classRadio_->isChecked()  ? FindCharClass
                      : textRadio_->isChecked() ? FindTextString
                                                : FindHexWords;
    fillFromState();
    if (state_.findType == FindCharClass)
        classList_->setFocus();
}

// Looks at the edit's text, not at the parsed words; the controller tests patternEmpty itself
// before it searches or replaces. With a class, Find Next is enabled even when the edit is empty,
// and both replace buttons are off.
void CFindDlg::enableButtons()
{
    const bool charClass = state_.findType == FindCharClass;
    const bool any = !findEdit_->text().isEmpty();
    findNext_->setEnabled(charClass || any);
    for (QPushButton* b : {replace_, replaceAll_})
        b->setEnabled(!charClass && any);
    replaceEdit_->setEnabled(!charClass);
}

// Writes only the kind of content now shown. Text "abc" therefore survives a switch to hex words
// and is shown again on the way back.
void CFindDlg::onFindChanged()
{
    enableButtons();
    if (findEdit_->hexMode) {
        state_.findWords = findEdit_->words;
        state_.findMasks = findEdit_->masks;
    } else
        state_.findText = findEdit_->text().toStdU16String();
}

// Follows the replace edit's own hexMode, which fillFromState sets together with that of the find
// edit. A replacement has no masks to store.
void CFindDlg::onReplaceChanged()
{
    if (replaceEdit_->hexMode)
        state_.replaceWords = replaceEdit_->words;
    else
        state_.replaceText = replaceEdit_->text().toStdU16String();
}

} // namespace norvia
