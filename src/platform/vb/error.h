#pragma once

#include <QString>
#include <stdexcept>

namespace vb {

// The run-time error of the old language: a number the program branches on,
// a description shown in the error box and the object that raised it.
struct Error : std::exception {
    long number = 0;
    QString description;
    QString source;

    Error() = default;
    Error(long number, QString description, QString source = {});

    const char* what() const noexcept override;

private:
    mutable std::string what_;
};

// The error numbers the program branches on.
namespace ErrNo {
constexpr long InvalidProcedureCall = 5;
constexpr long Overflow = 6;
constexpr long SubscriptOutOfRange = 9;
constexpr long DivisionByZero = 11;
constexpr long TypeMismatch = 13;
constexpr long FileNotFound = 53;
constexpr long DeviceUnavailable = 68;
constexpr long PermissionDenied = 70;
constexpr long PathFileAccess = 75;
constexpr long PathNotFound = 76;
constexpr long InvalidPatternString = 93;
constexpr long InvalidUseOfNull = 94;
constexpr long ObjectDoesNotSupport = 438;
constexpr long ItemNotFound = 3265;                  // field missing from a collection
constexpr long OperationNotAllowed = 3219;
constexpr long NoCurrentRecord = 3021;
constexpr long ObjectClosed = 3704;
constexpr long MissingTable = -2147217865;          // 0x80040E37
constexpr long SyntaxError = -2147217900;           // 0x80040E14
constexpr long IntegrityViolation = -2147467259;    // 0x80004005: duplicate key, locked or not a database
}

// The standard description of an error number, as the old runtime gave it.
QString errorText(long number);

// Raises number with its standard description.
[[noreturn]] void raise(long number, const QString& source = {});

} // namespace vb
