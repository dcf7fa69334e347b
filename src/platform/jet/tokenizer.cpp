/*
 * Cuts a statement into tokens in one pass from left to right, the first character of each token
 * deciding which reader takes it. tokenize() hands the text to a Tokenizer, whose run() closes the
 * list with an End token; a malformed piece ends the pass with the exception of raiseSyntaxError.
 * Literals arrive decoded: doubled quotes become one, and text between # marks goes through
 * isoFromDateLiteral, which relies on readDate and readTime and reports bad input as an empty
 * string instead of raising.
 */
#include "platform/jet/tokenizer.h"

#include "platform/jet/syntaxerror.h"

#include <QDate>
#include <QTime>
#include <optional>

namespace jet {

bool Token::isOperator(const char* op) const
{
    // The kind is checked as well, so a quoted "=" does not pass for the operator.
    return kind == Kind::Operator && value == QLatin1String(op);
}

namespace {

bool isNameStart(QChar c)
{
    return c.isLetter() || c == u'_';
}

bool isNamePart(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// The readers share the cursor pos_: each finds it on the first character of its token and leaves
// it just behind the last one.
class Tokenizer {
public:
    explicit Tokenizer(const QString& text) : text_(text) {}

    QList<Token> run()
    {
        while (skipBlanks()) {
            const QChar c = text_[pos_];
            // Kept before a reader moves pos_, so that the token carries the place where it
            // begins.
            const int start = pos_;
            if (c == u'"' || c == u'\'')
                add(Token::Kind::Text, quoted(c), start);
            else if (c == u'[')
                add(Token::Kind::Name, bracketed(), start);
            else if (c == u'#')
                add(Token::Kind::DateTime, dateLiteral(), start);
            else if (c.isDigit() || (c == u'.' && nextIsDigit() && !afterName()))
                add(Token::Kind::Number, number(), start);
            else if (isNameStart(c))
                add(Token::Kind::Word, word(), start);
            else
                punctuation(c, start);
        }
        // Empty or blank text gives a list with this token alone, so the list is never empty.
        add(Token::Kind::End, QString(), pos_);
        return tokens_;
    }

private:
    bool skipBlanks()
    {
        while (pos_ < text_.size() && text_[pos_].isSpace())
            ++pos_;
        return pos_ < text_.size();
    }

    void add(Token::Kind kind, QString value, int position)
    {
        tokens_.append(Token{kind, std::move(value), position});
    }

    bool nextIsDigit() const
    {
        return pos_ + 1 < text_.size() && text_[pos_ + 1].isDigit();
    }

    // "T.5" never occurs, but a name followed by a dot must stay a qualifier.
    bool afterName() const
    {
        if (tokens_.isEmpty())
            return false;
        const auto kind = tokens_.last().kind;
        return kind == Token::Kind::Word || kind == Token::Kind::Name || kind == Token::Kind::RParen;
    }

    // A quoted literal; the quote doubled inside stands for itself.
    QString quoted(QChar quote)
    {
        const int start = pos_++;
        QString value;
        while (true) {
            const int close = text_.indexOf(quote, pos_);
            if (close < 0)
                raiseSyntaxError(QStringLiteral("stringa non chiusa"), start);
            value += QStringView(text_).mid(pos_, close - pos_);
            pos_ = close + 1;
            // A quote right after the closing one continues the literal. In 'it''s' the first
            // round takes "it" and adds one quote, the second takes "s", giving it's.
            if (pos_ < text_.size() && text_[pos_] == quote) {
                value += quote;
                ++pos_;
                continue;
            }
            return value;
        }
    }

    QString bracketed()
    {
        const int start = pos_;
        const QString name = enclosed(u']', QStringLiteral("nome tra parentesi quadre non chiuso"));
        if (name.isEmpty())
            raiseSyntaxError(QStringLiteral("nome vuoto"), start);
        return name;
    }

    // The token holds the ISO form, not the text as written.
    QString dateLiteral()
    {
        const int start = pos_;
        const QString iso = isoFromDateLiteral(enclosed(u'#', QStringLiteral("data non chiusa")));
        if (iso.isEmpty())
            raiseSyntaxError(QStringLiteral("data non valida"), start);
        return iso;
    }

    // The text between the opening character at pos_ and the next close,
    // which has no escape; reading goes on after the close.
    QString enclosed(char16_t close, const QString& unclosedError)
    {
        const int start = pos_;
        const int end = text_.indexOf(QChar(close), pos_ + 1);
        if (end < 0)
            raiseSyntaxError(unclosedError, start);
        pos_ = end + 1;
        return text_.mid(start + 1, end - start - 1);
    }

    // Returns the digits as written, without converting them; "5." and ".5" are both accepted.
    QString number()
    {
        const int start = pos_;
        skipDigits();
        if (pos_ < text_.size() && text_[pos_] == u'.') {
            ++pos_;
            skipDigits();
        }
        // An exponent only when digits follow, so that "5END" stays 5 END.
        if (pos_ < text_.size() && (text_[pos_] == u'E' || text_[pos_] == u'e')) {
            // p looks ahead while pos_ waits: in "1E-3" it passes E and the sign, finds 3 and the
            // exponent is taken; in "2E+x" it finds no digit, and the number ends after 2.
            int p = pos_ + 1;
            if (p < text_.size() && (text_[p] == u'+' || text_[p] == u'-'))
                ++p;
            if (p < text_.size() && text_[p].isDigit()) {
                pos_ = p;
                skipDigits();
            }
        }
        return text_.mid(start, pos_ - start);
    }

    void skipDigits()
    {
        while (pos_ < text_.size() && text_[pos_].isDigit())
            ++pos_;
    }

    QString word()
    {
        const int start = pos_;
        while (pos_ < text_.size() && isNamePart(text_[pos_]))
            ++pos_;
        return text_.mid(start, pos_ - start);
    }

    void punctuation(QChar c, int start)
    {
        ++pos_;
        // At the end of the text next is a null character, which matches none of the second
        // characters tested below.
        const QChar next = pos_ < text_.size() ? text_[pos_] : QChar();
        switch (c.unicode()) {
        case '(': add(Token::Kind::LParen, QStringLiteral("("), start); return;
        case ')': add(Token::Kind::RParen, QStringLiteral(")"), start); return;
        case ',': add(Token::Kind::Comma, QStringLiteral(","), start); return;
        case '.': add(Token::Kind::Dot, QStringLiteral("."), start); return;
        case ';': add(Token::Kind::Semicolon, QStringLiteral(";"), start); return;
        case '?': add(Token::Kind::Question, QStringLiteral("?"), start); return;
        case '<':
            // Only adjacent characters join: "<>" is one operator, "< >" two.
            if (next == u'>' || next == u'=') {
                ++pos_;
                add(Token::Kind::Operator, QString(c) + next, start);
            } else {
                add(Token::Kind::Operator, QStringLiteral("<"), start);
            }
            return;
        case '>':
            if (next == u'=') {
                ++pos_;
                add(Token::Kind::Operator, QStringLiteral(">="), start);
            } else {
                add(Token::Kind::Operator, QStringLiteral(">"), start);
            }
            return;
        case '=': case '+': case '-': case '*': case '/': case '\\': case '&': case '^':
            add(Token::Kind::Operator, QString(c), start);
            return;
        default:
            raiseSyntaxError(QStringLiteral("carattere non valido"), start);
        }
    }

    // A reference, not a copy: the text must outlive the Tokenizer.
    const QString& text_;
    int pos_ = 0;
    QList<Token> tokens_;
};

// Reads up to three numbers separated by sep; false when the text does not
// have that shape.
bool splitNumbers(const QString& text, QChar sep, int count, int* out)
{
    // The number of parts must be exactly count, and out needs room for that many. A wrong number
    // of parts returns before out is touched, but a bad part may leave it half filled.
    const QStringList parts = text.split(sep);
    if (parts.size() != count)
        return false;
    for (int i = 0; i < count; ++i) {
        bool ok = false;
        out[i] = parts[i].trimmed().toInt(&ok);
        if (!ok || parts[i].trimmed().isEmpty())
            return false;
    }
    return true;
}

// Slashes mean month/day/year, dashes year-month-day. An impossible day such as 2/30/2024 gives
// nullopt.
std::optional<QDate> readDate(const QString& text)
{
    int n[3];
    if (splitNumbers(text, u'/', 3, n)) {
        int year = n[2];
        // The width as written decides, not the value: 29 becomes 2029 and 30 becomes 1930, while
        // 0029 stays the year 29.
        if (text.split(u'/')[2].trimmed().size() <= 2)
            year += year < 30 ? 2000 : 1900;
        const QDate d(year, n[0], n[1]);
        return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
    }
    if (splitNumbers(text, u'-', 3, n)) {
        const QDate d(n[0], n[1], n[2]);
        return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
    }
    return std::nullopt;
}

std::optional<QTime> readTime(QString text)
{
    text = text.trimmed();
    int pmShift = -1;   // -1: 24-hour clock
    if (text.endsWith(QLatin1String("AM"), Qt::CaseInsensitive)) {
        pmShift = 0;
        text.chop(2);
    } else if (text.endsWith(QLatin1String("PM"), Qt::CaseInsensitive)) {
        pmShift = 12;
        text.chop(2);
    }
    int n[3] = {0, 0, 0};
    // Three parts are tried first, then two. For "10:30" the first try fails on the count and
    // writes nothing, so the seconds stay 0.
    if (!splitNumbers(text, u':', 3, n) && !splitNumbers(text, u':', 2, n))
        return std::nullopt;
    if (pmShift >= 0) {
        if (n[0] < 1 || n[0] > 12)
            return std::nullopt;
        // The remainder turns 12 into 0 before the shift: 12:15 AM is 00:15, 12:15 PM is 12:15 and
        // 1:05 PM is 13:05.
        n[0] = n[0] % 12 + pmShift;
    }
    const QTime t(n[0], n[1], n[2]);
    return t.isValid() ? std::optional<QTime>(t) : std::nullopt;
}

} // namespace

// Accepts a date, a date with a time, or a time alone; anything else gives an empty string. "3:30
// PM" has no date before its blank, so the whole text is read as a time and becomes "1899-12-30
// 15:30:00".
QString isoFromDateLiteral(const QString& inside)
{
    // Runs of white space shrink to one blank, so the first blank parts the date from the time,
    // and the blank before AM or PM stays in rest.
    const QString text = inside.simplified();
    if (text.isEmpty())
        return {};
    const int blank = text.indexOf(u' ');
    const QString first = blank < 0 ? text : text.left(blank);
    const QString rest = blank < 0 ? QString() : text.mid(blank + 1);

    if (auto date = readDate(first)) {
        const QString day = date->toString(QStringLiteral("yyyy-MM-dd"));
        if (rest.isEmpty())
            return day;
        // Once the date is read, a bad time spoils the whole literal; it is not dropped.
        const auto time = readTime(rest);
        if (!time)
            return {};
        // Midnight is left out, so "1/2/2024 0:00" gives the same "2024-01-02" as the date alone.
        return time->msecsSinceStartOfDay() == 0
                   ? day
                   : day + u' ' + time->toString(QStringLiteral("HH:mm:ss"));
    }
    // A time alone lies on the old day 0.
    if (const auto time = readTime(text))
        return QStringLiteral("1899-12-30 ") + time->toString(QStringLiteral("HH:mm:ss"));
    return {};
}

QList<Token> tokenize(const QString& text)
{
    return Tokenizer(text).run();
}

} // namespace jet
