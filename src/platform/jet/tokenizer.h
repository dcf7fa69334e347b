#pragma once

#include <QList>
#include <QString>

namespace jet {

// One lexical unit of the old dialect. Literals keep their value (not their
// spelling), so that nothing later has to look at quotes again.
struct Token {
    enum class Kind {
        Word,        // a name or a keyword, as typed (keywords are found by comparing without case)
        Name,        // a [bracketed] name: never a keyword
        Number,      // digits as typed: 12, 1.5, .5, 1E3
        Text,        // a "..." or '...' literal; value holds the text without quotes
        DateTime,    // a #...# literal; value holds the ISO text
        Operator,    // = <> < > <= >= + - * / \ & ^
        LParen,
        RParen,
        Comma,
        Dot,
        Semicolon,
        Question,    // a ? parameter marker
        End,
    };
    Kind kind = Kind::End;
    QString value;
    int position = 0;   // 0-based offset in the statement text, for error messages

    // A Word equal to keyword, ignoring case. Keywords are ASCII and case
    // folding keeps every character one unit long: a word of another length
    // is never the keyword, and most words a parser asks about are told
    // apart by their length alone.
    bool isWord(QLatin1StringView keyword) const
    {
        return kind == Kind::Word && value.size() == keyword.size()
               && value.compare(keyword, Qt::CaseInsensitive) == 0;
    }
    bool isWord(const char* keyword) const { return isWord(QLatin1StringView(keyword)); }
    bool isOperator(const char* op) const;
};

// Splits one statement into tokens in one pass over the text. Raises
// vb::Error (SyntaxError) on an unclosed literal or name, a malformed date or
// a character the dialect does not know; the message names the position only.
QList<Token> tokenize(const QString& text);

// The ISO text ("YYYY-MM-DD" or "YYYY-MM-DD HH:MM:SS") of the inside of a
// #...# literal: m/d/yyyy (the old engine's order), yyyy-mm-dd, optionally a
// time hh:nn[:ss] [AM|PM], or a time alone (on 30/12/1899). Empty when invalid.
QString isoFromDateLiteral(const QString& inside);

} // namespace jet
