/*
 * Turns command-line words into checked values, and loads and saves documents, with failures
 * thrown as UsageError. ArgParser removes each option it takes from args_, so a command must ask
 * for its options and flags first and call positionals last, when only plain words should be left.
 * The number parsers check the text before converting it, so the standard conversions do not meet
 * input they would reject.
 */
#include "tool/tool_args.h"

#include <algorithm>
#include <cctype>

#include "document/codepage/codepage.h"

namespace norvia::tool {

// Takes the first occurrence only. A repeated option stays in args_, and positionals then refuses
// it as unknown.
std::optional<std::string> ArgParser::option(const std::string& name)
{
    for (std::size_t i = 0; i < args_.size(); ++i) {
        if (args_[i] == name) {
            // The next word is the value whatever it looks like: in "--at --count 3" the value of
            // --at is "--count", and 3 is left over.
            if (i + 1 >= args_.size())
                throw UsageError(name + " needs a value");
            std::string value = args_[i + 1];
            args_.erase(args_.begin() + static_cast<std::ptrdiff_t>(i), args_.begin() + static_cast<std::ptrdiff_t>(i) + 2);
            return value;
        }
        // A prefix test that includes the equals sign, so "--count=5" matches --count but
        // "--counter=5" does not. "--at=" gives an empty value, which differs from nullopt.
        if (args_[i].rfind(name + "=", 0) == 0) {
            std::string value = args_[i].substr(name.size() + 1);
            args_.erase(args_.begin() + static_cast<std::ptrdiff_t>(i));
            return value;
        }
    }
    return std::nullopt;
}

// Matches the whole word, so "--count=1" is not taken as the flag. One occurrence is removed; a
// second one is left for positionals to refuse.
bool ArgParser::flag(const std::string& name)
{
    const auto it = std::find(args_.begin(), args_.end(), name);
    if (it == args_.end())
        return false;
    args_.erase(it);
    return true;
}

std::vector<std::string> ArgParser::positionals(std::size_t count, const char* usage)
{
    // Only longer words starting with two dashes count as unknown options. A bare "--" and words
    // with one dash, such as "-5", pass as positional words.
    for (const std::string& arg : args_)
        if (arg.size() > 2 && arg.rfind("--", 0) == 0)
            throw UsageError("unknown option " + arg + "\nusage: norvia-tool " + usage);
    if (args_.size() != count)
        throw UsageError(std::string("wrong number of arguments\nusage: norvia-tool ") + usage);
    return args_;
}

ReadFormat parseReadFormatName(const std::string& name)
{
    static const std::pair<const char*, ReadFormat> kNames[] = {
        {"auto", ReadFormat::Automatic},
        {"codepage", ReadFormat::Codepage},
        {"utf8", ReadFormat::Utf8},
        {"utf16", ReadFormat::Utf16},
        {"utf16be", ReadFormat::Utf16BE},
        {"utf32", ReadFormat::Utf32},
        {"utf32be", ReadFormat::Utf32BE},
        {"source", ReadFormat::SourceCode},
    };
    for (const auto& [text, id] : kNames)
        if (name == text)
            return id;
    throw UsageError("unknown read format '" + name +
                     "' (expected auto, codepage, utf8, utf16, utf16be, utf32, utf32be or source)");
}

long long parseDecimal(const std::string& text, long long min, long long max, const char* what)
{
    const bool negative = !text.empty() && text[0] == '-';
    const std::string digits = negative ? text.substr(1) : text;
    // Eighteen digits always fit a long long, so stoll cannot overflow below. Leading zeros count
    // towards the 18. The unsigned char parameter matters because isdigit is undefined for
    // negative char values.
    if (digits.empty() || digits.size() > 18 ||
        !std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); }))
        throw UsageError(std::string(what) + " '" + text + "' is not a decimal number");
    // The sign was split off for the digit test and is put back here: "-5" is checked as "5" and
    // becomes -5.
    const long long value = negative ? -std::stoll(digits) : std::stoll(digits);
    // A sign where none can stand ("-0" where the least is 0) is out of range too.
    if (value < min || value > max || (negative && min >= 0))
        throw UsageError(std::string(what) + " " + text + " is out of range (" + std::to_string(min) + " to " +
                         std::to_string(max) + ")");
    return value;
}

uint32_t parseCodePointHex(const std::string& text)
{
    std::string digits = text;
    // The prefix is dropped only when something follows it. "U+41" becomes "41", while "U+" alone
    // stays whole and fails the digit test.
    if (digits.size() > 2 && (digits[0] == 'U' || digits[0] == 'u') && digits[1] == '+')
        digits = digits.substr(2);
    if (digits.empty() || digits.size() > 8 ||
        !std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isxdigit(c); }))
        throw UsageError("code point '" + text + "' is not a hex number of 1 to 8 digits");
    // Eight hex digits are 32 bits, so the cast loses nothing. Values above 10FFFF are accepted
    // too; there is no Unicode range test here.
    return static_cast<uint32_t>(std::stoul(digits, nullptr, 16));
}

uint32_t parseCodePageNumber(const std::string& text)
{
    const auto number = static_cast<uint32_t>(parseDecimal(text, 0, 65535, "code page"));
    // 0 passes without a look at the installed code pages, as it stands for no particular page;
    // loading with Codepage then falls back on the ANSI code page.
    if (number != 0 && !codepage::installedCodePages().count(number))
        throw UsageError("code page " + text + " is not supported (see norvia-tool codepages)");
    return number;
}

// An option that is absent leaves its default, Automatic or 0. Both options are taken out of the
// parser, so this must run before positionals.
ReadOptions parseReadOptions(ArgParser& parser)
{
    ReadOptions options;
    if (const auto format = parser.option("--read"))
        options.readFormat = parseReadFormatName(*format);
    if (const auto codePage = parser.option("--codepage"))
        options.codePage = parseCodePageNumber(*codePage);
    return options;
}

// None gives an empty text, so callers test for it before they ask for a message. The last return
// serves a value that no case names.
std::string fileErrorMessage(FileError error, const std::string& path)
{
    switch (error) {
    case FileError::None: return {};
    case FileError::NotFound: return "'" + path + "': no such file";
    case FileError::FolderNotFound: return "'" + path + "': no such folder";
    case FileError::IsFolder: return "'" + path + "' is a folder, not a file";
    case FileError::AccessDenied: return "'" + path + "': permission denied";
    case FileError::TooLarge: return "'" + path + "' is too large to open (the memory for it cannot be had)";
    case FileError::ReadFailed: return "'" + path + "' could not be read";
    case FileError::WriteFailed:
    case FileError::WriteFailedNewFile: return "'" + path + "' could not be written";
    case FileError::LinkLoop: return "'" + path + "' is a symbolic link that loops";
    case FileError::NameTooLong: return "'" + path + "': name too long";
    case FileError::NoRoom:
    case FileError::NoRoomForNewFile: return "'" + path + "': not enough free space on the disk";
    case FileError::Cancelled: return "'" + path + "': cancelled";
    }
    return "'" + path + "': file error";
}

namespace {

/// Answers the code page question with the ANSI code page, as a script cannot be asked.
class AnsiChooser : public CodePageChooser {
public:
    uint32_t chooseCodePage(uint32_t) override { return codepage::ansiCodePage(); }
};

} // namespace

void loadDocument(CNorviaDoc& doc, const std::string& path, const ReadOptions& options)
{
    // Static, because the document is given a pointer to it and outlives this call. The chooser
    // holds no data, so all documents can share it.
    static AnsiChooser chooser;
    doc.setCodePageChooser(&chooser);
    const FileError error = doc.loadFile(path, {options.readFormat, options.codePage});
    if (error != FileError::None)
        throw UsageError(fileErrorMessage(error, path));
}

void saveDocument(const std::string& path, CNorviaDoc& doc)
{
    const FileError error = doc.saveFile(path);
    if (error != FileError::None)
        throw UsageError(fileErrorMessage(error, path));
}

} // namespace norvia::tool
