/*
 * Matches a whole text against a wildcard pattern in two steps. First the pattern is split into
 * tokens, each standing for one character, a run, or nothing. Then the text is matched with a
 * table of reachable prefix lengths, which is updated once per token. A pattern that cannot be
 * tokenized gives an invalid result rather than a non-match.
 */
#include "rooms/search_pattern.h"

#include <vector>

namespace zuke {

namespace {

struct Token
{
    // Nothing is the token of an empty "[]" and consumes no character.
    enum Kind { Literal, AnyOne, Digit, AnyRun, Set, Nothing } kind = Literal;
    char32_t ch = 0;
    bool negate = false;
    std::vector<std::pair<char32_t, char32_t>> ranges;

    bool accepts(char32_t c) const
    {
        switch (kind) {
        case Literal:
            return c == ch;
        case AnyOne:
            return true;
        case Digit:
            return c >= U'0' && c <= U'9';
        case Set: {
            bool in = false;
            for (const auto& [lo, hi] : ranges)
                in = in || (c >= lo && c <= hi);
            // Comparing with negate flips the result for "[!...]": with [!0-9] and c '5', in is
            // true, so the token refuses it.
            return in != negate;
        }
        default:
            return false;
        }
    }
};

bool tokenize(const std::u32string& p, std::vector<Token>& out)
{
    for (size_t i = 0; i < p.size(); ++i) {
        Token t;
        const char32_t c = p[i];
        if (c == U'?') {
            t.kind = Token::AnyOne;
        } else if (c == U'#') {
            t.kind = Token::Digit;
        } else if (c == U'*') {
            t.kind = Token::AnyRun;
        } else if (c == U'[') {
            // The list ends at the first "]" after the "[", so "[[]" gives the list "[" and
            // matches a literal "[".
            const size_t close = p.find(U']', i + 1);
            if (close == std::u32string::npos)
                return false;
            std::u32string list = p.substr(i + 1, close - i - 1);
            i = close;
            if (list.empty()) {
                t.kind = Token::Nothing;
                out.push_back(t);
                continue;
            }
            t.kind = Token::Set;
            size_t j = 0;
            // Only a leading "!" negates. For "[!]" no ranges follow, so the token accepts every
            // character.
            if (list[0] == U'!') {
                t.negate = true;
                j = 1;
            }
            for (; j < list.size(); ++j) {
                // A "-" makes a range only between two list characters: "a-c" gives a..c, while in
                // "a-" or "-a" the "-" is taken as itself.
                if (j + 2 < list.size() && list[j + 1] == U'-') {
                    if (list[j] > list[j + 2])
                        return false;
                    t.ranges.emplace_back(list[j], list[j + 2]);
                    j += 2;
                } else {
                    t.ranges.emplace_back(list[j], list[j]);
                }
            }
        } else {
            t.ch = c;
        }
        out.push_back(t);
    }
    return true;
}

} // namespace

PatternMatch matchPattern(const QString& text, const QString& pattern)
{
    std::vector<Token> tokens;
    if (!tokenize(pattern.toStdU32String(), tokens))
        return {false, false};
    const std::u32string s = text.toStdU32String();
    // reach[j]: the first i tokens can match the first j characters.
    std::vector<char> reach(s.size() + 1, 0), next(s.size() + 1, 0);
    reach[0] = 1;
    for (const Token& t : tokens) {
        std::fill(next.begin(), next.end(), 0);
        // A "*" can end at any position at or after the first reachable one, so next is the
        // running OR of reach: {1,0,0} gives {1,1,1}.
        if (t.kind == Token::AnyRun) {
            char any = 0;
            for (size_t j = 0; j <= s.size(); ++j) {
                any = any || reach[j];
                next[j] = any;
            }
        } else if (t.kind == Token::Nothing) {
            next = reach;
        } else {
            // Every other token consumes exactly one character, moving each reachable j to j+1
            // when that character fits.
            for (size_t j = 0; j < s.size(); ++j)
                if (reach[j] && t.accepts(s[j]))
                    next[j + 1] = 1;
        }
        reach.swap(next);
    }
    // The text matches only when the tokens together reach its very end.
    return {true, reach[s.size()] != 0};
}

} // namespace zuke
