# cmake -DINPUT=file -DOUTPUT=source.cpp -P embed_bytes.cmake
# Writes a C++ source that defines the bytes of INPUT, exactly, for builtInLanguageText().
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hexLength)
math(EXPR size "${hexLength} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){16})" "\\1\n    " bytes "${bytes}")
file(WRITE "${OUTPUT}.tmp"
"// Generated from ${INPUT}; do not edit.
#include <cstddef>
#include <string_view>

namespace norvia {
namespace {
// One extra zero byte so that an empty file still gives a valid array.
const unsigned char kBytes[] = {
    ${bytes}0x00
};
} // namespace

std::string_view builtInLanguageText()
{
    return {reinterpret_cast<const char*>(kBytes), ${size}};
}

} // namespace norvia
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
