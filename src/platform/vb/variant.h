#pragma once

#include "currency.h"
#include "date.h"
#include "error.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <variant>

namespace vb {

// The subtypes of a Variant, numbered as the old VarType function numbered them.
enum class VarType : int {
    Empty = 0,
    Null = 1,
    Integer = 2,   // 16-bit
    Long = 3,      // 32-bit
    Double = 5,
    Currency = 6,
    Date = 7,
    String = 8,
    Boolean = 11,
    Byte = 17,
    Binary = 8209, // array of bytes
};

// A value of any subtype. Empty (never assigned) and Null (no data) are
// distinct, as the program relies on it.
class Variant {
public:
    Variant() = default;                       // Empty
    Variant(bool value);
    Variant(int value);                        // Long
    Variant(long value);                       // Long (overflow error 6 past 32 bits)
    Variant(long long value);                  // Long if it fits, else Double
    Variant(double value);
    Variant(Currency value);
    Variant(Date value);
    Variant(const QString& value);
    Variant(QString&& value);                  // takes the text over, without a copy
    Variant(const char* utf8);
    Variant(const QByteArray& bytes);          // Binary
    Variant(QByteArray&& bytes);               // Binary, taken over

    static Variant null();
    static Variant integer(std::int16_t value);
    static Variant byte(std::uint8_t value);

    VarType type() const { return type_; }
    bool isEmpty() const { return type_ == VarType::Empty; }
    bool isNull() const { return type_ == VarType::Null; }
    bool isNumericType() const;                // Integer, Long, Double, Currency, Boolean, Byte
    bool isString() const { return type_ == VarType::String; }

    // Raw access without conversion; the caller checks type() first.
    bool boolValue() const;
    std::int32_t longValue() const;            // Integer, Long, Byte, Boolean
    double doubleValue() const;                // any numeric type, Date as its serial
    Currency currencyValue() const;
    Date dateValue() const;
    const QString& stringValue() const;
    const QByteArray& bytesValue() const;

    // Conversions with the old rules (Italian settings); they raise vb::Error:
    // Null raises 94, a text that does not convert 13, a value out of range 6.
    // Empty converts to "", 0, 30/12/1899 and False.
    QString toString() const;                  // CStr; binary data is read as UTF-16
    std::int32_t toLong() const;               // CLng
    std::int16_t toInteger() const;            // CInt
    double toDouble() const;                   // CDbl
    Currency toCurrency() const;               // CCur
    Date toDate() const;                       // CDate; a text by dateFromText, else as a day number
    bool toBool() const;                       // CBool; also "Vero"/"Falso", "True"/"False"

    // Exact equality of subtype and value (Null == Null), for tests and containers.
    bool identical(const Variant& other) const;

private:
    VarType type_ = VarType::Empty;
    std::variant<std::monostate, bool, std::int32_t, double, Currency, Date, QString, QByteArray> value_;
};

// The conversion functions by their old names.
QString CStr(const Variant& v);
std::int32_t CLng(const Variant& v);
std::int16_t CInt(const Variant& v);
double CDbl(const Variant& v);
Currency CCur(const Variant& v);
Date CDate(const Variant& v);
bool CBool(const Variant& v);
double Val(const QString& text);               // leading number, point as decimal separator
// IsNumeric: numbers, Empty and texts that read as Italian numbers ("12,50",
// "1.234,56"); IsDate: dates and texts that dateFromText reads.
bool IsNumeric(const Variant& v);
bool IsDate(const Variant& v);
inline bool IsNull(const Variant& v) { return v.isNull(); }
inline bool IsEmpty(const Variant& v) { return v.isEmpty(); }
// Nz-like helper used all over the program: Null (and Empty) become fallback.
Variant Nz(const Variant& v, const Variant& fallback = Variant(QString()));

enum class CompareMethod { Binary = 0, Text = 1 };

// Comparison as the old `=`, `<` ... operators did: numbers (Boolean as -1,
// Date as its day number) numerically, strings by CompareMethod, a number
// against a text numerically when the text reads as an Italian number (a
// date against a date text by date), otherwise the number is the smaller;
// Empty is 0 against a number and "" against a text; binary only against
// binary (error 13 otherwise). Returns -1, 0 or 1.
// The old operators gave Null for any Null operand; here Null sorts first
// (-1 against any other value, 0 against Null), so callers that need the
// old meaning test isNull() first.
int compare(const Variant& a, const Variant& b, CompareMethod method = CompareMethod::Binary);

// The `&` operator: both sides as text, Null counted as "" (Null only when both are Null).
Variant concat(const Variant& a, const Variant& b);

} // namespace vb
