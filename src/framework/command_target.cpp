/*
 * Maps command ids to handlers and passes a command or a state query along a chain of targets
 * until one accepts it. Within a target the entry added first wins where ranges overlap.
 */
#include "framework/command_target.h"

namespace norvia {

void CCmdTarget::addCommandRange(int first, int last, Handler handler, UpdateHandler update)
{
    entries_.push_back({first, last, std::move(handler), std::move(update)});
}

const CCmdTarget::Entry* CCmdTarget::find(int id) const
{
    for (const Entry& entry : entries_)
        if (id >= entry.first && id <= entry.last)
            return &entry;
    return nullptr;
}

bool CCmdTarget::HandlesCommand(int id) const
{
    return find(id) != nullptr;
}

bool CCmdTarget::OnCmdMsg(int id)
{
    const Entry* entry = find(id);
    // An entry without a handler lets the command travel on, although OnUpdateCmdUI still answers
    // for it.
    if (!entry || !entry->handler)
        return false;
    // The handler may change the map's owner; keep a copy of what to call.
    const Handler handler = entry->handler;
    handler(id);
    return true;
}

bool CCmdTarget::OnUpdateCmdUI(CCmdUI& ui)
{
    const Entry* entry = find(ui.id);
    if (!entry)
        return false;
    // Set before the update handler runs, so a handler that only sets a check mark leaves the
    // command enabled.
    ui.enabled = true;
    if (entry->update)
        entry->update(ui);
    return true;
}

bool routeCommand(std::initializer_list<CCmdTarget*> chain, int id)
{
    for (CCmdTarget* target : chain)
        if (target && target->OnCmdMsg(id))
            return true;
    return false;
}

CCmdUI routeUpdate(std::initializer_list<CCmdTarget*> chain, int id)
{
    CCmdUI ui(id);
    for (CCmdTarget* target : chain)
        if (target && target->OnUpdateCmdUI(ui))
            return ui;
    ui.enabled = false;
    return ui;
}

} // namespace norvia
