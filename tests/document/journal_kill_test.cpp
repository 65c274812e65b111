// A process making random edits through the document's own path, with its recovery journal,
// is killed with SIGKILL at random moments; the journal it leaves must give back the bytes
// of at least every edit made a second before the kill, and the file is never touched.
// NORVIA_JOURNAL_KILLS sets the number of kills (a few by default; 50 for the full run).

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "../common/temp_dir.h"
#include "document/journal_replay.h"
#include "document/recovery_journal.h"
#include "random_edits.h"

namespace norvia {
namespace {

constexpr int kEdits = 1000;
constexpr int64_t kDurableNs = 1'000'000'000;

int64_t nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

/// The child: edits `file`, telling `out` the time each edit was done, until it is killed.
[[noreturn]] void editUntilKilled(const std::string& file, const std::string& folder, unsigned seed, int out)
{
    CNorviaDoc doc;
    if (doc.loadFile(file, {}) != FileError::None)
        ::_exit(2);
    RecoveryJournal::Options options;
    options.folder = folder;
    RecoveryJournal journal(doc, options);
    std::mt19937 edits(seed);
    std::mt19937 pauses(seed + 1);
    for (int i = 0; i < kEdits; ++i) {
        test::randomStep(doc, edits);
        const int64_t done = nowNs();
        if (::write(out, &done, sizeof done) != sizeof done)
            ::_exit(3);
        std::this_thread::sleep_for(std::chrono::microseconds(pauses() % 3000));
    }
    for (;;)
        ::pause();
}

TEST(JournalKill, RecoveryAfterSigkillGivesEveryEditMadeASecondBefore)
{
    const char* asked = std::getenv("NORVIA_JOURNAL_KILLS");
    const int kills = asked ? std::atoi(asked) : 3;
    test::TempDir dir;
    std::string original(4096, 'x');
    std::mt19937 rng(99);
    for (char& c : original)
        c = static_cast<char>('A' + rng() % 26);
    const std::string file = dir.file("edited.txt", original);
    int exact = 0;
    int moreThanBound = 0;
    for (int k = 0; k < kills; ++k) {
        const std::string folder = dir.path("recovery" + std::to_string(k));
        const auto seed = static_cast<unsigned>(1000 + k);
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            editUntilKilled(file, folder, seed, pipeFds[1]);
        }
        ::close(pipeFds[1]);
        std::this_thread::sleep_for(std::chrono::milliseconds(300 + rng() % 2200));
        const int64_t killedAt = nowNs();
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself: " << status;
        std::vector<int64_t> times;
        int64_t t = 0;
        while (::read(pipeFds[0], &t, sizeof t) == sizeof t)
            times.push_back(t);
        ::close(pipeFds[0]);
        // Edits done at least a second before the kill must come back.
        std::size_t bound = 0;
        while (bound < times.size() && times[bound] <= killedAt - kDurableNs)
            ++bound;

        // The bytes after each edit, made again the same way.
        CNorviaDoc again;
        ASSERT_EQ(again.loadFile(file, {}), FileError::None);
        std::vector<std::string> states{original};
        std::mt19937 edits(seed);
        for (std::size_t i = 0; i <= times.size() && i < static_cast<std::size_t>(kEdits); ++i) {
            test::randomStep(again, edits);
            states.push_back(again.bytesBetween(0, again.byteLength()));
        }

        CNorviaDoc recovered;
        ASSERT_EQ(recovered.loadFile(file, {}), FileError::None);
        const std::vector<LeftJournal> left = leftJournals(folder);
        ASSERT_LE(left.size(), 1u);
        if (!left.empty()) {
            EXPECT_EQ(left[0].contents.lost, 0u);
            const RecoveryResult result = replayJournal(recovered, left[0].contents);
            EXPECT_EQ(result.outcome, RecoveryOutcome::Replayed) << k;
        }
        // The recovered bytes are those after some edit at or past the bound.
        std::size_t match = states.size();
        for (std::size_t j = states.size(); j-- > bound;) {
            if (states[j] == recovered.bytes()) {
                match = j;
                break;
            }
        }
        EXPECT_LT(match, states.size()) << "kill " << k << ": not the bytes after any edit since edit " << bound;
        if (match < states.size()) {
            ++exact;
            moreThanBound += match > bound ? 1 : 0;
        }
        EXPECT_EQ(dir.read("edited.txt"), original);
    }
    std::printf("kills: %d, recoveries exact: %d (of which %d held edits made within the last second)\n", kills, exact, moreThanBound);
}

} // namespace
} // namespace norvia
