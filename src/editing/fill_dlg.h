#pragma once

#include <QDialog>

#include <cstdint>
#include <string_view>

class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace norvia {

class CNorviaView;

/// Asks for Edit > Fill Selection's pattern: hex bytes or text, and with nothing selected
/// how many times it goes in at the caret.
class CFillDlg : public QDialog {
public:
    /// `askCount`: the count is asked for (nothing is selected).
    explicit CFillDlg(bool askCount, QWidget* parent = nullptr);

    QLineEdit* patternEdit() const { return pattern_; }
    QRadioButton* hexChoice() const { return hex_; }
    QRadioButton* textChoice() const { return text_; }
    /// Hidden when the count is not asked for.
    QSpinBox* countBox() const { return count_; }

    QString pattern() const;
    bool patternIsHex() const;
    int64_t count() const;

private:
    QLineEdit* pattern_;
    QRadioButton* hex_;
    QRadioButton* text_;
    QSpinBox* count_;
};

/// Adds Edit > Fill Selection to the view's command map: the pattern the dialog asks for
/// (hex bytes, or text encoded in the document's read format) repeated over the selection's
/// bytes, the last repetition cut at its end, or with nothing selected put in at the caret
/// the number of times asked; one undo step. An empty or malformed pattern, or a result that
/// would not fit in memory, is refused with a message and nothing changes.
void registerFillCommand(CNorviaView& view);

/// The fill as the command makes it once the pattern's bytes are known: `pattern` over the
/// selection, or `count` times at the caret when nothing is selected.
void fillSelection(CNorviaView& view, std::string_view pattern, int64_t count);

} // namespace norvia
