/*
 * Turns a value into text by a pattern. Format answers an empty pattern and "General Date" itself;
 * for the rest it takes the cached reading from parsed, whose date flag picks the route. The date
 * route converts the value with dateOf and lets DateFormatter walk the pattern again. The number
 * route picks a section by sign, zero or Null, and NumberSection lays the digits from
 * detail::toDecimalDigits into its places. Values that cannot be converted fall back on their own
 * toString.
 */
#include "format.h"

#include "numbertext.h"
#include "rounding.h"

#include <QHash>
#include <QList>
#include <QVarLengthArray>
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vb {

namespace {

// ---- Pattern scanning shared by both kinds of pattern ----------------------

// One piece of a pattern: a literal text, or a format character with the
// number of times it repeats (case folded: "Hh" is two 'h').
struct Piece {
    bool literal = false;
    QString text;      // the literal text
    QChar symbol;      // the format character, lower case
    // Stays 0 for a literal; NumberSection breaks counts above 1 into single pieces.
    int count = 0;
};

// Neighbouring literals are joined and equal symbols counted, so "#,##0.00" gives six pieces: one
// "#", a comma, two "#", one "0", the point and two "0".
QList<Piece> scanPattern(const QString& pattern)
{
    QList<Piece> pieces;
    auto addLiteral = [&](const QString& text) {
        if (!pieces.isEmpty() && pieces.back().literal)
            pieces.back().text += text;
        else
            pieces.append(Piece{true, text, QChar(), 0});
    };
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == QLatin1Char('"')) {
            const qsizetype close = pattern.indexOf(QLatin1Char('"'), i + 1);
            // An unclosed quote makes the rest of the pattern literal. i is left on the closing
            // quote, and the loop's own step moves past it.
            const qsizetype end = close < 0 ? pattern.size() : close;
            addLiteral(pattern.mid(i + 1, end - i - 1));
            i = end;
        } else if (c == QLatin1Char('\\')) {
            // The escaped character is taken as it stands, without folding its case. A backslash
            // at the very end adds nothing.
            if (i + 1 < pattern.size())
                addLiteral(QString(pattern[++i]));
        } else {
            const QChar symbol = c.toLower();
            if (!pieces.isEmpty() && !pieces.back().literal && pieces.back().symbol == symbol)
                ++pieces.back().count;
            else
                pieces.append(Piece{false, QString(), symbol, 1});
        }
    }
    return pieces;
}

// Quotes and backslashes stay in the sections, because NumberSection scans each one again. There
// is at least one section, even for an empty pattern, and "0;;" gives three, the last two empty.
QStringList splitSections(const QString& pattern)
{
    QStringList sections;
    QString current;
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        // An escaped pair is copied whole, so "\;" does not split and an escaped quote does not
        // open a quoted text. Inside quotes a backslash is an ordinary character, as in
        // scanPattern.
        if (c == QLatin1Char('\\') && !quoted && i + 1 < pattern.size()) {
            current += c;
            current += pattern[++i];
            continue;
        }
        if (c == QLatin1Char(';') && !quoted) {
            sections << current;
            current.clear();
        } else {
            current += c;
        }
    }
    sections << current;
    return sections;
}

// One unquoted date letter is enough to make the whole pattern a date pattern, so letters in a
// number pattern must be quoted or escaped: 0 "cm" formats a number, 0 cm a date.
bool isDatePattern(const QString& pattern)
{
    static const QString dateSymbols = QStringLiteral("dmyhnswqct");
    for (const Piece& piece : scanPattern(pattern))
        if (!piece.literal && dateSymbols.contains(piece.symbol))
            return true;
    return false;
}

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// ---- Dates ----------------------------------------------------------------

// The AM/PM markers a date pattern may hold, as written in the pattern.
const QStringList AmPmMarkers = {QStringLiteral("AM/PM"), QStringLiteral("am/pm"), QStringLiteral("A/P"),
                                 QStringLiteral("a/p"), QStringLiteral("AMPM")};

// Formats one date. What an element means can depend on what came before it, and afterHour_
// carries that along; formatWithDatePattern builds a new object for each call, so it starts out
// false.
class DateFormatter {
public:
    explicit DateFormatter(Date date) : date_(date) {}

    QString format(const QString& pattern)
    {
        twelveHour_ = false;
        // The marker usually stands after the hour, as in "hh:mm AM/PM", so it must be found
        // before the first element is written.
        for (const QString& marker : AmPmMarkers)
            twelveHour_ = twelveHour_ || pattern.contains(marker, Qt::CaseInsensitive);
        QString out;
        qsizetype i = 0;
        // Each call of next moves i forward by at least one character, which ends the loop.
        while (i < pattern.size())
            out += next(pattern, i);
        return out;
    }

private:
    // The text of the pattern element at i; advances i past it.
    QString next(const QString& pattern, qsizetype& i)
    {
        const QChar c = pattern[i];
        if (c == QLatin1Char('"')) {
            // Quoted text leaves afterHour_ alone, so in hh"h"mm the "mm" still means minutes.
            const qsizetype close = pattern.indexOf(QLatin1Char('"'), i + 1);
            const qsizetype end = close < 0 ? pattern.size() : close;
            const QString text = pattern.mid(i + 1, end - i - 1);
            i = end + 1;
            return text;
        }
        if (c == QLatin1Char('\\')) {
            i += 2;
            // For a backslash at the end i runs one past the pattern; the check keeps the read in
            // bounds and the caller's loop stops.
            return i - 1 < pattern.size() ? QString(pattern[i - 1]) : QString();
        }
        // Markers are tried before single letters; otherwise the "M" of "AM/PM" would be read as a
        // month.
        for (const QString& marker : AmPmMarkers) {
            if (QStringView(pattern).mid(i).startsWith(marker)) {
                i += marker.size();
                return amPm(marker);
            }
        }
        const QChar symbol = c.toLower();
        int run = 0;
        while (i + run < pattern.size() && pattern[i + run].toLower() == symbol)
            ++run;
        // element clears afterHour_, so its value is saved here for the "." case below.
        const bool afterHour = afterHour_;
        // element may use less than the run, and the rest is read as a new element: "yyy" gives
        // the two-digit year followed by the day of the year.
        const int used = element(symbol, run);
        if (used == 0) {
            ++i;
            // "hh.mm": the Italian time separator still joins hours and minutes.
            afterHour_ = afterHour && c == QLatin1Char('.');
            // The character is copied in its own case, not as the folded symbol.
            return QString(c);
        }
        i += used;
        return text_;
    }

    // Sets text_ for a run of symbol; returns how many characters it used,
    // 0 when symbol is no date element.
    int element(QChar symbol, int run)
    {
        const bool afterHour = afterHour_;
        // The flag lasts for one element: an hour sets it again below and ":" restores it, while
        // other symbols leave it cleared.
        afterHour_ = false;
        switch (symbol.unicode()) {
        case 'd':
            if (run >= 6) { text_ = longDate(); return 6; }
            if (run == 5) { text_ = shortDate(); return 5; }
            if (run == 4) { text_ = WeekdayName(Weekday(date_)); return 4; }
            if (run == 3) { text_ = WeekdayName(Weekday(date_), true); return 3; }
            text_ = run == 2 ? twoDigits(Day(date_)) : QString::number(Day(date_));
            return run;
        case 'm':
            // In "dd/mm/yyyy hh:mm" the first "mm" is the month and the second the minutes. Runs
            // of three or more are month names even after an hour.
            if (run <= 2 && afterHour) {
                text_ = run == 2 ? twoDigits(Minute(date_)) : QString::number(Minute(date_));
                return run;
            }
            if (run >= 4) { text_ = MonthName(Month(date_)); return 4; }
            if (run == 3) { text_ = MonthName(Month(date_), true); return 3; }
            text_ = run == 2 ? twoDigits(Month(date_)) : QString::number(Month(date_));
            return run;
        case 'y':
            if (run >= 4) { text_ = QStringLiteral("%1").arg(Year(date_), 4, 10, QLatin1Char('0')); return 4; }
            if (run >= 2) { text_ = twoDigits(Year(date_) % 100); return 2; }
            text_ = QString::number(DatePart(QStringLiteral("y"), date_));
            return 1;
        case 'h': {
            int hour = Hour(date_);
            // On the twelve-hour clock 0 and 12 both show as 12, and 13 as 1.
            if (twelveHour_)
                hour = hour % 12 == 0 ? 12 : hour % 12;
            text_ = run >= 2 ? twoDigits(hour) : QString::number(hour);
            afterHour_ = true;
            return std::min(run, 2);
        }
        case 'n':
            text_ = run >= 2 ? twoDigits(Minute(date_)) : QString::number(Minute(date_));
            return std::min(run, 2);
        case 's':
            text_ = run >= 2 ? twoDigits(Second(date_)) : QString::number(Second(date_));
            return std::min(run, 2);
        case 'w':
            // A single "w" is the number of the weekday, "ww" the week of the year.
            text_ = QString::number(run >= 2 ? DatePart(QStringLiteral("ww"), date_) : Weekday(date_));
            return std::min(run, 2);
        case 'q':
            text_ = QString::number(DatePart(QStringLiteral("q"), date_));
            return 1;
        case 'c':
            text_ = dateText(date_);
            return 1;
        case 't':
            // Shorter runs are no element, so next copies them out one "t" at a time.
            if (run < 5)
                return 0;
            text_ = longTime();
            return 5;
        case '/':
            text_ = QStringLiteral("/");
            return 1;
        case ':':
            text_ = QStringLiteral(":");
            afterHour_ = afterHour;   // "hh:mm" still means minutes
            return 1;
        default:
            return 0;
        }
    }

    QString amPm(const QString& marker) const
    {
        const bool morning = Hour(date_) < 12;
        if (marker == QLatin1String("A/P"))
            return morning ? QStringLiteral("A") : QStringLiteral("P");
        if (marker == QLatin1String("a/p"))
            return morning ? QStringLiteral("a") : QStringLiteral("p");
        if (marker == QLatin1String("am/pm"))
            return morning ? QStringLiteral("am") : QStringLiteral("pm");
        // "AM/PM" and "AMPM" both end here; the comparisons above are case-sensitive because the
        // marker's case decides that of the output.
        return morning ? QStringLiteral("AM") : QStringLiteral("PM");
    }

    QString shortDate() const
    {
        return twoDigits(Day(date_)) + QLatin1Char('/') + twoDigits(Month(date_)) + QLatin1Char('/')
               + QString::number(Year(date_));
    }

    QString longDate() const
    {
        return WeekdayName(Weekday(date_)) + QLatin1Char(' ') + QString::number(Day(date_)) + QLatin1Char(' ')
               + MonthName(Month(date_)) + QLatin1Char(' ') + QString::number(Year(date_));
    }

    QString longTime() const
    {
        return twoDigits(Hour(date_)) + QLatin1Char(':') + twoDigits(Minute(date_)) + QLatin1Char(':')
               + twoDigits(Second(date_));
    }

    Date date_;
    // Filled by element and read by next only when element reports characters used; after a 0 it
    // may still hold an older text.
    QString text_;
    bool twelveHour_ = false;
    // True while an "m" or "mm" coming next would mean minutes.
    bool afterHour_ = false;
};

// A text is tried as a date first and only then as an Italian number, which counts as a day number
// like any numeric value. No result means the caller shows the value unchanged.
std::optional<Date> dateOf(const Variant& value)
{
    switch (value.type()) {
    case VarType::Date: return value.dateValue();
    case VarType::String:
        if (const auto date = dateFromText(value.stringValue()))
            return *date;
        if (const auto number = detail::parseItalianNumber(value.stringValue()))
            return Date(*number);
        return std::nullopt;
    default:
        if (value.isNumericType())
            return Date(value.doubleValue());
        return std::nullopt;
    }
}

// ---- Numbers ----------------------------------------------------------------

// One section of a number pattern, read once.
struct NumberSection {
    QList<Piece> integerPart;    // pieces before the decimal point
    QList<Piece> fractionPart;   // pieces after it
    bool hasPoint = false;
    bool grouping = false;
    bool percent = false;
    int scaleThousands = 0;      // commas right before the point divide by 1000
    // Counts each "0" and "#" before the point. With 0 places appendInteger has no position to
    // fill and writes the digits after the texts.
    int integerPlaces = 0;
    // Counts the places from the first "0" on, whatever follows it: 1 for "#,##0", 3 for "0##",
    // which shows 7 as "007".
    int minIntegerDigits = 0;
    int decimals = 0;
    // The position of the last "0" after the point: "0.0#" has decimals 2 and minDecimals 1,
    // "0.#0" has 2 and 2.
    int minDecimals = 0;

    explicit NumberSection(const QString& pattern)
    {
        // Split repeated symbols into single ones: each '0' or '#' is a place.
        QList<Piece> pieces;
        for (const Piece& piece : scanPattern(pattern)) {
            if (piece.literal) {
                pieces.append(piece);
                continue;
            }
            for (int k = 0; k < piece.count; ++k)
                pieces.append(Piece{false, QString(), piece.symbol, 1});
        }
        for (const Piece& piece : pieces) {
            // Only the first unquoted point separates the parts; a later one stays in fractionPart
            // and is printed as a plain symbol.
            if (!piece.literal && piece.symbol == QLatin1Char('.') && !hasPoint) {
                hasPoint = true;
                continue;
            }
            // The sign also stays among the pieces, so it is printed where it stands. Several
            // signs still multiply by 100 only once.
            if (!piece.literal && piece.symbol == QLatin1Char('%'))
                percent = true;
            (hasPoint ? fractionPart : integerPart).append(piece);
        }
        // Needs integerPart complete, since the meaning of a comma depends on whether a place
        // follows it.
        readIntegerPart();
        for (const Piece& piece : fractionPart) {
            if (isPlace(piece)) {
                ++decimals;
                if (piece.symbol == QLatin1Char('0'))
                    minDecimals = decimals;
            }
        }
    }

    static bool isPlace(const Piece& piece)
    {
        return !piece.literal && (piece.symbol == QLatin1Char('0') || piece.symbol == QLatin1Char('#'));
    }

    static bool isComma(const Piece& piece)
    {
        return !piece.literal && piece.symbol == QLatin1Char(',');
    }

    // In "#,##0" the comma has places on both sides and sets grouping. In "0,," both commas follow
    // the last place, so 1234567 is divided by 1000 twice and shows as "1". Commas before the
    // first place have no effect.
    void readIntegerPart()
    {
        // Commas after the last place scale; a comma between places groups.
        qsizetype lastPlace = -1;
        for (qsizetype k = 0; k < integerPart.size(); ++k)
            if (isPlace(integerPart[k]))
                lastPlace = k;
        bool seenPlace = false;
        bool seenZero = false;
        for (qsizetype k = 0; k < integerPart.size(); ++k) {
            const Piece& piece = integerPart[k];
            if (isPlace(piece)) {
                seenPlace = true;
                seenZero = seenZero || piece.symbol == QLatin1Char('0');
                ++integerPlaces;
                if (seenZero)
                    ++minIntegerDigits;
            } else if (isComma(piece)) {
                if (k > lastPlace && seenPlace)
                    ++scaleThousands;
                else if (seenPlace)
                    grouping = true;
            }
        }
    }

    // The result never carries a sign of its own, as the digits come from the absolute value;
    // formatNumber puts the "-" in front.
    QString render(double magnitude) const
    {
        // One buffer for the whole text: every amount of every grid row comes here.
        const detail::DecimalDigits digits =
            detail::toDecimalDigits(scaled(magnitude), decimals, detail::Tie::AwayFromZero);
        Text out;
        appendInteger(out, digits.integerDigits);
        appendFraction(out, digits.fractionDigits);
        return QString(out.constData(), out.size());
    }

    // Whether magnitude shows as nothing but zeros, so that no "-" goes before it.
    bool showsZero(double magnitude) const
    {
        // Must scale and round exactly as render does, or the sign would disagree with the digits
        // shown: 0.004 is zero under "0.00" but not under "0.000".
        return detail::toDecimalDigits(scaled(magnitude), decimals, detail::Tie::AwayFromZero).isZero();
    }

private:
    using Text = QVarLengthArray<QChar, 64>;

    // Scaling comes before rounding: 0.256 under "0%" becomes 25.6 and shows as "26%".
    double scaled(double magnitude) const
    {
        double x = magnitude * (percent ? 100.0 : 1.0);
        for (int k = 0; k < scaleThousands; ++k)
            x /= 1000.0;
        return x;
    }

    void appendInteger(Text& out, std::string digits) const
    {
        // Values below 1 arrive with no integer digits at all. "0" pads them to one zero, while
        // "#" leaves them empty, so 0.5 under "#.00" shows as ",50".
        if (int(digits.size()) < minIntegerDigits)
            digits.insert(0, std::size_t(minIntegerDigits) - digits.size(), '0');
        // A pattern such as ".00" has no place for the integer digits, but they are not lost: 12.5
        // shows as "12,50".
        if (integerPlaces == 0) {
            appendLiterals(out, integerPart);
            for (const char c : digits)
                out.append(QLatin1Char(c));
            return;
        }
        // Written from the right, backwards, and turned round at the end.
        const qsizetype start = out.size();
        // Places take digits from the right and the leftmost place takes all that are left. Under
        // "#,##0", 1234567 gives 7, 6, 5 to the first three places and 4, 3, 2, 1 to the last,
        // with dots after 5 and 2; turned round this reads "1.234.567".
        std::size_t next = digits.size();   // digits still to place, from the right
        int placed = 0;
        int placesLeft = integerPlaces;
        auto placeDigit = [&]() {
            // The dot is written only when another digit follows, so none can end up in front of
            // the number.
            if (grouping && placed > 0 && placed % 3 == 0)
                out.append(QLatin1Char('.'));
            out.append(QLatin1Char(digits[--next]));
            ++placed;
        };
        for (qsizetype k = integerPart.size() - 1; k >= 0; --k) {
            const Piece& piece = integerPart[k];
            if (isPlace(piece)) {
                --placesLeft;
                if (placesLeft == 0) {
                    while (next > 0)
                        placeDigit();
                } else if (next > 0) {
                    // A place with no digit left writes nothing; required zeros were already added
                    // to digits above.
                    placeDigit();
                }
            } else if (piece.literal) {
                // Literal text goes in backwards too, so that the final reversal restores it.
                for (qsizetype i = piece.text.size() - 1; i >= 0; --i)
                    out.append(piece.text[i]);
            } else if (!isComma(piece)) {
                out.append(piece.symbol);
            }
        }
        // Only what this call wrote is reversed; anything already in the buffer stays.
        std::reverse(out.begin() + start, out.end());
    }

    // digits holds exactly one character for each place in fractionPart, so next cannot run past
    // it.
    void appendFraction(Text& out, const std::string& digits) const
    {
        if (!hasPoint)
            return;
        std::size_t shown = digits.size();
        // Only trailing zeros beyond the last "0" place are dropped: 1.5 under "0.0#" has digits
        // "50" and shows as "1,5".
        while (shown > std::size_t(minDecimals) && digits[shown - 1] == '0')
            --shown;
        // The comma is written even when no decimals remain: 2 under "0.##" shows as "2,".
        out.append(QLatin1Char(','));
        std::size_t next = 0;
        for (const Piece& piece : fractionPart) {
            if (isPlace(piece)) {
                if (next < shown)
                    out.append(QLatin1Char(digits[next++]));
            } else if (piece.literal) {
                out.append(piece.text.constData(), piece.text.size());
            } else if (!isComma(piece)) {
                out.append(piece.symbol);
            }
        }
    }

    // Commas are left out, being instructions for grouping or scaling and not text.
    static void appendLiterals(Text& out, const QList<Piece>& pieces)
    {
        for (const Piece& piece : pieces) {
            if (piece.literal)
                out.append(piece.text.constData(), piece.text.size());
            else if (!isComma(piece))
                out.append(piece.symbol);
        }
    }
};

// A pattern read once: whether it formats dates, else its sections (positive,
// negative, zero, Null) each read as a number section.
struct ParsedPattern {
    bool date = false;
    bool dayMonthYear = false;            // "dd/mm/yyyy", the lists' date column
    // Left empty for a date pattern, like numbers, so neither may be indexed when date is set.
    QStringList sections;
    std::vector<NumberSection> numbers;   // one per section
};

// The program formats with a few fixed patterns, over and over (every amount
// of every grid row): each is read the first time only.
std::shared_ptr<const ParsedPattern> parsed(const QString& pattern)
{
    // Each thread has its own cache, so no lock is needed. Callers share ownership of a reading,
    // and one in use survives when the cache is cleared.
    thread_local QHash<QString, std::shared_ptr<const ParsedPattern>> cache;
    if (const auto known = cache.constFind(pattern); known != cache.constEnd())
        return *known;
    auto read = std::make_shared<ParsedPattern>();
    read->date = isDatePattern(pattern);
    read->dayMonthYear = pattern.compare(QLatin1String("dd/mm/yyyy"), Qt::CaseInsensitive) == 0;
    if (!read->date) {
        read->sections = splitSections(pattern);
        // The numbers keep the order of the sections, and formatNumber uses the same index for
        // both. As splitSections gives at least one section, numbers[0] exists.
        for (const QString& section : read->sections)
            read->numbers.emplace_back(section);
    }
    // Patterns built from data would grow it without end.
    if (cache.size() >= 256)
        cache.clear();
    cache.insert(pattern, read);
    return read;
}

QString formatNumber(double value, const ParsedPattern& pattern)
{
    const QStringList& sections = pattern.sections;
    // The test is on the value before rounding: 0.001 under a two-decimal pattern uses the first
    // section, although its digits are all zeros. An empty third section also leaves zero to the
    // first.
    if (value == 0.0 && sections.size() >= 3 && !sections[2].isEmpty())
        return pattern.numbers[2].render(0.0);
    // A negative section shows the bare magnitude and must bring its own mark: -3 under
    // "0.00;(0.00)" is "(3,00)".
    if (value < 0.0 && sections.size() >= 2 && !sections[1].isEmpty())
        return pattern.numbers[1].render(-value);
    const NumberSection& section = pattern.numbers[0];
    const double magnitude = value < 0.0 ? -value : value;
    const QString text = section.render(magnitude);
    // An amount that rounds to nothing shows without a sign.
    return value < 0.0 && !section.showsZero(magnitude) ? QLatin1Char('-') + text : text;
}

// A date counts as its day number here, the reverse of what dateOf does with numbers.
std::optional<double> numberOf(const Variant& value)
{
    if (value.isString())
        return detail::parseItalianNumber(value.stringValue());
    if (value.isNumericType() || value.type() == VarType::Date)
        return value.doubleValue();
    return std::nullopt;
}

QString formatWithNumberPattern(const Variant& value, const ParsedPattern& pattern)
{
    // The fourth section is rendered with 0, which adds no digits when the section is only quoted
    // text; a "0" place in it would show a zero.
    if (value.isNull())
        return pattern.sections.size() >= 4 ? pattern.numbers[3].render(0.0) : QString();
    // Empty is settled before numberOf is asked, so it shows as nothing and not as a zero.
    if (value.isEmpty())
        return QString();
    if (const auto number = numberOf(value))
        return formatNumber(*number, pattern);
    return value.toString();
}

QString formatWithDatePattern(const Variant& value, const QString& pattern, const ParsedPattern& read)
{
    if (value.isNull() || value.isEmpty())
        return QString();
    // The common day, month and year pattern skips the element-by-element walk and goes to
    // dayText.
    if (const auto date = dateOf(value))
        return read.dayMonthYear ? dayText(*date) : DateFormatter(*date).format(pattern);
    return value.toString();
}

} // namespace

// Null and Empty are tested inside each branch, because only a number pattern can have a text for
// Null.
QString Format(const Variant& value, const QString& pattern)
{
    if (pattern.isEmpty() || pattern.compare(QLatin1String("General Date"), Qt::CaseInsensitive) == 0) {
        if (value.isNull() || value.isEmpty())
            return QString();
        if (!pattern.isEmpty() && value.type() != VarType::String)
            return dateText(value.toDate());
        // Under "General Date" a text that reads as a date is rewritten in the standard form; any
        // other text comes back as it is.
        if (!pattern.isEmpty())
            if (const auto date = dateFromText(value.stringValue()))
                return dateText(*date);
        return value.toString();
    }
    // Holding the pointer for the whole call keeps the sections alive whatever happens to the
    // cache.
    const std::shared_ptr<const ParsedPattern> read = parsed(pattern);
    if (read->date)
        return formatWithDatePattern(value, pattern, *read);
    return formatWithNumberPattern(value, *read);
}

} // namespace vb
