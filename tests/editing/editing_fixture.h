#pragma once

// An editor view with the editing key handler and its Edit commands, and helpers that type
// through real key events.

#include <QTest>

#include <string>

#include "document/undo_records.h"
#include "editing/edit_commands.h"
#include "view/view_fixture.h"

namespace norvia::test {

class EditingFixture : public ViewFixture, public ActiveViewSource {
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        env.keyHandler = &editingKeyHandler();
        doc.setActiveViewSource(this);
    }
    ActiveEditorView* activeEditorView() override { return view.get(); }

    /// Keys by name: one character is that key ("A", "0"; lower case types the letter
    /// without Shift); "<BS>", "<DEL>", "<CR>", "<TAB>", "<INS>", "<LEFT>", "<RIGHT>" are
    /// those keys, and "<S-RIGHT>" is Right with Shift held.
    void press(const std::string& keys, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (keys[i] == '<') {
                const std::size_t close = keys.find('>', i);
                std::string name = keys.substr(i + 1, close - i - 1);
                i = close;
                Qt::KeyboardModifiers keyMods = mods;
                if (name.starts_with("S-")) {
                    keyMods |= Qt::ShiftModifier;
                    name.erase(0, 2);
                }
                const Qt::Key key = name == "BS"     ? Qt::Key_Backspace
                                    : name == "DEL"  ? Qt::Key_Delete
                                    : name == "CR"   ? Qt::Key_Return
                                    : name == "TAB"  ? Qt::Key_Tab
                                    : name == "INS"  ? Qt::Key_Insert
                                    : name == "LEFT" ? Qt::Key_Left
                                                     : Qt::Key_Right;
                QTest::keyClick(view.get(), key, keyMods);
            } else {
                QTest::keyClick(view.get(), keys[i], mods);
            }
        }
    }
    std::string bytes() const { return toHex(doc.bytes()); }
    void undoAll()
    {
        while (doc.undoStack().canUndo())
            doc.undoStack().undo();
    }
    int undoSteps() const { return static_cast<int>(doc.undoStack().undoList().size()); }
    int lastRecordType() const { return doc.undoStack().undoList().back()->typeCode(); }
};

} // namespace norvia::test
