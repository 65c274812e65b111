#pragma once

// Answers the question about characters a document cannot write with one fixed answer, and
// keeps what it was asked.

#include <vector>

#include "editing/unwritable_question.h"

namespace norvia::test {

class FixedAnswer : public UnwritableTextQuestion {
public:
    explicit FixedAnswer(UnwritableAnswer answer) : answer_(answer) {}
    UnwritableAnswer askUnwritable(const CNorviaDoc&, const UnwritableText& lost) override
    {
        asked.push_back(lost);
        return answer_;
    }
    std::vector<UnwritableText> asked;

private:
    UnwritableAnswer answer_;
};

} // namespace norvia::test
