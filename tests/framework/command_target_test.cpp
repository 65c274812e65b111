// Command maps and routing along the chain of targets.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/command_target.h"

namespace norvia {
namespace {

/// A target whose map is filled by the test; handled commands are logged with its name.
class Target : public CCmdTarget {
public:
    // Several targets share one log by reference, which shows the order across targets; the log
    // must outlive them.
    Target(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
    // Maps the range first to last to one logging handler. Without withUpdate the entry has an
    // empty update handler.
    void handle(int first, int last, bool withUpdate, bool enable = true)
    {
        UpdateHandler update = nullptr;
        if (withUpdate)
            update = [enable](CCmdUI& ui) {
                ui.Enable(enable);
                // Even numbers are checked, which shows that the handler was given the number
                // asked for.
                ui.SetCheck(ui.id % 2 == 0);
            };
        addCommandRange(
            first, last, [this](int id) { log_.push_back(name_ + ":" + std::to_string(id)); }, update);
    }

private:
    std::string name_;
    std::vector<std::string>& log_;
};

TEST(CommandRouting, TheFirstTargetWithTheIdHandlesIt)
{
    std::vector<std::string> log;
    Target view("view", log), doc("doc", log), frame("frame", log);
    view.handle(10, 10, false);
    doc.handle(10, 20, false);
    frame.handle(30, 30, false);
    // Both view and doc know 10, and view comes first. The null entry is skipped, and 25 falls
    // into the gap between 20 and 30.
    EXPECT_TRUE(routeCommand({&view, nullptr, &doc, &frame}, 10));
    EXPECT_TRUE(routeCommand({&view, nullptr, &doc, &frame}, 15));
    EXPECT_TRUE(routeCommand({&view, nullptr, &doc, &frame}, 30));
    EXPECT_FALSE(routeCommand({&view, nullptr, &doc, &frame}, 25));
    EXPECT_EQ(log, (std::vector<std::string>{"view:10", "doc:15", "frame:30"}));
}

TEST(CommandRouting, UpdateHandlersDecideAndUnhandledCommandsAreDisabled)
{
    std::vector<std::string> log;
    Target view("view", log), doc("doc", log);
    // doc also has 1 to 4, without an update handler. If routing went on past view, command 2
    // could come out enabled.
    view.handle(1, 4, true, false);
    doc.handle(1, 9, false);

    const CCmdUI fromView = routeUpdate({&view, &doc}, 2);
    EXPECT_FALSE(fromView.enabled);
    EXPECT_TRUE(fromView.checked);
    const CCmdUI withoutUpdater = routeUpdate({&view, &doc}, 7);
    EXPECT_TRUE(withoutUpdater.enabled) << "an entry without an update handler leaves the item enabled";
    EXPECT_FALSE(withoutUpdater.checked);
    // No target has 12, so the item is disabled.
    EXPECT_FALSE(routeUpdate({&view, &doc}, 12).enabled);
    EXPECT_TRUE(log.empty()) << "asking for the state runs no handler";
}

} // namespace
} // namespace norvia
