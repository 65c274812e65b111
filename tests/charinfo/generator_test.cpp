// The committed tables are what the generator makes now from the Unicode 6.0.0 data files.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace norvia {
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(CharTablesGenerator, CommittedTablesMatchFreshRun)
{
    const char* sourceDir = std::getenv("NORVIA_SOURCE_DIR");
    ASSERT_NE(sourceDir, nullptr) << "NORVIA_SOURCE_DIR is set by the test registration";
    const fs::path source = sourceDir;
    const fs::path data = source / ".." / "shared" / "ucd-6.0.0";
    if (!fs::is_directory(data)) {
        // CI always has the data files beside the clone: there a missing folder is a fault.
        const char* ci = std::getenv("CI");
        if (ci && std::string(ci) == "true")
            FAIL() << "no Unicode data files at " << data << " (CI=true)";
        GTEST_SKIP() << "no Unicode data files at " << data;
    }

    const fs::path out = fs::temp_directory_path() / ("norvia-unicode-tables-" + std::to_string(::getpid()));
    fs::create_directories(out);
    const std::string command = "python3 '" + (source / "tools" / "gen_unicode_tables.py").string() + "' '" +
                                data.string() + "' '" + out.string() + "' 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    for (const char* name : {"unicode_char_records.cpp", "unicode_block_records.cpp", "unicode_name_tables.cpp"}) {
        const std::string fresh = readFile(out / name);
        ASSERT_FALSE(fresh.empty()) << name;
        // EXPECT_TRUE, not EXPECT_EQ: a difference in a 4.7 MB file is not worth printing.
        EXPECT_TRUE(fresh == readFile(source / "src" / "charinfo" / name))
            << name << " differs from a fresh run: regenerate with "
            << "python3 tools/gen_unicode_tables.py ../shared/ucd-6.0.0 src/charinfo";
    }
    fs::remove_all(out);
}

} // namespace
} // namespace norvia
