/*
 * Holds what the client reports have in common: the texts of the selection criteria, cell texts
 * that print Null and Empty as nothing, and the page heading and page breaks of the per-party
 * reports. The criteria methods take lineY by reference and lower it past the lines they print, so
 * the order of the calls sets the layout. The break methods work on y and rowOnPage instead and
 * reset both, so a caller must use the new values afterwards.
 */
#include "reports/clientreportbase.h"

#include "core/periods.h"
#include "core/sqlliterals.h"
#include "reports/partytexts.h"
#include "platform/vb/date.h"
#include "platform/vb/format.h"

namespace ModStampaClienti::clientreports {

QStringList typeNames(const TypeStampaClienti& opts)
{
    QStringList names;
    const std::pair<bool, const char*> types[] = {{opts.Fattura, "Fattura"},
                                                  {opts.Ricevuta, "Ricevuta fiscale"},
                                                  {opts.NotaCredito, "Nota di credito"},
                                                  {opts.DDT, "Documento di trasporto"},
                                                  {opts.Preventivo, "Preventivo"},
                                                  {opts.Ordine, "Ordine"}};
    for (const auto& [ticked, name] : types)
        if (ticked)
            names << QString::fromUtf8(name);
    return names;
}

// There is no line without a start date, or when periodRange turns the options down. SetData sets
// the precision: 0 prints years, 1 prints months without a leading zero, such as "dal 3/2023 al
// 11/2023", and other values print full dates.
std::optional<QString> periodLine(const TypeStampaClienti& opts)
{
    if (opts.Dal.serial <= 0.0 || !core::periodRange(opts.SetData, opts.Dal, opts.Al))
        return std::nullopt;
    switch (opts.SetData) {
    case 0:
        return QStringLiteral("> Anno: dal %1 al %2").arg(vb::Year(opts.Dal)).arg(vb::Year(opts.Al));
    case 1:
        return QStringLiteral("> Periodo: dal %1/%2 al %3/%4")
            .arg(vb::Month(opts.Dal))
            .arg(vb::Year(opts.Dal))
            .arg(vb::Month(opts.Al))
            .arg(vb::Year(opts.Al));
    default:
        return QStringLiteral("> Periodo: dal %1 al %2")
            .arg(vb::Format(vb::Variant(opts.Dal), QStringLiteral("dd/MM/yyyy")),
                 vb::Format(vb::Variant(opts.Al), QStringLiteral("dd/MM/yyyy")));
    }
}

QString dateText(const ado::ForwardCursor& rs, const QString& field)
{
    const vb::Variant value = rs.fields(field).value();
    return value.isNull() || value.isEmpty() ? QString() : reports::formatDate(value);
}

QString ClientReport::textOf(const char* name)
{
    const vb::Variant value = row_.value(name);
    return value.isNull() || value.isEmpty() ? QString() : value.toString();
}

QString ClientReport::dateOf(const char* name)
{
    const vb::Variant value = row_.value(name);
    return value.isNull() || value.isEmpty() ? QString() : reports::formatDate(value);
}

// With no names lineY stays where it is. Otherwise it drops one step for the label and one for
// each name, so two types take three LineSteps.
void ClientReport::typeLines(float& lineY, const QStringList& names)
{
    if (names.isEmpty())
        return;
    const QString label = QStringLiteral("> Tipo documento:");
    text(1.0f, lineY, label, Regular, HeadingSize);
    lineY -= LineStep;
    const float indent = 1.0f + width(label, Regular, HeadingSize) / 2.0f;
    for (const QString& name : names) {
        text(indent, lineY, name, Regular, HeadingSize);
        lineY -= LineStep;
    }
}

void ClientReport::accountLine(float& lineY)
{
    if (opts_.Conto_ID == kTutti || opts_.Conto_ID.isEmpty())
        return;
    text(1.0f, lineY, QStringLiteral("> Conto: ") + opts_.Conto_ID, Regular, HeadingSize);
    lineY -= LineStep;
}

QString ClientReport::partyWord() const
{
    return opts_.Mov == 0 ? QStringLiteral("cliente") : QStringLiteral("fornitore");
}

void PartyPagesReport::partyCriteria(float& lineY, const QStringList& names)
{
    text(1.0f, lineY, QStringLiteral("Criteri di selezione:"), Bold, HeadingSize);
    lineY -= LineStep;
    if (const auto period = periodLine(opts_))
        text(1.0f, lineY, *period, Regular, HeadingSize);
    lineY -= LineStep;
    accountLine(lineY);
    typeLines(lineY, names);
}

// Reads the cursor's current record, so it must be called while that record belongs to the wanted
// party. The address is left empty here.
PartyHeading PartyPagesReport::partyOfRow()
{
    PartyHeading party;
    party.alias = reports::fieldText(rs_, QStringLiteral("ALIAS"));
    party.name = reports::joinedName(rs_);
    party.vatNumber = reports::fieldText(rs_, QStringLiteral("PARTITA_IVA"));
    party.taxCode = reports::fieldText(rs_, QStringLiteral("CODICE_FISCALE"));
    return party;
}

void PartyPagesReport::pageTop(float& lineY)
{
    const PartyHeading& party = heldParty();
    lineY -= LineStep;
    labelled(1.0f, lineY, QStringLiteral("Codice/Alias: "), party.alias);
    lineY -= LineStep;
    const QString name = wrap(party.name, 16.0f, Regular, HeadingSize);
    labelled(1.0f, lineY, QStringLiteral("Denominazione: "), name);
    // One step for the line itself and one more for each break in the wrapped name: a name on two
    // lines takes two LineSteps, which keeps the number below clear of it.
    lineY -= LineStep * static_cast<float>(lineBreaks(name)) + LineStep;
    // The VAT number, or the tax code when it is blank.
    const QString number = !ModGenerale::IsBlank(vb::Variant(party.vatNumber)) ? party.vatNumber
                           : !ModGenerale::IsBlank(vb::Variant(party.taxCode)) ? party.taxCode
                                                                                : QString();
    labelled(1.0f, lineY, QStringLiteral("P.Iva/Cod. fisc.: "), number);
    lineY -= 0.8f;
}

// rowOnPage becomes 1, so the row about to be drawn counts as the first of its page when the
// shading is chosen.
void PartyPagesReport::breakBeforeRow()
{
    breakPage();
    y = headingsY() - 0.8f;
    rowOnPage = 1;
}

// A position exactly on the limit breaks too: with a bottomLimit of 3.0, a lowest of 3.0 starts a
// new page and 3.05 does not. After a true result y has moved, so the caller draws from the new y.
bool PartyPagesReport::breakIfBelow(float lowest)
{
    if (lowest > page().bottomLimit)
        return false;
    breakBeforeRow();
    return true;
}

} // namespace ModStampaClienti::clientreports
