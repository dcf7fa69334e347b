/*
 * Reads the letterhead row, saves it, and stamps the same six values onto rows of FATTURE. Both
 * writes bind one list of values whose order must match the question marks in the SQL. For a copy,
 * the choices go through one condition builder shared by the count and the update, so the number
 * shown and the rows changed follow the same filter. The builder expects choices that have already
 * been checked: the update checks them itself, while a caller of the count must do so beforehand.
 * Both writes pass the level gate first, then announce their tables, then open a transaction and
 * commit last.
 */
#include "printing/letterhead.h"

#include "core/datachanges.h"
#include "core/globals.h"
#include "core/levelgate.h"
#include "core/messageboxes.h"
#include "core/periods.h"
#include "core/query.h"
#include "core/sqlliterals.h"
#include "core/transactionscope.h"
#include "printing/logos.h"

#include <vector>

namespace printing {

namespace {

// A blank field comes back as an empty string, so the callers need no blank test of their own.
QString textOf(const ado::Recordset& rs, const char* field)
{
    const vb::Variant value = rs.fields(QLatin1String(field)).value();
    return ModGenerale::IsBlank(value) ? QString() : value.toString();
}

// The conditions naming the documents of a copy, with their values in order.
struct CopyCondition {
    // Starts with a blank and the word WHERE, so it is appended directly to a statement; it holds
    // question marks, not the values.
    QString where;
    // One value for each question mark, in the order of the marks. A statement with marks of its
    // own before the condition must put their values in front of these.
    std::vector<vb::Variant> values;
};

// Text and values grow side by side, so each added condition needs its value added in the same
// step. Account C1, type F and number 12 give "CONTO_ID=? AND TIPO=? AND FATT_NUM=?" with C1, F,
// 12. Either the number or the period is always added, so the WHERE is never left without a
// condition.
CopyCondition copyCondition(const LetterheadCopy& copy)
{
    QStringList conditions;
    CopyCondition condition;
    if (!copy.conto.isEmpty()) {
        conditions << QStringLiteral("CONTO_ID=?");
        condition.values.emplace_back(copy.conto);
    }
    if (!copy.tipo.isEmpty()) {
        conditions << QStringLiteral("TIPO=?");
        condition.values.emplace_back(copy.tipo);
    }
    if (copy.conNumero) {
        // A number names its documents whatever their date or bin; one
        // its rule refuses names none.
        conditions << QStringLiteral("FATT_NUM=?");
        // The fallback 0 lies below the rule's minimum of 1, so it cannot coincide with a number
        // the rule accepts.
        condition.values.emplace_back(
            static_cast<long>(core::readNumber(copyNumberRule(), copy.numero).value.value_or(0)));
    } else {
        if (!copy.compresiEliminati)
            conditions << QStringLiteral("NOT ELIMINATO");
        const auto range = core::periodRange(static_cast<int>(core::PeriodKind::Date), copy.dal, copy.al);
        // The upper bound is exclusive and falls on the day after the last one, so a date that
        // carries a time on the last day still matches. From 1 to 31 March it selects dates from 1
        // March up to, but not including, 1 April.
        conditions << QStringLiteral("DATA_FATT >= ? AND DATA_FATT < ?");
        condition.values.emplace_back(range->first);
        condition.values.emplace_back(core::dayAfter(*range));
    }
    condition.where = QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    return condition;
}

// Opens no transaction of its own; it runs inside the caller's, so that the flag and the
// letterhead row change together.
void writeDefaultFlag(long logoId)
{
    if (logoId > 0) {
        // Testing the flag as well keeps the update to rows that really carry it. The brackets are
        // needed because DEFAULT is an SQL keyword.
        core::executeBound(QStringLiteral("UPDATE LOGHI SET [DEFAULT]=FALSE WHERE [DEFAULT] AND LOGO_ID<>?"),
                           {logoId});
        core::executeBound(QStringLiteral("UPDATE LOGHI SET [DEFAULT]=TRUE WHERE LOGO_ID=?"), {logoId});
    } else {
        core::executeBound(QStringLiteral("UPDATE LOGHI SET [DEFAULT]=FALSE WHERE [DEFAULT]"), {});
    }
}

} // namespace

Letterhead loadLetterhead()
{
    Letterhead letterhead;
    const ado::Recordset rs = core::queryBound(QStringLiteral("SELECT TOP 1 * FROM INTESTAZIONE"), {});
    if (rs.eof())
        return letterhead;
    letterhead.societa = textOf(rs, "SOCIETA");
    const vb::Variant logo = rs.fields(QStringLiteral("LOGO_ID")).value();
    letterhead.logoId = ModGenerale::IsBlank(logo) ? 0 : logo.toLong();
    letterhead.logoTesto = textOf(rs, "LOGO_TESTO");
    letterhead.pieDiPagina = {textOf(rs, "PIE_DI_PAGINA1"), textOf(rs, "PIE_DI_PAGINA2"),
                              textOf(rs, "PIE_DI_PAGINA3")};
    return letterhead;
}

bool saveLetterhead(const Letterhead& letterhead)
{
    if (!levelgate::allowChange())
        return false;
    // LOGHI is named too because the default flag moves with the letterhead. The object is
    // declared before the transaction and therefore destroyed after it, so the announcement
    // outlasts the transaction.
    const core::RunningChange running(core::DataChange::writes(
        QStringLiteral("Salva intestazione report"), {QStringLiteral("INTESTAZIONE"), QStringLiteral("LOGHI")}));
    core::TransactionScope transaction(ModGlobali::Connessione);
    // Checked inside the transaction that does the writing. An id of 0 or less means no logo and
    // skips the test; the early return leaves before the first write.
    if (letterhead.logoId > 0 && !logoExists(letterhead.logoId)) {
        ModDocumenti::MsgErrore(QStringLiteral("Il logo scelto non esiste più: sceglierne un altro."),
                                QStringLiteral("Salva intestazione report"));
        return false;
    }
    const std::vector<vb::Variant> values{letterhead.societa,        letterhead.logoId,
                                          letterhead.logoTesto,      letterhead.pieDiPagina[0],
                                          letterhead.pieDiPagina[1], letterhead.pieDiPagina[2]};
    // The update is tried first and its row count decides whether to insert. On an empty table
    // MIN(rowid) is Null, no row matches, and the count is 0. Both statements list the columns in
    // the same order, so one list of values serves both.
    const long changed = core::executeBound(
        QStringLiteral("UPDATE INTESTAZIONE SET SOCIETA=?, LOGO_ID=?, LOGO_TESTO=?, PIE_DI_PAGINA1=?, "
                       "PIE_DI_PAGINA2=?, PIE_DI_PAGINA3=? WHERE rowid=(SELECT MIN(rowid) FROM INTESTAZIONE)"),
        values);
    if (changed == 0)
        core::executeBound(QStringLiteral("INSERT INTO INTESTAZIONE (SOCIETA, LOGO_ID, LOGO_TESTO, PIE_DI_PAGINA1, "
                                          "PIE_DI_PAGINA2, PIE_DI_PAGINA3) VALUES (?, ?, ?, ?, ?, ?)"),
                           values);
    writeDefaultFlag(letterhead.logoId);
    transaction.commit();
    return true;
}

// Shared by the check and the condition builder, so a number accepted by one is read the same way
// by the other.
core::NumberRule copyNumberRule()
{
    return core::NumberRule::wholeNumber(QStringLiteral("Numero documento"), 1, core::HighestCode, false)
        .sayingWhenBlank(QStringLiteral("Inserire il numero del documento."))
        .sayingForAnyNumber(QStringLiteral("Il numero del documento deve essere un numero intero."))
        .typedWithDigitsOnly();
}

std::optional<QString> copyProblem(const LetterheadCopy& copy)
{
    // With a number chosen the dates are not looked at, so a reversed period does not block the
    // copy.
    if (copy.conNumero) {
        const core::NumberReading number = core::readNumber(copyNumberRule(), copy.numero);
        if (number.refused())
            return number.refusal;
        return std::nullopt;
    }
    // DateValue drops the time of day, so a period that starts and ends on the same day passes
    // even if its first value has the later hour.
    if (vb::DateValue(copy.dal) > vb::DateValue(copy.al))
        return QStringLiteral("La data iniziale non può seguire la data finale.");
    return std::nullopt;
}

long countCopyTargets(const LetterheadCopy& copy)
{
    const CopyCondition condition = copyCondition(copy);
    return core::valueBound(QStringLiteral("SELECT COUNT(*) FROM FATTURE") + condition.where, condition.values)
        .toLong();
}

long copyLetterhead(const Letterhead& letterhead, const LetterheadCopy& copy)
{
    if (!levelgate::allowChange())
        return -1;
    // Has to come before the condition is built, which takes the number or period as already
    // valid.
    if (const auto problem = copyProblem(copy)) {
        ModDocumenti::MsgErrore(*problem, QStringLiteral("Applica intestazione"));
        return -1;
    }
    const CopyCondition condition = copyCondition(copy);
    std::vector<vb::Variant> values{letterhead.societa,        letterhead.logoId,
                                    letterhead.logoTesto,      letterhead.pieDiPagina[0],
                                    letterhead.pieDiPagina[1], letterhead.pieDiPagina[2]};
    // The SET marks come before the WHERE marks, so the condition's values go last. With an
    // account and a number that makes 6 + 2 = 8 values for eight marks.
    values.insert(values.end(), condition.values.begin(), condition.values.end());
    const core::RunningChange running(
        core::DataChange::writes(QStringLiteral("Applica intestazione"), {QStringLiteral("FATTURE")}));
    core::TransactionScope transaction(ModGlobali::Connessione);
    const long changed = core::executeBound(
        QStringLiteral("UPDATE FATTURE SET SOCIETA=?, LOGO_ID=?, LOGO_TESTO=?, PIE_DI_PAGINA1=?, PIE_DI_PAGINA2=?, "
                       "PIE_DI_PAGINA3=?")
            + condition.where,
        values);
    transaction.commit();
    // 0 is a valid answer, meaning that no document matched; only a refusal gives -1.
    return changed;
}

} // namespace printing
