// The memory the program may still take, from the system's files, and what is refused or
// mapped when a read or copy would not fit.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <string>

#include "common/temp_dir.h"
#include "document/byte_store.h"
#include "document/file_io.h"
#include "document/memory_budget.h"
#include "document/norvia_doc.h"

namespace norvia {
namespace {

constexpr std::size_t kMiB = std::size_t(1) << 20;

// The three figures differ, so a parser that took MemTotal or MemFree by mistake would miss the
// expected value. A kB here is 1024 bytes: 8000000 kB becomes 8192000000 bytes.
const char* const kMemInfo = "MemTotal:       16000000 kB\nMemFree:         1000000 kB\nMemAvailable:    8000000 kB\n";
// In a mountinfo line the fourth field is the directory that is mounted, the fifth is where it is
// mounted, and the type follows the lone dash. With / at /sys/fs/cgroup, the group
// /user.slice/app.scope lies at /sys/fs/cgroup/user.slice/app.scope.
const char* const kMountsV2 = "25 1 0:22 / /proc rw - proc proc rw\n"
                              "30 25 0:26 / /sys/fs/cgroup rw,nosuid - cgroup2 cgroup2 rw,nsdelegate\n";
// Several hierarchies side by side: the line to pick is the cgroup one whose last field names
// memory, not the cpu one before it nor the cgroup2 one after it.
const char* const kMountsV1 = "36 27 0:32 / /sys/fs/cgroup rw,relatime - tmpfs tmpfs rw,mode=755\n"
                              "37 36 0:33 / /sys/fs/cgroup/cpu rw,relatime - cgroup cgroup rw,cpu\n"
                              "40 36 0:36 / /sys/fs/cgroup/memory rw,relatime - cgroup cgroup rw,memory\n"
                              "46 36 0:42 / /sys/fs/cgroup/unified rw,relatime - cgroup2 cgroup2 rw\n";

// One made-up system: files maps a path to its contents, and expected is the room in bytes. A path
// left out of the map reads as nullopt, not as an empty string, and several cases rely on that
// being no error.
struct BudgetCase {
    const char* name;
    std::map<std::string, std::string> files;
    std::size_t expected;
};

class Budget : public testing::TestWithParam<BudgetCase> {};

TEST_P(Budget, IsTheLeastRoomTheSystemAndTheGroupsTell)
{
    const auto& files = GetParam().files;
    const auto read = [&files](const std::string& path) -> std::optional<std::string> {
        const auto found = files.find(path);
        return found == files.end() ? std::nullopt : std::optional<std::string>(found->second);
    };
    EXPECT_EQ(availableMemoryFrom(read), GetParam().expected);
}

const std::string kLeafV2 = "/sys/fs/cgroup/user.slice/app.scope/";
const std::string kLeafV1 = "/sys/fs/cgroup/memory/process_api/abc/";

// The result is the smallest of MemAvailable and, for the program's group and those above it,
// limit minus usage, where inactive file pages don't count as used. The first V2 case gives
// 2147483648 - (2000000000 - 400000000) = 547483648. V1 takes total_inactive_file, not
// inactive_file: 2147483648 - (1147483648 - 147483648) = 1147483648. Usage above the limit gives 0
// and doesn't wrap around. In the subtree case the mount's root /docker/abc is cut from the
// group's path, which leaves /sub, and \040 in the mount point is an escaped space.
INSTANTIATE_TEST_SUITE_P(
    Cases, Budget,
    testing::Values(
        BudgetCase{"NothingTold", {}, SIZE_MAX},
        BudgetCase{"MemAvailableOnly", {{"/proc/meminfo", kMemInfo}}, 8000000ull * 1024},
        BudgetCase{"V2LimitOfTheOwnGroupLessWhatItUsesButInactiveFilePages",
                   {{"/proc/meminfo", kMemInfo},
                    {"/proc/self/cgroup", "0::/user.slice/app.scope\n"},
                    {"/proc/self/mountinfo", kMountsV2},
                    {kLeafV2 + "memory.max", "2147483648\n"},
                    {kLeafV2 + "memory.current", "2000000000\n"},
                    {kLeafV2 + "memory.stat", "anon 1500000000\nfile 500000000\ninactive_file 400000000\nactive_file 100000000\n"}},
                   2147483648ull - 1600000000ull},
        BudgetCase{"V2LimitOfAGroupAbove",
                   {{"/proc/meminfo", kMemInfo},
                    {"/proc/self/cgroup", "0::/user.slice/app.scope\n"},
                    {"/proc/self/mountinfo", kMountsV2},
                    {kLeafV2 + "memory.max", "max\n"},
                    {kLeafV2 + "memory.current", "100\n"},
                    {"/sys/fs/cgroup/user.slice/memory.max", "1000000000\n"},
                    {"/sys/fs/cgroup/user.slice/memory.current", "300000000\n"}},
                   700000000},
        BudgetCase{"V2GroupOverItsLimitHasNoRoom",
                   {{"/proc/meminfo", kMemInfo},
                    {"/proc/self/cgroup", "0::/user.slice/app.scope\n"},
                    {"/proc/self/mountinfo", kMountsV2},
                    {kLeafV2 + "memory.max", "1000\n"},
                    {kLeafV2 + "memory.current", "5000\n"}},
                   0},
        BudgetCase{"V2NamespaceRootIsTheMountItself",
                   {{"/proc/meminfo", kMemInfo},
                    {"/proc/self/cgroup", "0::/\n"},
                    {"/proc/self/mountinfo", kMountsV2},
                    {"/sys/fs/cgroup/memory.max", "500000000\n"},
                    {"/sys/fs/cgroup/memory.current", "100000000\n"}},
                   400000000},
        BudgetCase{"V2MountOfASubtree",
                   {{"/proc/meminfo", kMemInfo},
                    {"/proc/self/cgroup", "0::/docker/abc/sub\n"},
                    {"/proc/self/mountinfo", "30 25 0:26 /docker/abc /sys/fs/cgroup\\040x rw - cgroup2 cgroup2 rw\n"},
                    {"/sys/fs/cgroup x/sub/memory.max", "900000000\n"},
                    {"/sys/fs/cgroup x/sub/memory.current", "100000000\n"}},
                   800000000},
        BudgetCase{"V1MemoryController",
                   {{"/proc/meminfo", kMemInfo},
                    {"/proc/self/cgroup", "9:name=systemd:/\n4:memory:/process_api/abc\n3:cpuset:/\n0::/\n"},
                    {"/proc/self/mountinfo", kMountsV1},
                    {kLeafV1 + "memory.limit_in_bytes", "2147483648\n"},
                    {kLeafV1 + "memory.usage_in_bytes", "1147483648\n"},
                    {kLeafV1 + "memory.stat", "cache 100\ninactive_file 5\ntotal_inactive_file 147483648\n"},
                    {"/sys/fs/cgroup/memory/memory.limit_in_bytes", "9223372036854771712\n"}},
                   1147483648},
        BudgetCase{"V1WithoutALimit",
                   {{"/proc/meminfo", kMemInfo},
                    {"/proc/self/cgroup", "4:memory:/process_api/abc\n"},
                    {"/proc/self/mountinfo", kMountsV1},
                    {kLeafV1 + "memory.limit_in_bytes", "9223372036854771712\n"},
                    {kLeafV1 + "memory.usage_in_bytes", "1000\n"}},
                   8000000ull * 1024},
        BudgetCase{"SystemTighterThanTheGroup",
                   {{"/proc/meminfo", "MemAvailable:      1000 kB\n"},
                    {"/proc/self/cgroup", "0::/user.slice/app.scope\n"},
                    {"/proc/self/mountinfo", kMountsV2},
                    {kLeafV2 + "memory.max", "2147483648\n"},
                    {kLeafV2 + "memory.current", "0\n"}},
                   1024000}),
    [](const auto& info) { return info.param.name; });

TEST(MemoryBudget, ThisSystemTellsAFigure)
{
    EXPECT_GT(availableMemory(), 0u);
}

/// Sets what the program takes for the memory available while it lives.
class AvailableMemory {
public:
    explicit AvailableMemory(std::size_t bytes) { overrideAvailableMemory(bytes); }
    // Clears the override altogether and doesn't restore one that an outer object had set: once an
    // inner object ends, the outer one has no effect any more.
    ~AvailableMemory() { overrideAvailableMemory(std::nullopt); }
    // A copy would clear the override at its own end, while the first object still lives.
    AvailableMemory(const AvailableMemory&) = delete;
    AvailableMemory& operator=(const AvailableMemory&) = delete;
};

/// Room for 2 MiB beside what the rest of the program keeps.
constexpr std::size_t kRoom = 64 * kMiB + 2 * kMiB;

TEST(MemoryBudget, ACopyFitsWithRoomToSpare)
{
    const AvailableMemory available(kRoom);
    // 66 MiB available less the 64 MiB kept back leaves exactly 2 MiB, and the bound is inclusive:
    // one byte more is refused.
    EXPECT_TRUE(memoryFits(2 * kMiB));
    EXPECT_FALSE(memoryFits(2 * kMiB + 1));
    EXPECT_THROW(requireMemory(3 * kMiB), MemoryRefused);
    // Replaces the override set by available for the rest of the test. 0 is less than the 64 MiB
    // kept back, so the refusal of 1 MiB also shows that the subtraction doesn't wrap around to a
    // huge room.
    const AvailableMemory none(0);
    EXPECT_TRUE(memoryFits(1000)); // small requests are not looked at
    EXPECT_FALSE(memoryFits(kMiB));
}

TEST(MemoryBudget, AFileThatWouldNotFitIsMappedOrRefusedBeforeItIsRead)
{
    test::TempDir temp;
    const std::string file = temp.file("large", std::string(3 * kMiB, 'x'));
    const AvailableMemory available(kRoom);
    std::string out = "kept";
    std::shared_ptr<const MappedFile> mapped;
    EXPECT_EQ(readWholeFile(file, out), FileError::TooLarge);
    EXPECT_EQ(out, "kept");
    // The same file that readWholeFile() refused is opened here by mapping: the contents arrive in
    // mapped and out stays as it was, so a caller has to look at mapped to know where the bytes
    // are.
    ASSERT_EQ(loadWholeFile(file, out, mapped, CNorviaDoc::kMapFilesFrom), FileError::None);
    ASSERT_TRUE(mapped);
    EXPECT_EQ(mapped->size(), 3 * kMiB);
    EXPECT_EQ(out, "kept");

    // A document opens it so, and edits and saves it.
    CNorviaDoc doc;
    ASSERT_EQ(doc.loadFile(file, {ReadFormat::Codepage, 1252}), FileError::None);
    EXPECT_EQ(doc.byteLength(), static_cast<int64_t>(3 * kMiB));
    doc.changeBytes(0, 1, "y");
    // Saves over the very file that the document was opened from, while mapped still holds a
    // mapping of it. The bytes that were not edited have to survive this, so the read-back
    // compares all 3 MiB.
    ASSERT_EQ(doc.saveFile(file), FileError::None);
    std::ifstream in(file, std::ios::binary);
    // Braces, since with parentheses this line would declare a function.
    const std::string saved{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(saved, "y" + std::string(3 * kMiB - 1, 'x'));
}

TEST(MemoryBudget, AnEditThatWouldNotFitIsRefusedAndChangesNothing)
{
    CNorviaDoc doc;
    doc.changeBytes(0, 0, "abc");
    ByteStore store;
    store = "abc";
    const AvailableMemory available(kRoom);
    const std::string large(3 * kMiB, 'z');
    // The check has to come before the first change: bytes and character count are both compared
    // after the throw, and a half-done insertion would show in one of them.
    EXPECT_THROW(doc.changeBytes(1, 0, large), MemoryRefused);
    EXPECT_EQ(doc.bytesBetween(0, doc.byteLength()), "abc");
    EXPECT_EQ(doc.charCount(), 3);
    EXPECT_THROW(store.replace(0, 1, large), MemoryRefused);
    EXPECT_EQ(store, "abc");
    // What fits is done.
    doc.changeBytes(1, 0, std::string(kMiB, 'z'));
    EXPECT_EQ(doc.byteLength(), static_cast<int64_t>(kMiB + 3));
}

} // namespace
} // namespace norvia
