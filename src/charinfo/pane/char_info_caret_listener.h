#pragma once

// Connects the editor views to the character information pane: the main frame sets one of
// these as the views' character information listener once the pane's view exists.

#include <QPointer>

#include "charinfo/pane/char_info_view.h"
#include "view/view_environment.h"

namespace norvia {

/// Hands the code point at the caret to a CCharInfo while that view is shown. The view may
/// be destroyed first: the listener then accepts nothing.
class CharInfoCaretListener final : public CharInfoListener {
public:
    explicit CharInfoCaretListener(CCharInfo* view) : view_(view) {}

    bool acceptsCodePoints() const override { return view_ && view_->acceptsCodePoints(); }
    void ShowCodePoint(uint32_t codePoint) override
    {
        if (acceptsCodePoints())
            view_->ShowCodePoint(codePoint);
    }

private:
    QPointer<CCharInfo> view_;
};

} // namespace norvia
