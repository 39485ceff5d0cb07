#pragma once

#include <QString>

namespace zuke {

// The result of matching a text against a search pattern; `valid` is false for a pattern that cannot be
// read (an unmatched "[" or a descending range such as [z-a]).
struct PatternMatch
{
    bool valid = true;
    bool matches = false;
};

// Case-sensitive wildcard match of the whole text: "?" one character, "*" any run, "#" one digit,
// "[abc]" / "[a-z]" one character of the list, "[!abc]" one character not in it, "[]" nothing.
// Every other character stands for itself; "[[]" matches a "[".
PatternMatch matchPattern(const QString& text, const QString& pattern);

// The room search: does the field contain the search text, with the text's wildcards keeping their meaning?
inline PatternMatch containsPattern(const QString& field, const QString& searchText)
{
    return matchPattern(field, QLatin1Char('*') + searchText + QLatin1Char('*'));
}

// False for a search text that is not a valid pattern (an unmatched "[", a range such as [z-a]): the window
// says so instead of searching.
inline bool isValidSearchText(const QString& searchText)
{
    return containsPattern(QString(), searchText).valid;
}

} // namespace zuke
