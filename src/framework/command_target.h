#pragma once

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "framework/object.h"

namespace norvia {

/// The state an update handler sets for one command's menu items and buttons.
struct CCmdUI {
    explicit CCmdUI(int commandId) : id(commandId) {}
    void Enable(bool on = true) { enabled = on; }
    void SetCheck(bool on = true) { checked = on; }
    void SetText(std::u16string label) { text = std::move(label); }

    int id;
    bool enabled = true;
    bool checked = false;
    std::optional<std::u16string> text;
};

/// An object that handles commands by id through its command map: entries for one id or a
/// range of ids, each with a handler and optionally an update handler.
class CCmdTarget : public CObject {
public:
    using Handler = std::function<void(int id)>;
    using UpdateHandler = std::function<void(CCmdUI& ui)>;

    /// Runs the handler for `id`; false when this target has none.
    bool OnCmdMsg(int id);
    /// Runs the update handler for `ui.id`. Returns false when this target has no entry for
    /// the id; an entry without an update handler leaves the item enabled.
    bool OnUpdateCmdUI(CCmdUI& ui);
    /// Whether the command map holds an entry for `id`.
    bool HandlesCommand(int id) const;

protected:
    void addCommandRange(int first, int last, Handler handler, UpdateHandler update = nullptr);
    void addCommand(int id, Handler handler, UpdateHandler update = nullptr)
    {
        addCommandRange(id, id, std::move(handler), std::move(update));
    }

private:
    struct Entry {
        int first;
        int last;
        Handler handler;
        UpdateHandler update;
    };
    const Entry* find(int id) const;
    std::vector<Entry> entries_;
};

/// Sends a command along a routing chain (active view, its document, child frame, main
/// frame, application); the first target whose map has the id handles it. Null targets are
/// skipped. Returns whether any target handled it.
bool routeCommand(std::initializer_list<CCmdTarget*> chain, int id);

/// Asks the same chain for the state of a command's items: the first target with an entry
/// decides; with no entry anywhere the command is disabled.
CCmdUI routeUpdate(std::initializer_list<CCmdTarget*> chain, int id);

} // namespace norvia
