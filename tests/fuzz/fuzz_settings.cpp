// The settings file as anything may have left it: the frame's values and the recent file list
// read from it are in their ranges, and written again they read back as they were.

#include <QSettings>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <string>
#include <unistd.h>

#include "frame/frame_settings.h"
#include "frame/recent_file_list.h"
#include "fuzz_input.h"

using namespace norvia;

namespace {

// The process id keeps fuzzers running side by side out of each other's files. Runs within one
// process reuse the same names, so a file left by an earlier run must be overwritten or removed.
QString fileNamed(const char* name)
{
    return QString::fromStdString(std::string("/tmp/norvia-fuzz-settings-") + std::to_string(::getpid()) + "-" + name + ".ini");
}

bool writeBytes(const QString& path, const std::string& bytes)
{
    std::FILE* file = std::fopen(path.toLocal8Bit().constData(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose() flushes the buffered bytes and can itself fail, so its result counts. It stands
    // first in the condition so that the file is closed even after a short write.
    return std::fclose(file) == 0 && written;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    fuzz::FuzzInput input(data, size);
    const QString given = fileNamed("given");
    const QString again = fileNamed("again");
    // A file that could not be written says nothing about the settings code, so the input is
    // skipped and not reported.
    if (!writeBytes(given, input.rest()))
        return 0;

    FrameSettings values;
    RecentFileList recent;
    {
        QSettings settings(given, QSettings::IniFormat);
        values = readFrameSettings(settings);
        recent.read(settings);
    }
    // The value is turned into its menu command and that command is tested, so a number outside
    // the known formats shows up here.
    FUZZ_CHECK(isReadFormat(readCommandOf(values.defaultReadFormat)));
    FUZZ_CHECK(editFormatOfCommand(editCommandOf(values.defaultEditFormat)).has_value());
    FUZZ_CHECK(recent.entries().size() <= RecentFileList::kSize);
    for (const QString& path : recent.entries()) {
        FUZZ_CHECK(!path.isEmpty());
        FUZZ_CHECK(recent.entries().count(path) == 1);
    }

    // QSettings keeps the keys already in a file, so leftovers of an earlier run could hide a
    // value that was not written.
    std::remove(again.toLocal8Bit().constData());
    {
        // The inner scope matters: the destructor of QSettings writes pending changes out before
        // the next block opens the same path.
        QSettings settings(again, QSettings::IniFormat);
        writeFrameSettings(settings, values);
        recent.write(settings);
    }
    {
        QSettings settings(again, QSettings::IniFormat);
        FUZZ_CHECK(readFrameSettings(settings) == values);
        RecentFileList readBack;
        readBack.read(settings);
        FUZZ_CHECK(readBack.entries() == recent.entries());
    }
    std::remove(given.toLocal8Bit().constData());
    std::remove(again.toLocal8Bit().constData());
    return 0;
}
