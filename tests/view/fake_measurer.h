#pragma once

#include "view/view_layout.h"

namespace norvia::test {

/// Every unit 10 pixels wide except U+00E9 (7) and a surrogate pair (20).
class FakeMeasurer : public TextMeasurer {
public:
    int charWidth() const override { return 10; }
    int unitAdvance(char16_t unit) const override { return unit == u'\u00E9' ? 7 : 10; }
    int pairAdvance(char16_t, char16_t) const override { return 20; }
};

} // namespace norvia::test
