#pragma once

#include "platform/ado/connection.h"
#include "platform/ado/enums.h"
#include "platform/ado/forwardcursor.h"
#include "platform/ado/recordset.h"
#include "platform/vb/variant.h"

#include <QString>
#include <initializer_list>
#include <vector>

namespace ado {

// A statement of the old dialect whose values are bound as parameters: each
// ? in the text takes the value of the same position (texts, numbers, dates,
// Yes/No, Null), so that no value, whatever it holds, can change what the
// statement does. Values are stored as the fields store them (dates as ISO
// text, Yes/No as -1/0). The text goes through the dialect's translation like
// any other statement.
//
//     ado::Command command(ModGlobali::Connessione,
//                          "SELECT * FROM CLIENTI WHERE RAG_SOC LIKE ? AND DATA_INS >= ?");
//     command.setParameters({ado::likeContaining(typed), since});
//     ado::Recordset rs = command.openRecordset();
//
// A text with more or fewer ? than values is refused with -2147217904.
class Command {
public:
    Command() = default;
    Command(const Connection& connection, const QString& commandText);

    void setActiveConnection(const Connection& connection);
    QString commandText() const;
    void setCommandText(const QString& commandText);

    // The values, the first for the first ?.
    void setParameters(std::initializer_list<vb::Variant> values);
    void setParameters(std::vector<vb::Variant> values);
    // Adds the value of the next ?.
    void appendParameter(const vb::Variant& value);
    const std::vector<vb::Variant>& parameters() const;

    // Runs the statement; a row-returning one gives an open read-only
    // recordset, any other a closed one. recordsAffected gets the number of
    // rows changed.
    Recordset execute(long* recordsAffected = nullptr) const;

    // Opens a client-side snapshot of the rows, static by default; Requery
    // binds the same values again. With a lock type other than read-only its
    // rows can be changed and written back like those of any recordset.
    Recordset openRecordset(CursorTypeEnum cursorType = adOpenStatic, LockTypeEnum lockType = adLockReadOnly) const;

    // Opens the rows for one walk from the first to the last, read as the
    // walk steps to them (see ForwardCursor); a statement that returns no
    // rows, or a crosstab, is refused with 3001.
    ForwardCursor openForward() const;

private:
    Connection connection_;
    bool hasConnection_ = false;
    QString commandText_;
    std::vector<vb::Variant> parameters_;
};

// The user's text as a LIKE pattern that matches it literally: the
// wildcards % and _ and the opening bracket [ each become a one-character
// class ([%], [_], [[]), so that "50%" finds "50%" and nothing else.
QString escapeLike(const QString& text);

// Patterns for the usual searches: rows whose value starts with text, and
// rows whose value contains text, text taken literally.
QString likeStartingWith(const QString& text);
QString likeContaining(const QString& text);

} // namespace ado
