#pragma once

#include <QLineEdit>

#include <cstdint>
#include <vector>

namespace norvia {

/// The edit box of a find pattern. In text mode a plain edit box; in hex mode it takes only
/// hex digits and spaces from typing (control keys keep their editing meaning), keeps the
/// parsed `words` after every edit (typing, paste, cut) and shows them normalised when it
/// loses the focus.
class CEditHex : public QLineEdit {
    Q_OBJECT
public:
    explicit CEditHex(QWidget* parent = nullptr) : QLineEdit(parent)
    {
        connect(this, &QLineEdit::textEdited, this, [this] {
            if (hexMode)
                parseHexWords();
        });
    }

    bool hexMode = false;
    /// Whether the words may hold wildcard digits `?` (the find pattern).
    bool wildcards = false;
    std::vector<uint32_t> words;
    /// The bits of each word that a unit must match (parseHexPatternText); empty: all.
    std::vector<uint32_t> masks;

    /// The text as words; then wordsParsed(), as if the text changed.
    void parseHexWords();
    /// Shows `words` as normalised hex text.
    void formatHexWords();

signals:
    void wordsParsed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

} // namespace norvia
