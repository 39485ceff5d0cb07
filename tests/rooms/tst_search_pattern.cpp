/*
 * Table-driven checks of two wildcard matchers: containsPattern looks for a pattern anywhere in a
 * field, and matchPattern must cover the whole text. Both return a PatternMatch whose valid flag
 * says whether the pattern parsed and whose matches flag gives the result. Each _data slot fills
 * rows that QtTest feeds, one at a time, to the slot of the same name without the suffix, which
 * fetches them by column name.
 */
#include "rooms/search_pattern.h"

#include <QtTest>

using namespace zuke;

class SearchPatternTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void contains_data();
    void contains();
    void wholeMatch_data();
    void wholeMatch();
};

void SearchPatternTest::contains_data()
{
    // Column order and types must agree with the QFETCH calls in contains().
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("search");
    // Rows with an invalid pattern also expect matches to be false.
    QTest::addColumn<bool>("valid");
    QTest::addColumn<bool>("matches");
    QTest::newRow("plain substring") << "A101"
                                     << "10" << true << true;
    QTest::newRow("case matters") << "a101"
                                  << "A1" << true << false;
    QTest::newRow("chinese name") << "张三丰"
                                  << "三" << true << true;
    // "A?0" fits the first three characters of "A101", with ? taking the first "1".
    QTest::newRow("question mark: one character") << "A101"
                                                  << "A?0" << true << true;
    QTest::newRow("hash: one digit") << "A101"
                                     << "A#0" << true << true;
    // "A" occurs only at the start of "AB01", and the next character is a letter, so there is no
    // match anywhere.
    QTest::newRow("hash does not take a letter") << "AB01"
                                                 << "A#" << true << false;
    QTest::newRow("star inside") << "13912345678"
                                 << "139*78" << true << true;
    QTest::newRow("list") << "B202"
                          << "[AB]2" << true << true;
    QTest::newRow("range") << "C303"
                           << "[A-C]3" << true << true;
    QTest::newRow("negated list") << "D404"
                                  << "[!A-C]4" << true << true;
    QTest::newRow("negated list excludes") << "A4"
                                           << "[!A-C]4" << true << false;
    // "[[]" is a list holding only "[", so the rest "1]" must follow literally, as it does in
    // "房[1]".
    QTest::newRow("bracketed bracket is literal") << "房[1]"
                                                  << "[[]1]" << true << true;
    QTest::newRow("percent is literal") << "100%"
                                        << "0%" << true << true;
    // The row expects "[]" to take no character, leaving "A1", which starts "A101".
    QTest::newRow("empty list matches nothing extra") << "A101"
                                                      << "A[]1" << true << true;
    // An unmatched bracket makes the whole pattern invalid rather than literal.
    QTest::newRow("unmatched bracket is invalid") << "A101"
                                                  << "A[1" << false << false;
    QTest::newRow("descending range is invalid") << "A101"
                                                 << "[z-a]" << false << false;
    // A pattern needing one character cannot be found in an empty field.
    QTest::newRow("empty field") << ""
                                 << "1" << true << false;
}

void SearchPatternTest::contains()
{
    QFETCH(QString, field);
    QFETCH(QString, search);
    QFETCH(bool, valid);
    QFETCH(bool, matches);
    // The substring search runs for each row.
    const PatternMatch r = containsPattern(field, search);
    QCOMPARE(r.valid, valid);
    QCOMPARE(r.matches, matches);
}

void SearchPatternTest::wholeMatch_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("matches");
    QTest::newRow("exact") << "abc"
                           << "abc" << true;
    // Unlike containsPattern, the pattern must use up the whole text, so the trailing "d" makes
    // the match fail.
    QTest::newRow("needs the whole text") << "abcd"
                                          << "abc" << false;
    QTest::newRow("star alone matches empty") << ""
                                              << "*" << true;
    QTest::newRow("question needs a character") << ""
                                                << "?" << false;
    // Twenty a's and a b can never match a pattern ending in "c"; the row only requires the false
    // result.
    QTest::newRow("many stars backtrack") << "aaaaaaaaaaaaaaaaaaaab"
                                          << "*a*a*a*a*a*c" << false;
    // A dash with nothing after it inside a list is taken as a plain character.
    QTest::newRow("dash at the end of a list is literal") << "-"
                                                          << "[a-]" << true;
}

void SearchPatternTest::wholeMatch()
{
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    QFETCH(bool, matches);
    const PatternMatch r = matchPattern(text, pattern);
    // Every row here must hold a valid pattern.
    QVERIFY(r.valid);
    QCOMPARE(r.matches, matches);
}

// The matchers need no widgets, so a core application is enough.
QTEST_GUILESS_MAIN(SearchPatternTest)
#include "tst_search_pattern.moc"
