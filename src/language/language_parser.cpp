/*
 * Cuts a language text into lines, cleans them and passes keys, values and continuations to the
 * callbacks in text order, as views into the caller's text.
 */
#include "language/language_parser.h"

namespace norvia {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view cleanLine(std::string_view line)
{
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.remove_suffix(1);
    if (line.starts_with(kByteOrderMark))
        line.remove_prefix(kByteOrderMark.size());
    // Blanks go after the mark, so a first line of mark, spaces and key still yields the bare key.
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
        line.remove_prefix(1);
    return line;
}

} // namespace

void parseLanguageText(std::string_view text,
                       const std::function<void(std::string_view, std::string_view)>& onEntry,
                       const std::function<void(std::string_view)>& onContinuation)
{
    while (!text.empty()) {
        const std::size_t lf = text.find('\n');
        const std::string_view line = cleanLine(text.substr(0, lf));
        // Without a final LF, the rest is the last line and removing its whole size ends the loop;
        // npos + 1 would wrap to 0 and never finish.
        text.remove_prefix(lf == std::string_view::npos ? text.size() : lf + 1);

        if (line.empty() || line.front() == '#')
            continue;
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos)
            continue;
        if (equals == 0)
            onContinuation(line.substr(1));
        else
            onEntry(line.substr(0, equals), line.substr(equals + 1));
    }
}

} // namespace norvia
