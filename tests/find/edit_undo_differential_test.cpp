// Random edit sequences through the editing code in every read format and edit format, from
// random bytes full of malformed sequences, lone surrogates, quotes and backslashes. After
// every step the index must be a fresh cut of the bytes, undoing everything must give back the
// first bytes exactly (and an unmodified document), and redoing everything the last ones.

#include <gtest/gtest.h>

#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "../view/layout_tables.h"
#include "document/read_format_cases.h"
#include "document/undo_records.h"
#include "editing/edit_commands.h"
#include "editing/edit_operations.h"
#include "find_view_fixture.h"
#include "view/edit_format.h"

namespace norvia {
namespace {

const EditFormat kEditFormats[] = {EditFormat::Text, EditFormat::TextMarkup, EditFormat::Binary,
                                   EditFormat::Utf8, EditFormat::Utf16, EditFormat::Utf32};

/// Bytes that steer the cutting rules: lead and continuation bytes, surrogate halves, quotes,
/// backslashes and escape letters and digits, and noise.
std::string randomBytes(std::mt19937& rng, int maxLength)
{
    static const unsigned char kSteering[] = {0x00, 0x22, 0x27, 0x5C, 'x', 'u', 'U', '0', '7', 'a', 'F', 0x80,
                                              0xBF, 0xC3, 0xE2, 0xF0, 0xFE, 0xFF, 0xD8, 0xDC, 0xDB, 0xDF,
                                              0x81, 0x40, 0xA1, 0x8E, 0x30, 0x0D, 0x0A, 'A'};
    std::uniform_int_distribution<int> length(0, maxLength);
    std::uniform_int_distribution<int> pick(0, 3);
    std::uniform_int_distribution<int> any(0, 255);
    std::uniform_int_distribution<std::size_t> steering(0, sizeof kSteering - 1);
    std::string bytes(static_cast<std::size_t>(length(rng)), '\0');
    for (char& b : bytes)
        b = static_cast<char>(pick(rng) == 0 ? any(rng) : kSteering[steering(rng)]);
    return bytes;
}

uint32_t randomCodePoint(std::mt19937& rng)
{
    static const uint32_t kCodePoints[] = {'a', '"', '\'', '\\', '1', 'x', 0x0A, 0xE9,
                                           0x20AC, 0x3042, 0x4E00, 0xD800, 0xDC00, 0xFEFF, 0xFFFD, 0x1F600,
                                           0x10FFFF, 0x0000, 0x0080, 0x110000};
    std::uniform_int_distribution<std::size_t> pick(0, std::size(kCodePoints) - 1);
    return kCodePoints[pick(rng)];
}

class EditUndoDifferential : public test::FindViewFixture, public ActiveViewSource {
protected:
    void SetUp() override
    {
        FindViewFixture::SetUp();
        env.keyHandler = &editingKeyHandler();
        doc.setActiveViewSource(this);
    }
    ActiveEditorView* activeEditorView() override { return view.get(); }

    void openCase(const std::string& bytes, const test::FormatUnderTest& read, EditFormat editFormat)
    {
        openAt(bytes, ReadFormat::Codepage, editFormat);
        doc.setReadFormat(read.format, read.codePage);
        doc.rebuildIndex();
        doc.undoStack().clear();
        doc.SetModifiedFlag(false);
        view->OnUpdate(nullptr, kHintReadFormatChanged, nullptr);
    }

    /// The index describes the bytes exactly as a fresh cut of them does.
    void expectFreshCut(const std::string& context)
    {
        CNorviaDoc fresh;
        std::string copy(doc.bytes());
        fresh.swapBytes(copy);
        // Automatic chose its format when the document was read; the edits do not choose again.
        fresh.setReadFormat(doc.effectiveReadFormat(), doc.codePage());
        fresh.rebuildIndex();
        ASSERT_EQ(doc.charCount(), fresh.charCount()) << context;
        for (int i = 0; i < fresh.charCount(); ++i) {
            int64_t length = 0, offset = 0, freshLength = 0, freshOffset = 0;
            doc.charSpan(i, length, offset);
            fresh.charSpan(i, freshLength, freshOffset);
            ASSERT_EQ(std::make_pair(offset, length), std::make_pair(freshOffset, freshLength))
                << context << " character " << i;
            ASSERT_EQ(doc.quoteStateAt(i), fresh.quoteStateAt(i)) << context << " character " << i;
        }
    }

    /// The view's tables, patched step by step, are those of a fresh layout. Tables that the
    /// editing code changed directly keep the units as typed and are laid out anew at the
    /// next change instead.
    void expectFreshLayout(const std::string& context)
    {
        if (!view->tablesInStep())
            return;
        ++layoutsCompared;
        ViewLayout fresh;
        fresh.build(doc, view->editFormat(), &env.metrics);
        ASSERT_TRUE(test::Tables::of(view->tables()) == test::Tables::of(fresh)) << context;
    }

    int layoutsCompared = 0;

    void randomSelection(std::mt19937& rng)
    {
        std::uniform_int_distribution<int> position(0, doc.charCount());
        const int a = position(rng);
        const int b = std::uniform_int_distribution<int>(0, 3)(rng) == 0 ? position(rng) : a;
        setCaret(b, a);
        view->setSelStart(std::min(a, b), 0);
    }

    /// One random step of what a user does: typing, hex digits, deleting, pasting, replacing,
    /// undo and redo.
    void randomStep(std::mt19937& rng)
    {
        EditOperations edit(*view);
        const int kind = std::uniform_int_distribution<int>(0, 11)(rng);
        randomSelection(rng);
        env.overwriteMode = std::uniform_int_distribution<int>(0, 1)(rng) == 1;
        switch (kind) {
        case 0:
        case 1:
            if (doc.caretChar() != doc.anchorChar())
                edit.replaceSelectionWithCodePoints(nullptr, 0);
            edit.typeCharacter(static_cast<char32_t>(randomCodePoint(rng)));
            break;
        case 2:
            QTest::keyClick(view.get(), Qt::Key_Delete);
            break;
        case 3:
            QTest::keyClick(view.get(), Qt::Key_Backspace);
            break;
        case 4: { // paste of random units of the view's format
            const std::string units = randomBytes(rng, 6);
            if (view->editFormat() == EditFormat::Binary) {
                edit.replaceSelectionWithBytes(reinterpret_cast<const uint8_t*>(units.data()),
                                               static_cast<int>(units.size()));
            } else if (view->editFormat() == EditFormat::Utf8) {
                edit.replaceSelectionWithUtf8Bytes(units);
            } else if (view->editFormat() == EditFormat::Utf32) {
                std::vector<uint32_t> words;
                for (std::size_t i = 0; i < units.size(); i += 2)
                    words.push_back(randomCodePoint(rng));
                edit.replaceSelectionWithCodePoints(words.data(), static_cast<int>(words.size()));
            } else {
                std::u16string words;
                for (std::size_t i = 0; i + 1 < units.size(); i += 2)
                    words.push_back(static_cast<char16_t>(uint8_t(units[i]) | uint8_t(units[i + 1]) << 8));
                edit.replaceSelectionWithUtf16Units(words);
            }
            break;
        }
        case 5: { // hex digits in the grids
            if (isTextFormat(view->editFormat()))
                break;
            setCaret(doc.caretChar(), doc.caretChar());
            static const char kDigits[] = "0123456789ABCDEF";
            QTest::keyClick(view.get(), kDigits[std::uniform_int_distribution<int>(0, 15)(rng)]);
            break;
        }
        case 6:
        case 7: { // Replace and Replace All
            FindState& s = controller.state();
            s.findType = FindTextString;
            s.matchCase = true;
            s.findText = std::u16string(1, static_cast<char16_t>(randomCodePoint(rng) & 0xFFFF));
            s.replaceText = std::u16string(1, static_cast<char16_t>(randomCodePoint(rng) & 0xFFFF));
            if (s.findText[0] == 0)
                s.findText[0] = u'a';
            if (std::getenv("NORVIA_DIFFERENTIAL_TRACE"))
                std::fprintf(stderr, "replace %d read %d cp %u edit %d find %04X by %04X bytes %s caret %d anchor %d\n", kind,
                             readCommandOf(doc.effectiveReadFormat()), doc.codePage(), editCommandOf(view->editFormat()), unsigned(s.findText[0]),
                             unsigned(s.replaceText[0]), test::toHex(doc.bytes()).c_str(), static_cast<int>(doc.caretChar()), static_cast<int>(doc.anchorChar()));
            if (kind == 6)
                controller.replaceInActiveView();
            else
                controller.replaceAllInActiveView();
            break;
        }
        case 8:
        case 9:
            doc.undoStack().undo();
            break;
        default:
            doc.undoStack().redo();
            break;
        }
    }
};

TEST_F(EditUndoDifferential, EveryStepKeepsAFreshCutAndUnwindsExactly)
{
    // NORVIA_DIFFERENTIAL_ROUNDS runs more sequences per format pair (a long run by hand).
    const char* rounds = std::getenv("NORVIA_DIFFERENTIAL_ROUNDS");
    const int sequences = rounds ? std::max(1, std::atoi(rounds)) : 2;
    std::mt19937 rng(20261213);
    long long steps = 0;
    for (const test::FormatUnderTest& read : test::kFormatsUnderTest) {
        for (const EditFormat editFormat : kEditFormats) {
            for (int sequence = 0; sequence < sequences; ++sequence) {
                const std::string start = randomBytes(rng, 40);
                openCase(start, read, editFormat);
                for (int step = 0; step < 16; ++step, ++steps) {
                    const std::string context = "read " + std::to_string(static_cast<int>(read.format)) + " code page " +
                                                std::to_string(read.codePage) + " edit " + std::to_string(static_cast<int>(editFormat)) + " start " +
                                                test::toHex(start) + " step " + std::to_string(step);
                    randomStep(rng);
                    expectFreshCut(context);
                    expectFreshLayout(context);
                    const std::string end(doc.bytes());
                    const bool endModified = doc.IsModified();
                    int undone = 0;
                    for (; doc.undoStack().canUndo(); ++undone)
                        doc.undoStack().undo();
                    ASSERT_EQ(test::toHex(doc.bytes()), test::toHex(start)) << context;
                    ASSERT_FALSE(doc.IsModified()) << context;
                    expectFreshCut(context + " undone");
                    expectFreshLayout(context + " undone");
                    for (int i = 0; i < undone; ++i)
                        doc.undoStack().redo();
                    ASSERT_EQ(test::toHex(doc.bytes()), test::toHex(end)) << context;
                    ASSERT_EQ(doc.IsModified(), endModified) << context;
                    expectFreshCut(context + " redone");
                    expectFreshLayout(context + " redone");
                    if (HasFatalFailure())
                        return;
                }
            }
        }
    }
    // Most steps leave the tables in step with the document, patched or laid out anew.
    EXPECT_GT(layoutsCompared, steps);
    RecordProperty("steps", static_cast<int>(steps));
    std::printf("%lld random steps without a difference\n", steps);
}

} // namespace
} // namespace norvia
