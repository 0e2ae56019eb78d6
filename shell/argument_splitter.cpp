/*
 * Splits argument text in one pass, keeping each argument in a buffer that is pushed when a blank
 * ends it or the text ends. A flag notes that an argument has begun, so quoted empty text still
 * yields an argument.
 */
#include "shell/argument_splitter.h"

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

} // namespace

std::vector<std::string> SplitArguments(std::string_view text) {
    std::vector<std::string> arguments;
    std::string current;
    bool inArgument = false; // so that "" still makes an (empty) argument
    std::size_t i = 0;
    while (i < text.size()) {
        // The index moves past c at once, so text[i] below is always the character after it.
        char c = text[i++];
        if (IsBlank(c)) {
            if (inArgument) {
                arguments.push_back(std::move(current));
                // A moved-from string has no guaranteed contents, so it is cleared before the next
                // argument fills it.
                current.clear();
                inArgument = false;
            }
            continue;
        }
        inArgument = true;
        if (c == '\'') {
            while (i < text.size() && text[i] != '\'') {
                current += text[i++];
            }
            // For an unclosed quote this steps past the end, which only ends the loop.
            ++i; // the closing quote
        } else if (c == '"') {
            while (i < text.size() && text[i] != '"') {
                if (text[i] == '\\' && i + 1 < text.size() &&
                    (text[i + 1] == '"' || text[i + 1] == '\\')) {
                    ++i;
                }
                current += text[i++];
            }
            ++i;
        } else if (c == '\\' && i < text.size()) {
            current += text[i++];
        } else {
            current += c;
        }
    }
    if (inArgument) {
        arguments.push_back(std::move(current));
    }
    return arguments;
}
