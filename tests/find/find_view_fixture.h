#pragma once

// An editor view with a find controller whose active view it is; the message at the end of
// a pass is counted instead of shown.

#include <QCoreApplication>
#include <QKeyEvent>

#include "editing/find/find_controller.h"
#include "view/view_fixture.h"

namespace norvia::test {

/// Types `text` into `w` one character at a time, as key presses.
inline void typeText(QWidget* w, const QString& text)
{
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(w, &press);
    }
}

/// Tells `w` that it lost the keyboard focus.
inline void loseFocus(QWidget* w)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(w, &out);
}

class FindViewFixture : public ViewFixture {
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        controller.showSearchDone = [this] { ++doneMessages; };
    }
    /// Opens the view and makes the caret (and the search origin) `caret`.
    CNorviaView& openAt(const std::string& bytes, ReadFormat readFormat, EditFormat editFormat, int caret = 0)
    {
        CNorviaView& v = open(bytes, readFormat, editFormat);
        setCaret(caret, caret);
        v.setSelStart(caret, 0);
        return v;
    }
    /// The selection as (anchor, caret) characters.
    std::pair<int, int> selection() const { return {doc.anchorChar(), doc.caretChar()}; }

    FindController controller{nullptr, [this] { return view.get(); }};
    int doneMessages = 0;
};

} // namespace norvia::test
