// Caret movement by navigation key: the key's rule is the edit format's (format_geometry.h).

#include "view/norvia_view.h"

#include <QGuiApplication>

#include <algorithm>

#include "document/norvia_doc.h"
#include "view/edit_format.h"

namespace norvia {

void CNorviaView::moveCaret(int key, bool extend, bool digitwise)
{
    moveCaret(key, extend, digitwise, QGuiApplication::keyboardModifiers() & Qt::ControlModifier);
}

// The format's rules move a copy of the caret place, which is then stored and compared with the
// state saved on entry. That comparison decides whether the anchor follows and whether anyone is
// told.
void CNorviaView::moveCaret(int key, bool extend, bool digitwise, bool ctrl)
{
    const int64_t c0 = doc_.caretChar();
    const int d0 = caretDigit_;
    const int f0 = focusColumn_;
    const bool s0 = !selectionEmpty();
    const bool hexColumn = isByteFormat(editFormat_) && focusColumn_ == 0;
    const int64_t count = doc_.charCount();
    // A viewport lower than one line would give 0 rows, and a page key would then not move at all.
    const int pageRows = std::max(1, pageSize().height() / env_.metrics.lineHeight());
    const FormatGeometry& rules = formatRules();
    const FormatContext context = formatContext();
    CaretPlace m{c0, d0};

    switch (key) {
    // Insert returns before the anchor is touched, so a selection survives the change of mode.
    case kNavInsert:
        env_.overwriteMode = !env_.overwriteMode;
        if (!env_.overwriteMode)
            caretDigit_ = rules.unitStartDigit(caretDigit_);
        createCaret();
        return;
    case kNavTab:
        focusColumn_ = 1 - focusColumn_;
        m.digit = rules.selectionEndDigit(m.digit);
        break;
    case kNavUp:
    case kNavPageUp:
    case kNavDown:
    case kNavPageDown: {
        const bool up = key == kNavUp || key == kNavPageUp;
        const int n = key == kNavUp || key == kNavDown ? 1 : pageRows;
        // At the document's start or end the row keys leave the place as it is.
        if (up ? c0 == 0 : c0 == count)
            break;
        rules.moveRows(context, m, up ? -n : n, extend, digitwise, d0);
        break;
    }
    case kNavEnd:
    case kNavHome:
        if (ctrl) {
            m.caret = key == kNavEnd ? count : 0;
            m.digit = 0;
        } else {
            rules.moveToRowEnd(context, m, key == kNavEnd);
        }
        break;
    case kNavLeft:
        rules.moveLeft(context, m, extend, digitwise, hexColumn);
        break;
    case kNavRight:
        rules.moveRight(context, m, extend, digitwise, hexColumn);
        break;
    default:
        break;
    }
    doc_.setCaretChar(m.caret);
    caretDigit_ = m.digit;

    const bool caretMoved = doc_.caretChar() != c0 || caretDigit_ != d0;
    const bool changed = caretMoved || focusColumn_ != f0;
    // A key that moved nothing still goes on when there is a selection and no extending: Left at
    // character 0 must drop the selection. kNavNone goes on in any case.
    if (!changed && key != kNavNone && (!s0 || extend))
        return;
    // While extending, the anchor stays. A change of column alone, as by Tab, leaves it too.
    if (extend && changed) {
        caretDigit_ = rules.selectionEndDigit(caretDigit_);
    } else if (caretMoved || key == kNavNone || (s0 && focusColumn_ == f0)) {
        doc_.setAnchorChar(doc_.caretChar());
        anchorDigit_ = rules.anchorDigit(caretDigit_);
    }
    scrollCaretIntoView(false);
    // The caret is created anew when a selection appears or vanishes; otherwise it is just moved.
    if (!selectionEmpty() == s0)
        placeCaret();
    else
        createCaret();
    notifyOthers(kHintScrollToCaret);
}

} // namespace norvia
